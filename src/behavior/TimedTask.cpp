#include "behavior/TimedTask.h"

#include "engine/Engine.h"

namespace com::vennic::behavior {

TimedTask::TimedTask(rt::FunctionRef toExecute, int32_t interval, bool repeats, rt::Ref actor)
    : toExecute(std::move(toExecute)),
      interval(interval),
      repeats(repeats),
      timer(interval),
      actor(std::move(actor)) {}

// The owning actor is asked through its members by name: it is gone once it is dead or recycled,
// and it holds its tasks while it reports being paused.
bool TimedTask::actorAlive() const {
    return !rt::Conv<bool>::from(rt::getField(*actor, "dead")) &&
           !rt::Conv<bool>::from(rt::getField(*actor, "recycled"));
}

bool TimedTask::actorPaused() const {
    if (rt::hasMethod(*actor, "isPaused"))
        return rt::Conv<bool>::from(rt::callMethod(*actor, "isPaused", {}));
    return false;
}

void TimedTask::update(int32_t elapsed) {
    if (actor) {
        if (!actorAlive()) {
            done = true;
            return;
        }
        if (actorPaused()) return;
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
    c.ctor<rt::FunctionRef, int32_t, bool, rt::Ref>();
    c.field("toExecute", &TimedTask::toExecute);
    c.field("interval", &TimedTask::interval);
    c.field("repeats", &TimedTask::repeats);
    c.field("timer", &TimedTask::timer);
    c.field("done", &TimedTask::done);
    c.field("actor", &TimedTask::actor);
    c.method("update", &TimedTask::update);
}

}  // namespace com::vennic::behavior
