#pragma once
// A script function waiting for platform events of one kind and one type.

#include "rt/Runtime.h"

namespace com::vennic::event {

class EventMaster;

class NativeListener : public rt::Object {
    RT_CLASS(NativeListener)
public:
    NativeListener(int32_t metaType, int32_t type, rt::FunctionRef fn)
        : metaType(metaType), type(type), fn(std::move(fn)) {}

    int32_t metaType;  // the event kind (EventMaster::TYPE_ADS, TYPE_GAMECENTER, TYPE_KEYBOARD)
    int32_t type;      // the VennicEvent type it waits for
    rt::FunctionRef fn;

    // Calls fn once per pending event of its kind and type, in queue order: with no arguments for
    // ads, with the event's datum for the other kinds. The events stay queued.
    virtual void checkEvents(const std::shared_ptr<EventMaster>& q);
};

}  // namespace com::vennic::event
