/*
 * Registers IOErrorEvent with the runtime, exposing its text field by name.
 */
#include "kit/net/IOErrorEvent.h"

namespace kit {

RT_DEFINE_CLASS(IOErrorEvent, "kit.IOErrorEvent", Event) {
    c.field("text", &IOErrorEvent::text);
}

}  // namespace kit
