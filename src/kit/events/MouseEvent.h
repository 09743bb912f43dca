/*
 * Declares the mouse event: the names of the button, move and wheel event types, and the pointer
 * position, both relative to the target and to the stage.
 */
#pragma once
// Mouse button, move and wheel events, with the pointer in stage and in target coordinates.

#include "kit/events/Event.h"

namespace kit {

class MouseEvent : public Event {
    RT_CLASS(MouseEvent)
public:
    static inline const std::string CLICK = "click";
    static inline const std::string MOUSE_DOWN = "mouseDown";
    static inline const std::string MOUSE_UP = "mouseUp";
    static inline const std::string MOUSE_MOVE = "mouseMove";
    static inline const std::string MOUSE_WHEEL = "mouseWheel";
    static inline const std::string RIGHT_MOUSE_DOWN = "rightMouseDown";
    static inline const std::string RIGHT_MOUSE_UP = "rightMouseUp";
    static inline const std::string MIDDLE_MOUSE_DOWN = "middleMouseDown";
    static inline const std::string MIDDLE_MOUSE_UP = "middleMouseUp";

    // The constructor takes only a local position and copies it into stageX/stageY too. When the
    // target does not sit at the stage origin, the stage position has to be set afterwards, or the
    // two will match wrongly.
    explicit MouseEvent(std::string type, bool bubbles = true, bool cancelable = false,
                        double localX = 0, double localY = 0, int32_t delta = 0,
                        bool buttonDown = false)
        : Event(std::move(type), bubbles, cancelable),
          localX(localX),
          localY(localY),
          stageX(localX),
          stageY(localY),
          delta(delta),
          buttonDown(buttonDown) {}

    double localX;
    double localY;
    double stageX;
    double stageY;
    // Wheel steps: positive away from the user.
    int32_t delta;
    // Whether a mouse button was held when the event happened.
    bool buttonDown;
    // The modifier flags are not constructor arguments; they start false and are set directly on
    // the event.
    bool ctrlKey = false;
    bool altKey = false;
    bool shiftKey = false;

    std::string toString() const override;
};

using MouseEventRef = std::shared_ptr<MouseEvent>;

}  // namespace kit
