#pragma once
// Listener registration and dispatch by event type. Listeners are runtime Functions called with
// the event as their one argument; they are identified (for removal) by the Function object, or
// by being the same method bound to the same object.
//
// Order: higher priority first; equal priorities in the order they were added. A dispatch walks a
// snapshot of the listeners taken when it reaches this dispatcher, so listeners added during it
// run from the next dispatch on, and listeners removed during it no longer run.

#include <string>
#include <unordered_map>
#include <vector>

#include "kit/events/Event.h"

namespace kit {

class EventDispatcher : public rt::Object {
    RT_CLASS(EventDispatcher)
public:
    EventDispatcher() = default;

    void addEventListener(const std::string& type, const rt::FunctionRef& listener,
                          bool useCapture = false, int priority = 0, bool useWeakReference = false);
    void removeEventListener(const std::string& type, const rt::FunctionRef& listener,
                             bool useCapture = false);
    bool hasEventListener(const std::string& type) const;
    // Sends the event to this object's listeners (display objects also run the capture and bubble
    // phases through their parents). Returns false when a listener prevented the default action.
    virtual bool dispatchEvent(const EventRef& event);

    // Calls this object's own listeners of the given phase (capture or not) for the event.
    void notifyListeners(const EventRef& event, bool capture);

private:
    struct Entry {
        rt::FunctionRef fn;
        bool capture;
        int priority;
        bool removed;
    };
    using EntryList = std::vector<std::shared_ptr<Entry>>;
    std::unordered_map<std::string, EntryList> listeners_;
};

using EventDispatcherRef = std::shared_ptr<EventDispatcher>;

}  // namespace kit
