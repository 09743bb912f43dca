#include "behavior/TimedTask.h"

#include "engine/Engine.h"
#include "models/Actor.h"

namespace com::vennic::behavior {

TimedTask::TimedTask(rt::FunctionRef toExecute, int32_t interval, bool repeats,
                     std::shared_ptr<models::Actor> actor)
    : toExecute(std::move(toExecute)),
      interval(interval),
      repeats(repeats),
      timer(interval),
      actor(std::move(actor)) {}

void TimedTask::update(int32_t elapsed) {
    if (actor) {
        // A task of an actor ends with it and waits while the actor is paused.
        if (actor->dead || actor->recycled) {
            done = true;
            return;
        }
        if (actor->isPaused()) return;
    } else if (Engine::paused) {
        return;
    }
    timer -= elapsed;
    if (timer < 1) {
        if (toExecute) toExecute->call({rt::Value(std::static_pointer_cast<TimedTask>(
                           shared_from_this()))});
        done = !repeats;
        if (repeats) timer += interval;
    }
}

RT_DEFINE_CLASS(TimedTask, "com.vennic.behavior.TimedTask", rt::Object) {
    c.ctor<rt::FunctionRef, int32_t, bool, std::shared_ptr<models::Actor>>();
    c.field("toExecute", &TimedTask::toExecute);
    c.field("interval", &TimedTask::interval);
    c.field("repeats", &TimedTask::repeats);
    c.field("timer", &TimedTask::timer);
    c.field("done", &TimedTask::done);
    c.field("actor", &TimedTask::actor);
    c.method("update", &TimedTask::update);
}

}  // namespace com::vennic::behavior
