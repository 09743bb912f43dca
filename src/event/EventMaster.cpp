/*
 * Keeps pending platform events in an integer-keyed table of lists, one per kind. The constructor
 * creates lists for the three known kinds. add appends, and makes a list for a kind not yet in the
 * table. clear empties each list in place, so lists already handed out stay valid.
 */
#include "event/EventMaster.h"

namespace com::vennic::event {

EventMaster::EventMaster() {
    for (int32_t kind : {TYPE_ADS, TYPE_GAMECENTER, TYPE_KEYBOARD})
        eventTable->set(kind, rt::Value(rt::List::make()));
}

void EventMaster::add(int32_t kind, const VennicEventRef& e) {
    // A null event is dropped, so lists hold only real events.
    if (!e) return;
    rt::ListRef list = eventsOf(kind);
    if (!list) {
        list = rt::List::make();
        eventTable->set(kind, rt::Value(list));
    }
    list->push(rt::Value(e));
}

void EventMaster::clear() {
    if (!eventTable) return;
    for (const auto& [kind, list] : eventTable->entries())
        if (auto l = list.as<rt::List>()) l->clear();
}

RT_DEFINE_CLASS(EventMaster, "com.vennic.event.EventMaster", rt::Object) {
    c.ctor<>();
    c.field("eventTable", &EventMaster::eventTable);
    c.staticField("TYPE_ADS", &EventMaster::TYPE_ADS);
    c.staticField("TYPE_GAMECENTER", &EventMaster::TYPE_GAMECENTER);
    c.staticField("TYPE_KEYBOARD", &EventMaster::TYPE_KEYBOARD);
    c.method("addAdEvent", &EventMaster::addAdEvent);
    c.method("addGameCenterEvent", &EventMaster::addGameCenterEvent);
    c.method("addKeyboardEvent", &EventMaster::addKeyboardEvent);
    c.method("clear", &EventMaster::clear);
}

}  // namespace com::vennic::event
