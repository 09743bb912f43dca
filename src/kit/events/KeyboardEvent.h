/*
 * Declares the key event: its type names, the key and character codes, and the modifier flags held
 * while the key changed state.
 */
#pragma once
// "keyDown" / "keyUp": the key's platform code (see Keyboard) and the character it types.

#include "kit/events/Event.h"

namespace kit {

class KeyboardEvent : public Event {
    RT_CLASS(KeyboardEvent)
public:
    static inline const std::string KEY_DOWN = "keyDown";
    static inline const std::string KEY_UP = "keyUp";

    // By default this event bubbles and cannot be cancelled; every code is 0 and every modifier is
    // off unless given.
    explicit KeyboardEvent(std::string type, bool bubbles = true, bool cancelable = false,
                           int32_t charCode = 0, int32_t keyCode = 0, int32_t keyLocation = 0,
                           bool ctrlKey = false, bool altKey = false, bool shiftKey = false)
        : Event(std::move(type), bubbles, cancelable),
          charCode(charCode),
          keyCode(keyCode),
          keyLocation(keyLocation),
          ctrlKey(ctrlKey),
          altKey(altKey),
          shiftKey(shiftKey) {}

    // The character the key types, kept apart from keyCode, which names the physical key using the
    // Keyboard constants.
    int32_t charCode;
    int32_t keyCode;
    int32_t keyLocation;
    // True when the matching modifier was held as the event happened.
    bool ctrlKey;
    bool altKey;
    bool shiftKey;

    std::string toString() const override;
};

using KeyboardEventRef = std::shared_ptr<KeyboardEvent>;

}  // namespace kit
