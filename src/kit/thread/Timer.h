#pragma once
// A repeating timer driven by the main thread's per-frame pump: once started, its `run` action is
// called every `delay` milliseconds of the stage clock until `stop`. A frame that comes late runs
// the action once and schedules the next run one delay later (missed runs are not replayed).

#include <cstdint>

#include "rt/Runtime.h"

namespace kit {

class Timer : public rt::Object {
    RT_CLASS(Timer)
public:
    explicit Timer(int32_t delayMs);
    ~Timer() override;

    // The action; called without arguments.
    rt::FunctionRef run;

    // Starts counting from `nowMs` (the stage clock at the time of the call).
    void start(int64_t nowMs);
    void stop();
    bool running() const { return running_; }
    int32_t delay() const { return delay_; }

    // A new started timer calling `action` every `delayMs`.
    static std::shared_ptr<Timer> every(int32_t delayMs, rt::FunctionRef action, int64_t nowMs);
    // Main thread: runs the actions of the started timers that are due at `nowMs`.
    static void pollAll(int64_t nowMs);

private:
    int32_t delay_;
    int64_t next_ = 0;
    bool running_ = false;
};

using TimerRef = std::shared_ptr<Timer>;

}  // namespace kit
