#include "event/VennicEvent.h"

namespace com::vennic::event {

RT_DEFINE_CLASS(VennicEvent, "com.vennic.event.VennicEvent", rt::Object) {
    c.ctor<int32_t, rt::Value>();
    c.field("type", &VennicEvent::type);
    c.field("data1", &VennicEvent::data1);
}

}  // namespace com::vennic::event
