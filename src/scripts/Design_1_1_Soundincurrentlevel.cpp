/*
 * Carries out the instrument level that `init` wires together from timers and key listeners. Space
 * leaves a note above the marker and fires custom event 1, 2 or 3 for the current lane. `hit`
 * plays the sound and advances `_Time`, and after the first hit it writes the event's number into
 * the recording at `_Time`. Setting `_Hasfirsthit` starts both the marker's run and the 10 ms
 * ticker, and it schedules `_customEvent_nextscene`. `heart`, `recording` and `moveMarker` each
 * turn a missing actor, a missing list or a non-finite position into a single trace line, so the
 * listeners can keep running.
 */
#include "scripts/Design_1_1_Soundincurrentlevel.h"

#include <cmath>

#include "behavior/Behavior.h"
#include "graphics/transitions/FadeInTransition.h"
#include "graphics/transitions/FadeOutTransition.h"
#include "models/Actor.h"
#include "models/Scene.h"
#include "models/Sound.h"

namespace scripts {

using com::vennic::behavior::Script;
using com::vennic::models::Actor;

namespace {
// The unit name that every trace line of this behaviour carries.
constexpr const char* kUnit = "Design_1_1_Soundincurrentlevel";
// The distance the marker covers over the level's time, in pixels.
constexpr double kMarkerRun = 700;
// The placeholders a new recording starts with.
constexpr int kPlaceholders = 44;
// The actor type left behind by every Space hit.
constexpr int32_t kNoteType = 38;
// How far above the marker's vertical centre a note is created, in pixels.
constexpr double kNoteAbove = 90;
}  // namespace

Design_1_1_Soundincurrentlevel::Design_1_1_Soundincurrentlevel(int32_t placeholder,
                                                               const rt::Value& engine)
    : SceneScript(placeholder, engine) {
    // The fields get their display names first. The recording then starts as 44 "n" placeholders,
    // so positions 0 to 43 exist before any hit is written.
    CLATTER_DESIGN_1_1_FIELDS(CLATTER_FIELD_NAME)
    _Looplist = rt::List::make(std::vector<rt::Value>(kPlaceholders, rt::Value("n")));
}

Actor* Design_1_1_Soundincurrentlevel::heart() {
    // The flag keeps a missing marker to one trace line, although every timer tick and every key
    // press asks for it again.
    if (!_heart && !toldNoHeart_) {
        toldNoHeart_ = true;
        rt::trace(kUnit, 0, "No heart actor: the marker stays and no note is left behind");
    }
    return _heart.get();
}

rt::List* Design_1_1_Soundincurrentlevel::recording() {
    // The flag keeps a missing recording to one trace line, although the ticker asks for it every
    // 10 ms.
    if (!_Looplist && !toldNoRecording_) {
        toldNoRecording_ = true;
        rt::trace(kUnit, 0, "The loop list is no list: nothing is recorded");
    }
    return _Looplist.get();
}

void Design_1_1_Soundincurrentlevel::moveMarker(Actor& marker, double to, bool horizontal) {
    // The test rejects NaN as well as both infinities.
    if (!std::isfinite(to)) {
        // A time limit of 0 or less gives an endless speed, an empty number a NaN height: the
        // actor would be lost off the scene (or its body broken) for good.
        if (!toldNoMove_) {
            toldNoMove_ = true;
            rt::trace(kUnit, 0, "Marker position is not a finite number: the marker stays");
        }
        return;
    }
    if (horizontal)
        marker.setX(to);
    else
        marker.setY(to);
}

void Design_1_1_Soundincurrentlevel::init() {
    // Example: a 10 s limit gives 70 px/s, which the 100 ms timer below applies as 7 px per move.
    // A limit of 0 gives an infinite speed, and `moveMarker` then refuses every x.
    _speed = kMarkerRun / _Scenetimelimit;
    propertyChanged("_speed", rt::Value(_speed));
    // NaN also fails this test, because every comparison with NaN is false.
    if (!(_Scenetimelimit > 0))
        rt::trace(kUnit, 0,
                  "Scene time limit is not positive: " + rt::floatText(_Scenetimelimit) +
                      "; the level ends at its first hit");

    // The marker moves 10 times a second once the level runs; each move starts from the whole
    // pixel that getX gives.
    runPeriodically(100, fn([this](rt::Value) {
                        // Until the first hit the marker stays at its starting x.
                        if (!behaviorEnabled() || !_Hasfirsthit) return;
                        if (Actor* marker = heart())
                            moveMarker(*marker, marker->getX() + _speed / 10, true);
                    }));
    // The note is created even when `_postion` matches no lane. The custom event fires only for a
    // lane of exactly 0, 1 or 2.
    addKeyStateListener("space", fn([this](bool pressed, bool, rt::ListRef) {
                            if (!behaviorEnabled() || !pressed) return;
                            if (Actor* marker = heart())
                                createRecycledActor(getActorType(kNoteType), marker->getX(),
                                                    marker->getYCenter() - kNoteAbove, FRONT);
                            if (_postion == 0)
                                _customEvent_s1();
                            else if (_postion == 1)
                                _customEvent_s2();
                            else if (_postion == 2)
                                _customEvent_s3();
                        }));
    addWhenUpdatedListener(nullptr, fn([this](double, rt::ListRef) {
                               if (!behaviorEnabled()) return;
                               // Every update snaps the marker's y to the current lane's height.
                               // For any other `_postion` the y is left alone.
                               const double* lane = _postion == 0   ? &_postion0
                                                    : _postion == 1 ? &_postion1
                                                    : _postion == 2 ? &_postion2
                                                                    : nullptr;
                               if (!lane) return;
                               if (Actor* marker = heart()) moveMarker(*marker, *lane, false);
                           }));
    addKeyStateListener("up", fn([this](bool pressed, bool, rt::ListRef) {
                            // Up stops at lane 0 and Down stops at lane 2, so the keys alone keep
                            // `_postion` within 0 to 2.
                            if (!behaviorEnabled() || !pressed || _postion == 0) return;
                            _postion -= 1;
                            propertyChanged("_postion", rt::Value(_postion));
                        }));
    addKeyStateListener("down", fn([this](bool pressed, bool, rt::ListRef) {
                            if (!behaviorEnabled() || !pressed || _postion == 2) return;
                            _postion += 1;
                            propertyChanged("_postion", rt::Value(_postion));
                        }));
    // The ticker: one "o" per 10 ms step once the level runs.
    runPeriodically(10, fn([this](rt::Value) {
                        // Each step raises both `_Time` and the list's length by one, while a hit
                        // raises only `_Time`.
                        if (!behaviorEnabled() || !_Hasfirsthit) return;
                        advanceTime();
                        if (rt::List* list = recording()) list->push(rt::Value("o"));
                    }));
    // The first hit starts the level's end task, once.
    addPropertyChangeListener("_Hasfirsthit", rt::Value(), fn([this](bool value, rt::ListRef) {
                                  // The limit is in seconds and `runLater` takes milliseconds.
                                  // Example: 30 s gives 30000.
                                  if (!behaviorEnabled() || !value) return;
                                  runLater(_Scenetimelimit * 1000,
                                           fn([this](rt::Value) { _customEvent_nextscene(); }));
                              }));
    runPeriodically(1000, fn([this](rt::Value) {
                        // This counter runs from `init` onward, whether or not the first hit has
                        // come.
                        if (!behaviorEnabled()) return;
                        _afawfawfawef += 1;
                        propertyChanged("_afawfawfawef", rt::Value(_afawfawfawef));
                    }));
}

void Design_1_1_Soundincurrentlevel::advanceTime() {
    _Time += 1;
    propertyChanged("_Time", rt::Value(_Time));
}

void Design_1_1_Soundincurrentlevel::hit(int32_t value, const SoundRef& sound) {
    if (!_Hasfirsthit) {
        // The first hit starts the level and is not recorded.
        _Hasfirsthit = true;
        // The flag is set before the notification, so the end-task listener is reached only once.
        // Later hits skip this branch.
        propertyChanged("_Hasfirsthit", rt::Value(true));
        playSound(sound);
        advanceTime();
        return;
    }
    playSound(sound);
    advanceTime();
    // With looping off, hits still sound and still move `_Time`; only the write is skipped.
    if (!_Isthissceneloopingthesound) return;
    // Writing past the end extends the list with empty positions.
    if (rt::List* list = recording()) list->set(rt::truncToInt(_Time), rt::Value(value));
}

void Design_1_1_Soundincurrentlevel::_customEvent_s1() {
    hit(1, _s1thisscene);
}
void Design_1_1_Soundincurrentlevel::_customEvent_s2() {
    hit(2, _s2thisscene);
}
void Design_1_1_Soundincurrentlevel::_customEvent_s3() {
    hit(3, _s3thisscene);
}
void Design_1_1_Soundincurrentlevel::_customEvent_s4() {
    hit(4, _s4thisscene);
}
void Design_1_1_Soundincurrentlevel::_customEvent_s5() {
    // Event 5 takes its sound from `_s5`, the one sound field without the "thisscene" suffix.
    hit(5, _s5);
}
void Design_1_1_Soundincurrentlevel::_customEvent_s6() {
    hit(6, _s6thisscene);
}

void Design_1_1_Soundincurrentlevel::_customEvent_nextscene() {
    // Both attributes are written even when no next scene is set.
    setGameAttribute(_Whichgameattribute, rt::Value(_Looplist));
    setGameAttribute(_Whichgameattribute2, rt::Value(_Scenetimelimit));
    if (!_Nextscene) {
        rt::trace(kUnit, 0, "No next scene: the level stays");
        return;
    }
    // A fade-out and a fade-in of 0.01 each make the switch almost immediate.
    switchScene(_Nextscene->getID(), createFadeOut(0.01, 0), createFadeIn(0.01, 0));
}

RT_DEFINE_CLASS(Design_1_1_Soundincurrentlevel, "scripts.Design_1_1_Soundincurrentlevel",
                com::vennic::behavior::SceneScript) {
    using Self = Design_1_1_Soundincurrentlevel;
    // The constructor is registered with the argument types of the constructor above. Of the
    // methods, only the seven custom events can be called by name.
    c.ctor<int32_t, rt::Value>();
    CLATTER_DESIGN_1_1_FIELDS(CLATTER_FIELD_DESCRIPTION)
    c.method("_customEvent_s1", &Self::_customEvent_s1);
    c.method("_customEvent_s2", &Self::_customEvent_s2);
    c.method("_customEvent_s3", &Self::_customEvent_s3);
    c.method("_customEvent_s4", &Self::_customEvent_s4);
    c.method("_customEvent_s5", &Self::_customEvent_s5);
    c.method("_customEvent_s6", &Self::_customEvent_s6);
    c.method("_customEvent_nextscene", &Self::_customEvent_nextscene);
}

}  // namespace scripts
