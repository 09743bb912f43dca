#pragma once
// Sent by a loader whose request failed: no connection, a refused scheme, a timeout, an HTTP
// error status. `text` says which.

#include "kit/events/Event.h"

namespace kit {

class IOErrorEvent : public Event {
    RT_CLASS(IOErrorEvent)
public:
    static inline const std::string IO_ERROR = "ioError";

    explicit IOErrorEvent(std::string type, bool bubbles = false, bool cancelable = false,
                          std::string text = {})
        : Event(std::move(type), bubbles, cancelable), text(std::move(text)) {}

    std::string text;
    std::string toString() const override { return "[IOErrorEvent text=\"" + text + "\"]"; }
};

}  // namespace kit
