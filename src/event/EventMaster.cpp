#include "event/EventMaster.h"

namespace com::vennic::event {

RT_DEFINE_CLASS(EventMaster, "com.vennic.event.EventMaster", rt::Object) { c.ctor<>(); }

}  // namespace com::vennic::event
