#include "kit/thread/Timer.h"

#include <algorithm>
#include <vector>

namespace kit {

namespace {
// Started timers; held strongly so that a started timer keeps running until it is stopped, as a
// timer whose owner only keeps the action would otherwise vanish.
std::vector<std::shared_ptr<Timer>>& active() {
    static std::vector<std::shared_ptr<Timer>> timers;
    return timers;
}
}  // namespace

Timer::Timer(int32_t delayMs) : delay_(std::max<int32_t>(1, delayMs)) {}

Timer::~Timer() = default;

void Timer::start(int64_t nowMs) {
    next_ = nowMs + delay_;
    if (running_) return;
    running_ = true;
    active().push_back(std::static_pointer_cast<Timer>(shared_from_this()));
}

void Timer::stop() {
    if (!running_) return;
    running_ = false;
    auto& list = active();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const std::shared_ptr<Timer>& t) { return t.get() == this; }),
               list.end());
}

std::shared_ptr<Timer> Timer::every(int32_t delayMs, rt::FunctionRef action, int64_t nowMs) {
    auto t = std::make_shared<Timer>(delayMs);
    t->run = std::move(action);
    t->start(nowMs);
    return t;
}

void Timer::pollAll(int64_t nowMs) {
    // A snapshot: actions may start or stop timers.
    std::vector<std::shared_ptr<Timer>> due;
    for (const auto& t : active())
        if (t->running_ && nowMs >= t->next_) due.push_back(t);
    for (const auto& t : due) {
        if (!t->running_) continue;  // stopped by an earlier action of this pass
        t->next_ += t->delay_;
        if (t->next_ <= nowMs) t->next_ = nowMs + t->delay_;
        if (!t->run) continue;
        try {
            t->run->call({});
        } catch (const rt::TextError& e) {
            rt::trace("Timer", 0, e.text());
        }
    }
}

RT_DEFINE_CLASS(Timer, "kit.Timer", rt::Object) {
    c.ctor<int32_t>();
    c.field("run", &Timer::run);
    c.method("stop", &Timer::stop);
}

}  // namespace kit
