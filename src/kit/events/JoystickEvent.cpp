/*
 * Gives joystick events a readable text form and registers the class with the rt runtime under the
 * name "kit.JoystickEvent", with Event as its base.
 */
#include "kit/events/JoystickEvent.h"

namespace kit {

std::string JoystickEvent::toString() const {
    return "[JoystickEvent type=\"" + type + "\" device=" + std::to_string(device) +
           " id=" + std::to_string(id) + "]";
}

RT_DEFINE_CLASS(JoystickEvent, "kit.JoystickEvent", Event) {
    // The argument types follow the constructor's order: type, bubbles, cancelable, x, y, z,
    // device, id.
    c.ctor<std::string, bool, bool, double, double, double, int32_t, int32_t>();
    c.field("device", &JoystickEvent::device);
    c.field("id", &JoystickEvent::id);
    c.field("x", &JoystickEvent::x);
    c.field("y", &JoystickEvent::y);
    c.field("z", &JoystickEvent::z);
}

}  // namespace kit
