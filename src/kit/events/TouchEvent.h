/*
 * Declares the touch event: the names of its three type strings, the point's id, its position
 * relative to the target and to the stage, and its contact size and pressure.
 */
#pragma once
// "touchBegin", "touchMove", "touchEnd": one touch point, identified by its id while it lasts.

#include "kit/events/Event.h"

namespace kit {

class TouchEvent : public Event {
    RT_CLASS(TouchEvent)
public:
    static inline const std::string TOUCH_BEGIN = "touchBegin";
    static inline const std::string TOUCH_MOVE = "touchMove";
    static inline const std::string TOUCH_END = "touchEnd";

    // The stage position starts as a copy of the local one. sizeX, sizeY and pressure default to
    // 1, and the event bubbles by default.
    explicit TouchEvent(std::string type, bool bubbles = true, bool cancelable = false,
                        int32_t touchPointID = 0, bool isPrimaryTouchPoint = false,
                        double localX = 0, double localY = 0, double sizeX = 1, double sizeY = 1,
                        double pressure = 1)
        : Event(std::move(type), bubbles, cancelable),
          touchPointID(touchPointID),
          isPrimaryTouchPoint(isPrimaryTouchPoint),
          localX(localX),
          localY(localY),
          stageX(localX),
          stageY(localY),
          sizeX(sizeX),
          sizeY(sizeY),
          pressure(pressure) {}

    // Pairs a begin with its later move and end events: the gesture agent stores where a finger
    // went down under this id and looks it up again on touchEnd.
    int32_t touchPointID;
    bool isPrimaryTouchPoint;
    double localX;
    double localY;
    double stageX;
    double stageY;
    double sizeX;
    double sizeY;
    double pressure;

    std::string toString() const override;
};

using TouchEventRef = std::shared_ptr<TouchEvent>;

}  // namespace kit
