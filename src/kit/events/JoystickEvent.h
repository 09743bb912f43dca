#pragma once
// Joystick and game controller input: "axisMove" (all axes of the device in -1..1), "ballMove"
// (x, y motion), "hatMove" (x, y in -1, 0, 1), "buttonDown"/"buttonUp" (id = button).

#include <vector>

#include "kit/events/Event.h"

namespace kit {

class JoystickEvent : public Event {
    RT_CLASS(JoystickEvent)
public:
    static inline const std::string AXIS_MOVE = "axisMove";
    static inline const std::string BALL_MOVE = "ballMove";
    static inline const std::string HAT_MOVE = "hatMove";
    static inline const std::string BUTTON_DOWN = "buttonDown";
    static inline const std::string BUTTON_UP = "buttonUp";

    explicit JoystickEvent(std::string type, bool bubbles = false, bool cancelable = false,
                           double x = 0, double y = 0, double z = 0, int32_t device = 0,
                           int32_t id = 0)
        : Event(std::move(type), bubbles, cancelable), device(device), id(id), x(x), y(y), z(z) {}

    int32_t device;
    // The axis, ball, hat or button number the event is about.
    int32_t id;
    double x;
    double y;
    double z;
    std::vector<double> axis;

    std::string toString() const override;
};

using JoystickEventRef = std::shared_ptr<JoystickEvent>;

}  // namespace kit
