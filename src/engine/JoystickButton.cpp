/*
 * Decodes the text ids that gamepad events produce into a JoystickButton's number list, and
 * registers the type with the runtime. fromID picks the kind by looking for "axis", then "hat",
 * and otherwise treats the id as a button, reading each number with leadingInt. Equality compares
 * only the id text, which is how Input removes a remapped button from a control's list.
 */
#include "engine/JoystickButton.h"

#include <cctype>

namespace com::vennic {

namespace {
// The decimal integer at the start of text after leading blanks; 0 when there is none.
int32_t leadingInt(const std::string& text, size_t from = 0) {
    size_t i = from;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int64_t value = 0;
    bool digits = false;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        digits = true;
        // Growth stops once the value passes INT32_MAX, so the 64-bit value cannot overflow on
        // long digit runs.
        if (value < INT32_MAX) value = value * 10 + (text[i] - '0');
    }
    if (!digits) return 0;
    // For example, "99999999999" gives 2147483647, and its negative gives -2147483647.
    value = std::min<int64_t>(value, INT32_MAX);
    return static_cast<int32_t>(negative ? -value : value);
}
}  // namespace

std::shared_ptr<JoystickButton> JoystickButton::fromID(const std::string& id) {
    auto button = std::make_shared<JoystickButton>();
    button->id = id;
    // The device is read from the text before the first comma, or from the whole id when there is
    // none.
    const int32_t device = leadingInt(id.substr(0, id.find(',')));
    const size_t lastBlank = id.rfind(' ');
    const size_t axis = id.find("axis");
    if (axis != std::string::npos) {
        // The axis number follows the last blank: "0, -axis 1" gives 1.
        const int32_t index = lastBlank == std::string::npos ? 0 : leadingInt(id, lastBlank + 1);
        // Only a '+' right before "axis" gives +1; "-axis" and a bare "axis" both give -1.
        const int32_t sign = axis > 0 && id[axis - 1] == '+' ? 1 : -1;
        button->a = {device, AXIS, index, sign};
    } else if (id.find("hat") != std::string::npos) {
        // The second blank-separated part names the direction.
        std::string word;
        size_t start = id.find(' ');
        if (start != std::string::npos) {
            while (start < id.size() && id[start] == ' ') ++start;
            word = id.substr(start, id.find(' ', start) - start);
        }
        // An unknown direction word gives [device, HAT, 0, 0], which no hat state of -1 or +1
        // matches.
        int32_t index = 0, dir = 0;
        if (word == "up")
            index = 1, dir = -1;
        else if (word == "down")
            index = 1, dir = 1;
        else if (word == "right")
            dir = 1;
        else if (word == "left")
            dir = -1;
        button->a = {device, HAT, index, dir};
    } else {
        // For example, "0, 3" gives [0, BUTTON, 3]; the blank itself is skipped by leadingInt, and
        // an id with no blank gives button 0.
        button->a = {device, BUTTON,
                     lastBlank == std::string::npos ? 0 : leadingInt(id, lastBlank)};
    }
    return button;
}

bool JoystickButton::equals(const std::shared_ptr<JoystickButton>& other) const {
    return other && other->id == id;
}

RT_DEFINE_CLASS(JoystickButton, "com.vennic.JoystickButton", rt::Object) {
    c.ctor();
    c.field("id", &JoystickButton::id);
    c.field("a", &JoystickButton::a);
    c.staticField("DEVICE", &JoystickButton::DEVICE);
    c.staticField("TYPE", &JoystickButton::TYPE);
    c.staticField("AXIS", &JoystickButton::AXIS);
    c.staticField("HAT", &JoystickButton::HAT);
    c.staticField("BUTTON", &JoystickButton::BUTTON);
    c.staticField("BALL", &JoystickButton::BALL);
    c.staticField("UP", &JoystickButton::UP);
    c.staticField("DOWN", &JoystickButton::DOWN);
    c.staticField("LEFT", &JoystickButton::LEFT);
    c.staticField("RIGHT", &JoystickButton::RIGHT);
    c.staticMethod("fromID", &JoystickButton::fromID);
    c.method("equals", &JoystickButton::equals);
}

}  // namespace com::vennic
