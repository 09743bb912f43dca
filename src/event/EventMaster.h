#pragma once
// The table of pending platform events of the scripting API. The engine keeps one, made by its
// static initialiser; the scripting API fills and drains it.

#include "rt/Runtime.h"

namespace com::vennic::event {

class EventMaster : public rt::Object {
    RT_CLASS(EventMaster)
public:
    EventMaster() = default;
    // Pending events by type name, each a list of event records.
    rt::StrMapRef eventTable = rt::StrMap::make();
};

}  // namespace com::vennic::event
