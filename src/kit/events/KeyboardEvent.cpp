/*
 * Gives keyboard events a readable text form and registers the class with the rt runtime as
 * "kit.KeyboardEvent", with Event as its base.
 */
#include "kit/events/KeyboardEvent.h"

namespace kit {

std::string KeyboardEvent::toString() const {
    // Only the type and the two codes are printed, not the modifier flags.
    return "[KeyboardEvent type=\"" + type + "\" charCode=" + std::to_string(charCode) +
           " keyCode=" + std::to_string(keyCode) + "]";
}

RT_DEFINE_CLASS(KeyboardEvent, "kit.KeyboardEvent", Event) {
    // The argument order follows the constructor: type, bubbles, cancelable, charCode, keyCode,
    // keyLocation, ctrlKey, altKey, shiftKey.
    c.ctor<std::string, bool, bool, int32_t, int32_t, int32_t, bool, bool, bool>();
    c.field("charCode", &KeyboardEvent::charCode);
    c.field("keyCode", &KeyboardEvent::keyCode);
    c.field("keyLocation", &KeyboardEvent::keyLocation);
    c.field("ctrlKey", &KeyboardEvent::ctrlKey);
    c.field("altKey", &KeyboardEvent::altKey);
    c.field("shiftKey", &KeyboardEvent::shiftKey);
}

}  // namespace kit
