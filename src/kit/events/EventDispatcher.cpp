/*
 * Keeps a list of listener entries per type, ordered by priority, and dispatches an event at its
 * target by walking a copy of the matching list. Entries are shared pointers, so marking one
 * removed is seen by any walk already under way. Dispatch here runs only the at-target phase, with
 * non-capture listeners.
 */
#include "kit/events/EventDispatcher.h"

#include <algorithm>

namespace kit {

namespace {
bool sameListener(const rt::FunctionRef& a, const rt::FunctionRef& b) {
    // Equal pointers match, both null included; two distinct Functions match when they bind the
    // same method to the same object.
    return a == b || (a && b && a->sameBinding(*b));
}
}  // namespace

void EventDispatcher::addEventListener(const std::string& type, const rt::FunctionRef& listener,
                                       bool useCapture, int priority, bool /*useWeakReference*/) {
    if (!listener) return;
    auto& list = listeners_[type];
    // Adding the same listener again for the same phase does nothing, and it keeps its first
    // priority.
    for (const auto& e : list)
        if (!e->removed && e->capture == useCapture && sameListener(e->fn, listener)) return;
    auto entry = std::make_shared<Entry>(Entry{listener, useCapture, priority, false});
    // After every entry of the same or higher priority.
    auto at = std::find_if(list.begin(), list.end(),
                           [&](const std::shared_ptr<Entry>& e) { return e->priority < priority; });
    // For example, with priorities 5, 0, 0 already present, a new 0 goes after both zeros and a
    // new 3 goes between 5 and the first 0.
    list.insert(at, std::move(entry));
}

void EventDispatcher::removeEventListener(const std::string& type, const rt::FunctionRef& listener,
                                          bool useCapture) {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return;
    auto& list = it->second;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i]->capture == useCapture && sameListener(list[i]->fn, listener)) {
            // Marking the entry before erasing it stops a snapshot that is already being walked
            // from calling it.
            list[i]->removed = true;
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    auto it = listeners_.find(type);
    // A type whose last listener was removed leaves an empty list behind, hence the check for
    // emptiness.
    return it != listeners_.end() && !it->second.empty();
}

void EventDispatcher::notifyListeners(const EventRef& event, bool capture) {
    auto it = listeners_.find(event->type);
    if (it == listeners_.end() || it->second.empty()) return;
    // Snapshot: the walk is not disturbed by listeners that add or remove listeners.
    EntryList snapshot = it->second;
    event->currentTarget = shared_from_this();
    for (const auto& e : snapshot) {
        if (e->removed || e->capture != capture) continue;
        rt::Value arg(event);
        e->fn->call(std::span<const rt::Value>(&arg, 1));
        // Only stopImmediatePropagation ends this walk; stopPropagation alone lets this object's
        // remaining listeners run.
        if (event->immediatePropagationStopped()) break;
    }
}

bool EventDispatcher::dispatchEvent(const EventRef& event) {
    if (!event) return false;
    // Clearing the stop flags lets a reused event reach listeners again, but a prevented default
    // stays prevented.
    event->resetDispatchState();
    event->target = shared_from_this();
    event->eventPhase = Event::AT_TARGET;
    notifyListeners(event, false);
    return !event->isDefaultPrevented();
}

RT_DEFINE_CLASS(EventDispatcher, "kit.EventDispatcher", rt::Object) {
    c.ctor<>();
    c.method("addEventListener", &EventDispatcher::addEventListener);
    c.method("removeEventListener", &EventDispatcher::removeEventListener);
    c.method("hasEventListener", &EventDispatcher::hasEventListener);
    c.method("dispatchEvent", &EventDispatcher::dispatchEvent);
}

}  // namespace kit
