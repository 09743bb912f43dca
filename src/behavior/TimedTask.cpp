#include "behavior/TimedTask.h"

#include "engine/Engine.h"
#include "models/Actor.h"

namespace com::vennic::behavior {

namespace {
// The task keeps its actor alive, also when it was handed a link that does not own the actor
// (an actor script's own actor).
std::shared_ptr<models::Actor> owning(const std::shared_ptr<models::Actor>& actor) {
    if (!actor) return nullptr;
    if (auto owned = std::static_pointer_cast<models::Actor>(actor->weak_from_this().lock()))
        return owned;
    return actor;
}
}  // namespace

TimedTask::TimedTask(rt::FunctionRef toExecute, int32_t interval, bool repeats,
                     std::shared_ptr<models::Actor> actor)
    : toExecute(std::move(toExecute)),
      interval(interval),
      repeats(repeats),
      timer(interval),
      actor(owning(actor)) {}

void TimedTask::update(int32_t elapsed) {
    // A task ends with its actor (dying counts) and with the script its function belongs to.
    if ((actor && !actor->isAlive()) || (toExecute && toExecute->orphaned())) {
        done = true;
        return;
    }
    if (actor) {
        // A task of an actor waits while the actor is paused.
        if (actor->isPaused()) return;
    } else if (Engine::paused) {
        return;
    }
    timer -= elapsed;
    if (timer < 1) {
        if (toExecute)
            toExecute->call({rt::Value(std::static_pointer_cast<TimedTask>(shared_from_this()))});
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
    c.field("actorCreateTime", &TimedTask::actorCreateTime);
    c.method("update", &TimedTask::update);
}

}  // namespace com::vennic::behavior
