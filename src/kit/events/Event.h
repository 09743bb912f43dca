#pragma once
// The base of every event the kit dispatches: a type name, the dispatcher it was sent to and the
// one whose listener is running, and the propagation controls.

#include <string>

#include "rt/Runtime.h"

namespace kit {

class EventDispatcher;

class Event : public rt::Object {
    RT_CLASS(Event)
public:
    static inline const std::string ACTIVATE = "activate";
    static inline const std::string ADDED = "added";
    static inline const std::string ADDED_TO_STAGE = "addedToStage";
    static inline const std::string CHANGE = "change";
    static inline const std::string CLOSE = "close";
    static inline const std::string COMPLETE = "complete";
    static inline const std::string DEACTIVATE = "deactivate";
    static inline const std::string ENTER_FRAME = "enterFrame";
    static inline const std::string REMOVED = "removed";
    static inline const std::string REMOVED_FROM_STAGE = "removedFromStage";
    static inline const std::string RESIZE = "resize";
    static inline const std::string FULLSCREEN = "fullScreen";

    static constexpr int CAPTURING_PHASE = 1;
    static constexpr int AT_TARGET = 2;
    static constexpr int BUBBLING_PHASE = 3;

    explicit Event(std::string type, bool bubbles = false, bool cancelable = false)
        : type(std::move(type)), bubbles(bubbles), cancelable(cancelable) {}

    std::string type;
    bool bubbles;
    bool cancelable;
    // The object the event was dispatched to, and the one whose listeners are being called.
    rt::Ref target;
    rt::Ref currentTarget;
    int eventPhase = AT_TARGET;

    void stopPropagation() { stopped_ = true; }
    void stopImmediatePropagation() { stopped_ = stoppedNow_ = true; }
    void preventDefault() {
        if (cancelable) prevented_ = true;
    }
    bool isDefaultPrevented() const { return prevented_; }
    bool propagationStopped() const { return stopped_; }
    bool immediatePropagationStopped() const { return stoppedNow_; }
    // Clears the propagation state so that the same event can be dispatched again.
    void resetDispatchState() { stopped_ = stoppedNow_ = false; }

    std::string toString() const override;

private:
    bool stopped_ = false;
    bool stoppedNow_ = false;
    bool prevented_ = false;
};

using EventRef = std::shared_ptr<Event>;

}  // namespace kit
