#pragma once
// Watches the touches that reach a display object (through its stage when it is on one, else its
// own and its children's, as they bubble up) and sends it "rox_gesture_swipe" when a single finger
// went down, moved at least SWIPE_MIN_DISTANCE stage pixels and lifted within SWIPE_MAX_MS. Touches
// by a second finger while the first is down make no swipe. The time is the application's timer.

#include "kit/display/DisplayObject.h"

namespace kit {

class RoxGestureAgent : public rt::Object {
    RT_CLASS(RoxGestureAgent)
public:
    static constexpr int32_t GESTURE = 2;  // the default mode: touch points
    static constexpr double SWIPE_MIN_DISTANCE = 50;
    static constexpr int32_t SWIPE_MAX_MS = 800;

    explicit RoxGestureAgent(const DisplayObjectRef& target, int32_t mode = GESTURE);
    // Stops watching.
    void dispose();

    // The touches seen so far; kept by the listener, so the agent works while its target lives
    // even when nobody keeps the agent itself.
    struct Tracker;

private:
    std::weak_ptr<DisplayObject> target_;
    std::weak_ptr<DisplayObject> source_;  // where the touches are heard
    std::shared_ptr<Tracker> tracker_;
    rt::FunctionRef listener_;
};

using RoxGestureAgentRef = std::shared_ptr<RoxGestureAgent>;

}  // namespace kit
