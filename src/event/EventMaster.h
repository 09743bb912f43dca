#pragma once
// The table of pending platform events (ads, game centre, on-screen keyboard), one list per kind.
// The engine keeps one for the whole run; native listeners read it without consuming it, and only
// `clear` empties it.

#include "event/VennicEvent.h"
#include "rt/Runtime.h"

namespace com::vennic::event {

class EventMaster : public rt::Object {
    RT_CLASS(EventMaster)
public:
    // Event kinds.
    static constexpr int32_t TYPE_ADS = 1;
    static constexpr int32_t TYPE_GAMECENTER = 3;
    static constexpr int32_t TYPE_KEYBOARD = 4;

    // Every kind starts with an empty list.
    EventMaster();

    // Kind -> list of pending VennicEvents.
    rt::IntMapRef eventTable = rt::IntMap::make();

    virtual void addAdEvent(const VennicEventRef& e) { add(TYPE_ADS, e); }
    virtual void addGameCenterEvent(const VennicEventRef& e) { add(TYPE_GAMECENTER, e); }
    virtual void addKeyboardEvent(const VennicEventRef& e) { add(TYPE_KEYBOARD, e); }
    // Empties the list of every kind; the lists stay.
    virtual void clear();

    // The pending events of a kind, or null for a kind the table does not know.
    rt::ListRef eventsOf(int32_t kind) const {
        return eventTable ? eventTable->get(kind).as<rt::List>() : nullptr;
    }

private:
    void add(int32_t kind, const VennicEventRef& e);
};

using EventMasterRef = std::shared_ptr<EventMaster>;

}  // namespace com::vennic::event
