/*
 * Formats an event as text, and registers its fields and its two stop methods with the runtime for
 * scripts.
 */
#include "kit/events/Event.h"

namespace kit {

std::string Event::toString() const {
    // The type is inserted between quotes without escaping, as in [Event type="resize"].
    return "[Event type=\"" + type + "\"]";
}

RT_DEFINE_CLASS(Event, "kit.Event", rt::Object) {
    c.ctor<std::string, bool, bool>();
    c.field("type", &Event::type);
    c.field("bubbles", &Event::bubbles);
    c.field("cancelable", &Event::cancelable);
    c.field("target", &Event::target);
    c.field("currentTarget", &Event::currentTarget);
    c.field("eventPhase", &Event::eventPhase);
    c.method("stopPropagation", &Event::stopPropagation);
    c.method("stopImmediatePropagation", &Event::stopImmediatePropagation);
}

}  // namespace kit
