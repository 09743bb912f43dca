#pragma once
// One gamepad input as a mapping holds it: its text id ("0, 3", "0, -axis 1", "1, up hat") and
// the id decoded into device, kind and numbers.

#include <cstdint>
#include <string>
#include <vector>

#include "rt/Runtime.h"

namespace com::vennic {

class JoystickButton : public rt::Object {
    RT_CLASS(JoystickButton)
public:
    // Indexes into `a` and the kinds at index TYPE.
    static constexpr int32_t DEVICE = 0, TYPE = 1;
    static constexpr int32_t AXIS = 0, HAT = 1, BUTTON = 2, BALL = 3;
    static constexpr int32_t UP = 0, DOWN = 1, LEFT = 2, RIGHT = 3;

    JoystickButton() = default;

    std::string id;
    // Axis: [device, AXIS, axis, +1 or -1]; hat: [device, HAT, 0 across or 1 up-down, -1 or +1];
    // button: [device, BUTTON, number].
    std::vector<int32_t> a;

    // Decodes an id; parts that cannot be read count as 0.
    static std::shared_ptr<JoystickButton> fromID(const std::string& id);
    virtual bool equals(const std::shared_ptr<JoystickButton>& other) const;
};

using JoystickButtonRef = std::shared_ptr<JoystickButton>;

}  // namespace com::vennic
