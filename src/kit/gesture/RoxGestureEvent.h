#pragma once
// A recognised gesture. For a swipe ("rox_gesture_swipe") `extra` is a Point holding the
// finger's travel from where it went down to where it lifted, in stage pixels.

#include "kit/events/Event.h"
#include "kit/geom/Point.h"

namespace kit {

class RoxGestureEvent : public Event {
    RT_CLASS(RoxGestureEvent)
public:
    static inline const std::string GESTURE_SWIPE = "rox_gesture_swipe";

    explicit RoxGestureEvent(std::string type, bool bubbles = false, bool cancelable = false,
                             rt::Value extra = {})
        : Event(std::move(type), bubbles, cancelable), extra(std::move(extra)) {}

    double stageX = 0;
    double stageY = 0;
    rt::Value extra;
};

using RoxGestureEventRef = std::shared_ptr<RoxGestureEvent>;

}  // namespace kit
