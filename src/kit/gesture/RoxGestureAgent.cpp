#include "kit/gesture/RoxGestureAgent.h"

#include <cmath>
#include <unordered_map>

#include "kit/app/Lib.h"
#include "kit/events/TouchEvent.h"
#include "kit/geom/Point.h"
#include "kit/gesture/RoxGestureEvent.h"

namespace kit {

struct RoxGestureAgent::Tracker {
    struct Down {
        double x, y;
        int32_t time;
    };
    std::weak_ptr<DisplayObject> target;
    std::unordered_map<int32_t, Down> down;
    bool spoiled = false;  // a second finger took part since all were last up

    void onTouch(const TouchEvent& e) {
        if (e.type == TouchEvent::TOUCH_BEGIN) {
            if (!down.empty()) spoiled = true;
            down[e.touchPointID] = Down{e.stageX, e.stageY, Lib::getTimer()};
            return;
        }
        if (e.type != TouchEvent::TOUCH_END) return;
        auto it = down.find(e.touchPointID);
        if (it == down.end()) return;
        Down d = it->second;
        down.erase(it);
        bool single = !spoiled;
        if (down.empty()) spoiled = false;
        if (!single) return;
        double dx = e.stageX - d.x, dy = e.stageY - d.y;
        int32_t took = Lib::getTimer() - d.time;
        if (std::hypot(dx, dy) < SWIPE_MIN_DISTANCE || took > SWIPE_MAX_MS) return;
        auto t = target.lock();
        if (!t) return;
        auto ev = std::make_shared<RoxGestureEvent>(RoxGestureEvent::GESTURE_SWIPE, false, false,
                                                    rt::Value(std::make_shared<Point>(dx, dy)));
        ev->stageX = e.stageX;
        ev->stageY = e.stageY;
        t->dispatchEvent(ev);
    }
};

RoxGestureAgent::RoxGestureAgent(const DisplayObjectRef& target, int32_t)
    : target_(target), tracker_(std::make_shared<Tracker>()) {
    if (!target) return;
    tracker_->target = target;
    listener_ = rt::fn([tracker = tracker_](rt::Value v) {
        if (auto e = v.as<TouchEvent>()) tracker->onTouch(*e);
    });
    // The application sends touches to the stage, so an object already on a stage is watched
    // through its stage (its own mouse flags do not hide touches from the agent); an object off
    // the stage is watched through the touches that bubble up to it.
    source_ = target->stageRef();
    if (!source_.lock()) source_ = target;
    if (auto source = source_.lock()) {
        source->addEventListener(TouchEvent::TOUCH_BEGIN, listener_);
        source->addEventListener(TouchEvent::TOUCH_END, listener_);
    }
}

void RoxGestureAgent::dispose() {
    auto source = source_.lock();
    if (source && listener_) {
        source->removeEventListener(TouchEvent::TOUCH_BEGIN, listener_);
        source->removeEventListener(TouchEvent::TOUCH_END, listener_);
    }
    listener_.reset();
}

RT_DEFINE_CLASS(RoxGestureAgent, "kit.RoxGestureAgent", rt::Object) {
    c.ctor<DisplayObjectRef, int32_t>();
    c.method("dispose", &RoxGestureAgent::dispose);
}

}  // namespace kit
