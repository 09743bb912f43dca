/*
 * Registers RoxGestureEvent with the runtime so that its extra, stageX and stageY fields can be
 * reached by name.
 */
#include "kit/gesture/RoxGestureEvent.h"

namespace kit {

RT_DEFINE_CLASS(RoxGestureEvent, "kit.RoxGestureEvent", Event) {
    c.field("extra", &RoxGestureEvent::extra);
    c.field("stageX", &RoxGestureEvent::stageX);
    c.field("stageY", &RoxGestureEvent::stageY);
}

}  // namespace kit
