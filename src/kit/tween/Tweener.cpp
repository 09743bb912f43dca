/*
 * Runs all tweens from one process-wide state: a list of running tweens in start order and an
 * index of them by target. tween reads each property's start value and registers the tween. update
 * moves each live tween along by the clock and ends those past their duration. stop, pause and
 * resume act on one target's tweens through the index. A tween leaves the index as soon as it
 * ends, but leaves the running list only at the end of an update.
 */
#include "kit/tween/Tweener.h"

#include <algorithm>
#include <cmath>

#include "kit/app/Lib.h"

namespace kit {

namespace {
struct State {
    std::vector<TweenRef> running;  // in start order
    std::vector<TweenRef> pass;     // storage of the running tweens' copy that update goes over
    bool passing = false;           // update is going over `pass`
    // Keyed by the target's address. An entry is erased when its last tween ends, which is what
    // isTweening tests.
    std::unordered_map<const rt::Object*, std::vector<TweenRef>> byTarget;
    // When set, replaces the library timer as the clock in seconds.
    std::function<double()> clock;
};
State& state() {
    static State s;
    return s;
}

// The running tweens of a target, or nullptr.
std::vector<TweenRef>* tweensOf(const rt::Ref& target) {
    if (!target) return nullptr;
    auto it = state().byTarget.find(target.get());
    return it == state().byTarget.end() ? nullptr : &it->second;
}

void forget(Tween& t) {
    auto& lib = state().byTarget;
    auto it = lib.find(t.target().get());
    if (it == lib.end()) return;
    auto& list = it->second;
    list.erase(
        std::remove_if(list.begin(), list.end(), [&t](const TweenRef& x) { return x.get() == &t; }),
        list.end());
    if (list.empty()) lib.erase(it);
}

void callQuietly(const rt::FunctionRef& f) {
    if (!f) return;
    try {
        f->call({});
    } catch (const rt::TextError& e) {
        rt::trace("Tweener", 0, e.text());
    }
}

void apply(Tween& t, const std::vector<Tween::Property>& props, double eased) {
    for (const auto& p : props) {
        // At or past 1 the end value is written exactly. Otherwise the value is interpolated: from
        // 10 to 20 with eased 0.25 gives 12.5.
        double v = eased >= 1.0 ? p.to : p.from + (p.to - p.from) * eased;
        rt::setField(*t.target(), p.name, rt::Value(v));
    }
}
}  // namespace

void Tweener::setClock(std::function<double()> seconds) {
    state().clock = std::move(seconds);
}

double Tweener::now() {
    return state().clock ? state().clock() : Lib::getTimer() / 1000.0;
}

TweenRef Tweener::tween(const rt::Ref& target, double duration, const rt::StrMapRef& properties,
                        bool overwrite) {
    if (!target) return nullptr;
    std::vector<Tween::Property> props;
    if (properties) {
        for (const auto& [name, end] : properties->entries()) {
            // Said once here rather than at every step's write.
            if (!rt::hasField(*target, name)) {
                rt::trace("Tweener", 0,
                          "Cannot tween \"" + name + "\": class " + target->classInfo()->name() +
                              " has no such field");
                continue;
            }
            // Start values are read now, so a tween moves from wherever the field stands at
            // creation.
            double from = rt::getField(*target, name).number();
            props.push_back({name, from, end.number()});
        }
    }
    if (overwrite) {
        auto names = rt::List::make();
        for (const auto& p : props) names->push(p.name);
        // Stops the target's earlier tweens of these same property names before the new tween is
        // added, so the new tween cannot stop itself.
        stop(target, names);
    }
    auto t = std::make_shared<Tween>(target, duration, std::move(props), now());
    state().running.push_back(t);
    state().byTarget[target.get()].push_back(t);
    return t;
}

TweenRef Tweener::tween(const rt::Ref& target, double duration,
                        std::initializer_list<std::pair<std::string, double>> properties,
                        bool overwrite) {
    auto map = rt::StrMap::make();
    for (const auto& [k, v] : properties) map->set(k, v);
    return tween(target, duration, map, overwrite);
}

void Tweener::stop(const rt::Ref& target, const rt::ListRef& properties, bool complete,
                   bool sendEvent) {
    auto* running = tweensOf(target);
    if (!running) return;
    // The copy is also needed because forget, below, edits the list being walked and may erase it.
    std::vector<TweenRef> tweens = *running;  // callbacks below may start new ones
    std::vector<TweenRef> ended;
    for (const auto& t : tweens) {
        std::vector<Tween::Property> taken;
        auto& props = t->properties_;
        for (size_t i = 0; i < props.size();) {
            bool named = !properties || properties->contains(rt::Value(props[i].name));
            if (named) {
                taken.push_back(props[i]);
                props.erase(props.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
        if (complete) apply(*t, taken, 1.0);
        // A tween ends only when all its properties are taken; one that keeps some goes on running
        // those.
        if (props.empty()) {
            t->dead_ = true;
            forget(*t);
            ended.push_back(t);
        }
    }
    // onComplete runs after the loop, and only when the taken values were set to their ends and
    // events are asked for.
    if (complete && sendEvent)
        for (const auto& t : ended) callQuietly(t->onComplete_);
}

void Tweener::pause(const rt::Ref& target) {
    double t0 = now();
    if (auto* tweens = tweensOf(target))
        for (const auto& t : *tweens)
            if (!t->paused_) {
                t->paused_ = true;
                t->pausedAt_ = t0;
            }
}

void Tweener::resume(const rt::Ref& target) {
    double t0 = now();
    if (auto* tweens = tweensOf(target))
        for (const auto& t : *tweens)
            if (t->paused_) {
                t->paused_ = false;
                // Example: started at 10, paused at 12, resumed at 15. The start moves to 13, so
                // the elapsed time is 2 again, as it was at the pause.
                t->startTime_ += t0 - t->pausedAt_;
            }
}

void Tweener::stopAll() {
    // Marked dead so that a pass already under way skips them; no callbacks run.
    for (const auto& t : state().running) t->dead_ = true;
    state().running.clear();
    state().byTarget.clear();
}

void Tweener::update() {
    double t0 = now();
    // The pass goes over a copy, since callbacks may start and stop tweens. The copy's storage is
    // kept for the next update, so that tweens running every frame allocate nothing; an update
    // called from a callback makes its own.
    State& s = state();
    std::vector<TweenRef> own;
    std::vector<TweenRef>& pass = s.passing ? own : s.pass;
    // Lets go of the copy however the pass ends.
    struct Release {
        State& s;
        std::vector<TweenRef>& pass;
        // Only the outermost update clears passing, so nested calls use their own copy until they
        // return.
        bool outer;
        ~Release() {
            pass.clear();
            if (outer) s.passing = false;
        }
    } release{s, pass, !s.passing};
    s.passing = true;
    pass.assign(s.running.begin(), s.running.end());
    for (const auto& t : pass) {
        if (t->dead_ || t->paused_) continue;
        // Example: duration 2, started at 10, now 11 gives frac 0.5 before easing. A zero duration
        // gives 1, so the tween is done on its first pass.
        double frac = t->duration_ > 0 ? (t0 - t->startTime_) / t->duration_ : 1.0;
        if (!(frac > 0)) frac = 0;  // also NaN from a broken clock
        bool done = frac >= 1.0;
        // A done tween skips the easing, so its end values are written exactly.
        double eased = done ? 1.0 : t->easing_->apply(frac);
        apply(*t, t->properties_, eased);
        callQuietly(t->onUpdate_);
        // onUpdate may already have stopped the tween; onComplete is then not called here.
        if (done && !t->dead_) {
            t->dead_ = true;
            forget(*t);
            callQuietly(t->onComplete_);
        }
    }
    auto& running = s.running;
    // Tweens ended in this pass or by stop leave the running list only at this sweep.
    running.erase(
        std::remove_if(running.begin(), running.end(), [](const TweenRef& t) { return t->dead_; }),
        running.end());
}

const std::unordered_map<const rt::Object*, std::vector<TweenRef>>& Tweener::targetLibraries() {
    return state().byTarget;
}

void Tweener::unloadTarget(const rt::Ref& target) {
    stop(target);
}

bool Tweener::isTweening(const rt::Ref& target) {
    return target && state().byTarget.count(target.get()) != 0;
}

}  // namespace kit
