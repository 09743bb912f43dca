#pragma once
// The tween kit: starts tweens of a target's properties (read and written by name), keeps them per
// target, and advances them all on each call of `update`, the per-frame handler. Time is read
// from the kit's clock when `update` runs, so calling it more often than once per frame does not
// speed tweens up, and a tween's position depends only on the time since it started (less the
// time it spent paused).
//
// Overwrite: a new tween of a target takes its properties away from the target's running tweens;
// a tween left without properties ends without completing.

#include <functional>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kit/tween/Tween.h"

namespace kit {

class Tweener {
public:
    // Starts a tween of `target` to the end values of `properties` (text-keyed map of numbers)
    // over `duration` seconds. The start values are the properties' values now. With `overwrite`
    // false, running tweens of the same properties are left alone (the later one wins each step).
    static TweenRef tween(const rt::Ref& target, double duration, const rt::StrMapRef& properties,
                          bool overwrite = true);
    static TweenRef tween(const rt::Ref& target, double duration,
                          std::initializer_list<std::pair<std::string, double>> properties,
                          bool overwrite = true);

    // Stops the target's tweens of the named properties (all of them when `properties` is null).
    // With `complete` the properties jump to their end values; with `sendEvent` as well, the
    // completion callbacks of tweens that end run. Otherwise no callback runs.
    static void stop(const rt::Ref& target, const rt::ListRef& properties = nullptr,
                     bool complete = false, bool sendEvent = false);
    // Holds and continues all tweens of a target.
    static void pause(const rt::Ref& target);
    static void resume(const rt::Ref& target);
    // Stops every tween of every target, without callbacks.
    static void stopAll();

    // The per-frame handler: advances every running tween to the clock's time. Tweens started by
    // callbacks during the pass begin with the next call.
    static void update();

    // The bookkeeping: running tweens per target.
    static const std::unordered_map<const rt::Object*, std::vector<TweenRef>>& targetLibraries();
    // Drops the target's entry (its running tweens are stopped, without callbacks).
    static void unloadTarget(const rt::Ref& target);
    // True while the target has running (or paused) tweens.
    static bool isTweening(const rt::Ref& target);

    // The clock in seconds; by default the application's timer (Lib::getTimer), so that headless
    // runs with a manual timer drive tweens too. An empty function restores the default.
    static void setClock(std::function<double()> seconds);
    static double now();
};

}  // namespace kit
