/*
 * Gives touch events a readable text form and registers the class with the rt runtime as
 * "kit.TouchEvent", with Event as its base.
 */
#include "kit/events/TouchEvent.h"

namespace kit {

std::string TouchEvent::toString() const {
    // Prints the touch point id and the stage position; for example "[TouchEvent
    // type=\"touchBegin\" touchPointID=3 stageX=... stageY=...]".
    return "[TouchEvent type=\"" + type + "\" touchPointID=" + std::to_string(touchPointID) +
           " stageX=" + rt::floatText(stageX) + " stageY=" + rt::floatText(stageY) + "]";
}

RT_DEFINE_CLASS(TouchEvent, "kit.TouchEvent", Event) {
    // The argument order follows the constructor: type, bubbles, cancelable, touchPointID,
    // isPrimaryTouchPoint, localX, localY, sizeX, sizeY, pressure.
    c.ctor<std::string, bool, bool, int32_t, bool, double, double, double, double, double>();
    c.field("touchPointID", &TouchEvent::touchPointID);
    c.field("isPrimaryTouchPoint", &TouchEvent::isPrimaryTouchPoint);
    c.field("localX", &TouchEvent::localX);
    c.field("localY", &TouchEvent::localY);
    c.field("stageX", &TouchEvent::stageX);
    c.field("stageY", &TouchEvent::stageY);
    c.field("pressure", &TouchEvent::pressure);
}

}  // namespace kit
