/*
 * Registers VennicEvent with the runtime under its dotted name. It exposes a constructor from a
 * type and a datum value, both fields and every type constant. Scripts can then build events and
 * compare type against the named codes instead of raw numbers. As the fields are plain members, a
 * script may rewrite type or data1 after construction.
 */
#include "event/VennicEvent.h"

namespace com::vennic::event {

RT_DEFINE_CLASS(VennicEvent, "com.vennic.event.VennicEvent", rt::Object) {
    // The datum arrives as a runtime value: a null becomes empty text and any other value is
    // converted to text by the constructor.
    c.ctor<int32_t, rt::Value>();
    c.field("type", &VennicEvent::type);
    c.field("data1", &VennicEvent::data1);
    c.staticField("AD_USER_OPEN", &VennicEvent::AD_USER_OPEN);
    c.staticField("AD_USER_CLOSE", &VennicEvent::AD_USER_CLOSE);
    c.staticField("AD_LOADED", &VennicEvent::AD_LOADED);
    c.staticField("AD_FAILED", &VennicEvent::AD_FAILED);
    c.staticField("AD_CLICKED", &VennicEvent::AD_CLICKED);
    c.staticField("FULL_AD_USER_OPEN", &VennicEvent::FULL_AD_USER_OPEN);
    c.staticField("FULL_AD_USER_CLOSE", &VennicEvent::FULL_AD_USER_CLOSE);
    c.staticField("FULL_AD_LOADED", &VennicEvent::FULL_AD_LOADED);
    c.staticField("FULL_AD_FAILED", &VennicEvent::FULL_AD_FAILED);
    c.staticField("FULL_AD_CLICKED", &VennicEvent::FULL_AD_CLICKED);
    c.staticField("GAME_CENTER_READY", &VennicEvent::GAME_CENTER_READY);
    c.staticField("GAME_CENTER_SCORE", &VennicEvent::GAME_CENTER_SCORE);
    c.staticField("GAME_CENTER_ACHIEVEMENT", &VennicEvent::GAME_CENTER_ACHIEVEMENT);
    c.staticField("GAME_CENTER_ACHIEVEMENT_RESET", &VennicEvent::GAME_CENTER_ACHIEVEMENT_RESET);
    c.staticField("GAME_CENTER_READY_FAIL", &VennicEvent::GAME_CENTER_READY_FAIL);
    c.staticField("GAME_CENTER_SCORE_FAIL", &VennicEvent::GAME_CENTER_SCORE_FAIL);
    c.staticField("GAME_CENTER_ACHIEVEMENT_FAIL", &VennicEvent::GAME_CENTER_ACHIEVEMENT_FAIL);
    c.staticField("GAME_CENTER_ACHIEVEMENT_RESET_FAIL",
                  &VennicEvent::GAME_CENTER_ACHIEVEMENT_RESET_FAIL);
    c.staticField("KEYBOARD_EVENT", &VennicEvent::KEYBOARD_EVENT);
    c.staticField("KEYBOARD_DONE", &VennicEvent::KEYBOARD_DONE);
    c.staticField("KEYBOARD_SHOW", &VennicEvent::KEYBOARD_SHOW);
    c.staticField("KEYBOARD_HIDE", &VennicEvent::KEYBOARD_HIDE);
}

}  // namespace com::vennic::event
