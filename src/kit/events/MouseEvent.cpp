/*
 * Gives mouse events a readable text form and registers the class with the rt runtime as
 * "kit.MouseEvent", with Event as its base.
 */
#include "kit/events/MouseEvent.h"

namespace kit {

std::string MouseEvent::toString() const {
    // Prints the stage position and the wheel delta; the local position and the button state are
    // left out.
    return "[MouseEvent type=\"" + type + "\" stageX=" + rt::floatText(stageX) +
           " stageY=" + rt::floatText(stageY) + " delta=" + std::to_string(delta) + "]";
}

RT_DEFINE_CLASS(MouseEvent, "kit.MouseEvent", Event) {
    // The argument order follows the constructor: type, bubbles, cancelable, localX, localY,
    // delta, buttonDown.
    c.ctor<std::string, bool, bool, double, double, int32_t, bool>();
    c.field("localX", &MouseEvent::localX);
    c.field("localY", &MouseEvent::localY);
    c.field("stageX", &MouseEvent::stageX);
    c.field("stageY", &MouseEvent::stageY);
    c.field("delta", &MouseEvent::delta);
    c.field("buttonDown", &MouseEvent::buttonDown);
}

}  // namespace kit
