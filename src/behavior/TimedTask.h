#pragma once
// A delayed or periodic call. The engine advances every task of its list by one fixed step and
// drops the task once it is done.

#include <cstdint>

#include "rt/Runtime.h"

namespace com::vennic::models {
class Actor;
}

namespace com::vennic::behavior {

class TimedTask : public rt::Object {
    RT_CLASS(TimedTask)
public:
    // toExecute is called with the task itself each time the timer runs out. A task that belongs
    // to an actor stops with it and waits while it is paused.
    TimedTask(rt::FunctionRef toExecute, int32_t interval, bool repeats,
              std::shared_ptr<models::Actor> actor = nullptr);

    rt::FunctionRef toExecute;
    int32_t interval = 0;
    bool repeats = false;
    int32_t timer = 0;
    bool done = false;
    // Declared for scripts; the constructor leaves it at zero and nothing reads it.
    double actorCreateTime = 0;
    std::shared_ptr<models::Actor> actor;

    // Advances the task by elapsed milliseconds; calls it when the timer falls below 1.
    void update(int32_t elapsed);
};

}  // namespace com::vennic::behavior
