/*
 * Tests the engine's frame loop through the harness: each frame(ms) call adds its time to an
 * accumulator that is cut into fixed 10 ms steps, and the tests check step counts, the remainder
 * carried between frames, the order of work inside one step, when input state is cleared, and how
 * listeners, tasks, mouse state and the physics world see each step. Each test builds its scene
 * with the harness helpers and registers listeners on the engine's lists before calling frame. The
 * logging subclasses of a region, tile, layer and transition write each call a step makes on them
 * into a shared vector, so their order can be compared.
 */
#include <algorithm>

#include "EngineHarness.h"
#include "behavior/TimedTask.h"
#include "graphics/transitions/Transition.h"
#include "kit/events/KeyboardEvent.h"
#include "models/Region.h"
#include "models/scene/Tile.h"
#include "models/scene/layers/RegularLayer.h"
#include "physics2d/collision/P2AABB.h"
#include "physics2d/dynamics/P2World.h"

using namespace enginetest;
using com::vennic::behavior::TimedTask;
using com::vennic::graphics::transitions::Transition;
using rt::Value;

namespace {

// Counts the fixed steps through an update listener.
struct StepCounter {
    int steps = 0;
    // The lambda captures this, so a counter must not be moved or copied once fn exists and must
    // outlive its place in the engine's listener list; each call also asserts that a step hands
    // listeners exactly 10 ms.
    rt::FunctionRef fn = rt::fn([this](double elapsed) {
        EXPECT_EQ(elapsed, 10);
        ++steps;
    });
};

// A region, an animated tile and a scene layer that log what the step calls on them.
struct LoggedRegion : com::vennic::models::Region {
    // Points at a vector owned by the test; the logging object only appends to it.
    std::vector<std::string>* log;
    explicit LoggedRegion(std::vector<std::string>* log)
        : Region(nullptr, 0, 0, {}, nullptr), log(log) {}
    // Writes the step's elapsed time as an int and the flag as text, so the ordering test can
    // expect "region innerUpdate 10 true".
    void innerUpdate(double elapsed, bool skipOwnPass) override {
        log->push_back("region innerUpdate " + std::to_string(int(elapsed)) +
                       (skipOwnPass ? " true" : " false"));
    }
};

struct LoggedTile : com::vennic::models::scene::Tile {
    std::vector<std::string>* log;
    explicit LoggedTile(std::vector<std::string>* log)
        : Tile(1, -1, "", 0, {10, 10}, nullptr, nullptr, nullptr), log(log) {}
    // Logs only that it was called, which places the animated tile pass in the step's order.
    void update(double elapsed) override { log->push_back("tile update"); }
};

struct LoggedLayer : com::vennic::models::scene::layers::RegularLayer {
    std::vector<std::string>* log;
    explicit LoggedLayer(std::vector<std::string>* log)
        : RegularLayer(0, "layer", 0, 1, 1, 1, std::nullopt), log(log) {}
    // Only x is logged; the ordering test sets cameraX to -30 and expects that value here.
    void updatePosition(double x, double, double) override {
        log->push_back("layer updatePosition " + std::to_string(int(x)));
    }
};

// A transition that reports its updates and stays active.
class LoggedTransition : public Transition {
public:
    explicit LoggedTransition(std::vector<std::string>* log) : Transition(1), log(log) {
        // Set at construction so the transition counts as running; the ordering test expects its
        // update in the log of a single step.
        active = true;
    }
    std::vector<std::string>* log;
    void update(double) override { log->push_back("transition update"); }
};

}  // namespace

using FrameLoop = EngineHarness;

// Each row gives a frame's elapsed time, the steps it should run and what stays in acc. A step
// runs only while more than 10 ms is held, so 35 gives 25, 15, 5 and stops. A time above 200 is
// cut to 200: 200 falls by 10 to 10 after 19 steps, 199 stops at 9 after 19 steps, and 0 runs
// nothing.
TEST_F(FrameLoop, ElapsedTimeIsCutIntoStepsOf10Ms) {
    struct Case {
        int32_t elapsed;
        int steps;
        double left;
    } cases[] = {
        {35, 3, 5},   // 35 -> 25 -> 15 -> 5
        {10, 0, 10},  // exactly one step's worth is not enough: strictly greater than 10
        {11, 1, 1},    {5000, 19, 10},  // a stall counts as 200 ms: 200 -> 10 after 19 steps
        {200, 19, 10}, {199, 19, 9},   {0, 0, 0},
    };
    for (const auto& c : cases) {
        // Closing and reopening gives each row a new engine, so acc and listeners from the row
        // before cannot carry over.
        close();
        open();
        withScene();
        StepCounter counter;
        engine->whenUpdatedListeners->push(Value(counter.fn));
        frame(c.elapsed);
        EXPECT_EQ(counter.steps, c.steps) << c.elapsed << " ms";
        EXPECT_EQ(engine->acc, c.left) << c.elapsed << " ms";
        // The recorded elapsed time is the value after the 200 ms cut, not the raw one.
        EXPECT_EQ(Engine::elapsedTime, std::min(c.elapsed, 200)) << c.elapsed << " ms";
    }
}

// 15 runs one step and keeps 5; 5 + 6 = 11 runs one more and keeps 1; 1 + 9 = 10 is not more than
// 10, so it is carried whole. lastTime then equals the sum of the three frames, 30.
TEST_F(FrameLoop, TheRemainderCarriesIntoTheNextFrame) {
    withScene();
    StepCounter counter;
    engine->whenUpdatedListeners->push(Value(counter.fn));
    frame(15);  // one step, 5 left
    frame(6);   // 11: one more step, 1 left
    frame(9);   // 10: no step
    EXPECT_EQ(counter.steps, 2);
    EXPECT_EQ(engine->acc, 10);
    EXPECT_EQ(engine->lastTime, 30);
}

// One 11 ms frame runs exactly one step, and the expected log fixes its order: mouse listeners,
// tasks, key listeners, update listeners, regions, animated tiles, the enter transition and the
// layer positions.
TEST_F(FrameLoop, OneStepRunsItsPartsInOrder) {
    withScene();
    withoutTransitions();
    std::vector<std::string> log;
    // Each logged function keeps the log by reference and its own label by value, so the labels
    // stay valid after the lambda returns.
    auto logger = [&](const std::string& what) {
        return rt::fn([&log, what] { log.push_back(what); });
    };
    Input::define("space", rt::List::make({Value(32)}));
    key(true, 32);
    Input::buttonDown(0);
    engine->whenMousePressedListeners->push(Value(logger("mouse pressed")));
    // A 10 ms task that does not repeat comes due in the single step of this frame.
    engine->addTask(std::make_shared<TimedTask>(logger("task"), 10, false));
    Script script;
    // Script listeners register on Script::engine, so it has to point at this test's engine before
    // addKeyStateListener is called.
    Script::engine = engine.get();
    script.addKeyStateListener("space", logger("key"));
    engine->whenUpdatedListeners->push(Value(logger("updated")));
    engine->regions.set(0, std::make_shared<LoggedRegion>(&log));
    engine->animatedTiles.push_back(std::make_shared<LoggedTile>(&log));
    engine->layers.set(0, std::make_shared<LoggedLayer>(&log));
    engine->enter = std::make_shared<LoggedTransition>(&log);
    Engine::cameraX = -30;

    frame(11);
    EXPECT_EQ(log, (std::vector<std::string>{"mouse pressed", "task", "key", "updated",
                                             "region innerUpdate 10 true", "tile update",
                                             "transition update", "layer updatePosition -30"}));

    // The step's input ends after it: the press and the mouse press are gone.
    EXPECT_FALSE(Input::pressed(Value("space")));
    // After the step, the one-step press flags are gone while check still reports the key as held.
    EXPECT_FALSE(Input::mousePressed);
    EXPECT_TRUE(Input::check(Value("space"))) << "the key is still held";
}

TEST_F(FrameLoop, WithoutASceneStepsOnlyEndTheirInputAndTheFrameIsDrawn) {
    // With no scene loaded, steps still clear their input but skip the update listeners.
    engine->cleanup();  // the first scene goes: none is loaded
    StepCounter counter;
    engine->whenUpdatedListeners->push(Value(counter.fn));
    int drawn = 0;
    engine->whenDrawingListeners->push(Value(rt::fn([&] { ++drawn; })));
    key(true, 40);
    EXPECT_TRUE(Input::pressed(Value(40)));
    // 5 ms is below one step, yet the frame is drawn and the press stays.
    frame(5);
    EXPECT_EQ(drawn, 1) << "a frame without a step is drawn too";
    EXPECT_TRUE(Input::pressed(Value(40))) << "no step ran: the press waits";
    // 5 + 20 = 25 ms runs steps, which clear the press, while the update counter stays at 0
    // because there is no scene.
    frame(20);
    EXPECT_EQ(counter.steps, 0);
    EXPECT_FALSE(Input::pressed(Value(40)));
    EXPECT_EQ(drawn, 2);
}

TEST_F(FrameLoop, AKeyPressedBetweenFramesReachesExactlyTheNextStep) {
    withScene();
    Input::define("space", rt::List::make({Value(32)}));
    std::vector<std::string> calls;
    Script script;
    script.addKeyStateListener(
        "space", rt::fn([&](bool pressed, bool released, rt::ListRef) {
            calls.push_back(std::string(pressed ? "p" : "-") + (released ? "r" : "-"));
        }));
    std::vector<bool> seen;
    engine->whenUpdatedListeners->push(
        Value(rt::fn([&] { seen.push_back(Input::pressed(Value("space"))); })));
    key(true, 32);
    // 31 runs three steps (31, 21, 11) and keeps 1; only the first step sees the press, and the
    // state listener hears it once as pressed.
    frame(31);  // three steps
    EXPECT_EQ(seen, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(calls, std::vector<std::string>{"p-"});
    key(false, 32);
    // The kept 1 plus 10 makes 11, one step, in which the listener hears the release.
    frame(10);  // 11 in hand: one step
    EXPECT_EQ(calls, (std::vector<std::string>{"p-", "-r"}));
}

// Any-key listeners are called from key() itself, before any frame runs, and receive the keyboard
// event.
TEST_F(FrameLoop, KeysFromTheWindowReachTheAnyKeyListenersAtOnceWithTheirEvent) {
    withScene();
    std::vector<std::string> calls;
    auto heard = [&](const char* what) {
        return rt::fn([&calls, what](Value event, rt::ListRef) {
            // When the value is not a keyboard event the cast yields nothing and the entry reads
            // "none".
            auto e = event.as<kit::KeyboardEvent>();
            calls.push_back(std::string(what) + " " + (e ? std::to_string(e->keyCode) : "none"));
        });
    };
    Script script;
    script.addAnyKeyPressedListener(heard("down"));
    script.addAnyKeyReleasedListener(heard("up"));
    key(true, 65);
    key(true, 65);    // a repeat reaches the listeners again
    key(false, 66);   // so does the release of a key not held
    key(true, 7001);  // dropped whole
    EXPECT_EQ(calls, (std::vector<std::string>{"down 65", "down 65", "up 66"}))
        << "between frames, before any step";
    key(false, 65);
    EXPECT_EQ(calls.back(), "up 65");
}

TEST_F(FrameLoop, AFingerStrokeFromTheWindowIsASwipeForOneStep) {
    withScene();
    int swipeCalls = 0;
    engine->whenSwipedListeners->push(Value(rt::fn([&] { ++swipeCalls; })));
    std::vector<bool> right;
    engine->whenUpdatedListeners->push(Value(rt::fn([&] { right.push_back(Input::swipedRight); })));
    auto touch = [](kit::InputRecord::Kind kind, double x) {
        kit::InputRecord r;
        r.kind = kind;
        r.touchId = 4;
        r.x = x;
        r.y = 300;
        kit::Lib::dispatchInput(r);
    };
    touch(kit::InputRecord::Kind::TouchBegin, 100);
    // The clock moves between the touch's start and end, so the stroke has a duration as well as
    // its 400 px along x.
    clock += 120;
    touch(kit::InputRecord::Kind::TouchEnd, 500);
    frame(20);  // the stroke's 120 ms and these 20: several steps
    ASSERT_GE(right.size(), 2u);
    // The end of the first step turns the swipe into the flag, which the second step sees.
    EXPECT_FALSE(right[0]);
    // The first step still sees no swipe; the end of that step raises the flag, the second step
    // sees it, and the swipe listener runs once.
    EXPECT_TRUE(right[1]);
    EXPECT_EQ(std::count(right.begin(), right.end(), true), 1) << "the flag lasts one step";
    EXPECT_EQ(swipeCalls, 1);
}

// A press simulated from an update listener, after that step's key pass, reaches the key state
// listener at once, which is why "p-" is logged before "after simulate".
TEST_F(FrameLoop, ASimulatedPressAfterTheKeyPassCallsTheListenersAtOnce) {
    withScene();
    Input::define("space", rt::List::make({Value(32)}));
    std::vector<std::string> calls;
    Script script;
    script.addKeyStateListener(
        "space", rt::fn([&](bool pressed, bool released) {
            calls.push_back(std::string(pressed ? "p" : "-") + (released ? "r" : "-"));
        }));
    bool once = false;
    engine->whenUpdatedListeners->push(Value(rt::fn([&] {
        if (once) return;
        once = true;
        Input::simulateKeyPress("space");
        calls.push_back("after simulate");
    })));
    frame(11);
    EXPECT_EQ(calls, (std::vector<std::string>{"p-", "after simulate"}));

    // Between frames the press waits for the next key pass.
    calls.clear();
    Input::simulateKeyRelease("space");
    EXPECT_TRUE(calls.empty());
    // The 1 ms kept from the last frame plus 10 runs one step, whose key pass hands the waiting
    // release to the listener.
    frame(10);
    EXPECT_EQ(calls, std::vector<std::string>{"-r"});
    Input::simulateKeyPress("nothing bound");  // an unbound control has no key: nothing happens
    // _pressNum stays 0 because no key is bound to the control.
    EXPECT_EQ(Input::_pressNum, 0);
}

TEST_F(FrameLoop, FinishedTasksLeaveInTheStepTheyFinish) {
    withScene();
    std::vector<std::string> log;
    auto t1 = std::make_shared<TimedTask>(rt::fn([&] { log.push_back("t1"); }), 10, false);
    auto t2 = std::make_shared<TimedTask>(rt::fn([&] { log.push_back("t2"); }), 20, true);
    engine->addTask(t1);
    engine->addTask(t2);
    // One 10 ms step finishes the single-shot t1, which leaves the task list; the repeating t2
    // keeps running in that step and its timer reaches 10 of its 20.
    frame(11);
    EXPECT_EQ(log, std::vector<std::string>{"t1"});
    EXPECT_EQ(engine->tasks.size(), 1u);
    EXPECT_EQ(t2->timer, 10) << "the task after the finished one still ran in that step";
    engine->removeTask(t2);
    EXPECT_EQ(engine->tasks.size(), 0u);
}

TEST_F(FrameLoop, MouseListenersFollowPressMotionAndDrag) {
    withScene();
    std::vector<std::string> log;
    for (auto [list, name] : {std::pair{engine->whenMousePressedListeners, "pressed"},
                              {engine->whenMouseReleasedListeners, "released"},
                              {engine->whenMouseMovedListeners, "moved"},
                              {engine->whenMouseDraggedListeners, "dragged"}}) {
        std::string n = name;
        list->push(Value(rt::fn([&log, n] { log.push_back(n); })));
    }
    // With a scale of 1 the stored press and release x match the stage position that is set, as
    // mpx 0 and mrx 40 show.
    Engine::screenScaleX = Engine::screenScaleY = 1;
    Input::buttonDown(0);
    frame(11);
    EXPECT_EQ(log, std::vector<std::string>{"pressed"}) << "a press without motion";
    log.clear();
    Engine::stage->mouseX = 40;
    // The step reads the mouse position only after it runs, so the move made here is first seen
    // one frame later, where a held button makes it a drag as well.
    frame(10);  // the step samples the position after it: nothing seen yet
    frame(10);
    EXPECT_EQ(log, (std::vector<std::string>{"moved", "dragged"}));
    // The press was taken at x 0, before the mouse moved to 40.
    EXPECT_EQ(Script::mpx, 0);
    log.clear();
    Input::buttonUp(0);
    frame(10);
    EXPECT_EQ(log, std::vector<std::string>{"released"});
    // The release takes the x the mouse has at that moment, 40.
    EXPECT_EQ(Script::mrx, 40);
}

TEST_F(FrameLoop, ThePhysicsWorldStepsWithTheViewAsItsScreenBox) {
    // Clearing the engine drops the start scene's actors along with their bodies before a new
    // world replaces the old one.
    engine->cleanup();  // the start scene's actors go with the world their bodies are in
    withScene();
    engine->world = std::make_shared<physics2d::dynamics::P2World>(
        physics2d::common::math::P2Vec2(0, 10), true);
    Engine::cameraX = -200;
    frame(11);
    // The box pointer is kept and read again after the next frame, so the world updates this same
    // object in place.
    auto* box = engine->world->getScreenBounds();
    ASSERT_NE(box, nullptr);
    // At 10 px per unit with cameraX -200 the box begins at 200 / 10 = 20 along x; the upper x 148
    // is 20 + 1280 / 10 and the upper y 72 is 720 / 10.
    EXPECT_DOUBLE_EQ(box->lowerBound.x, 20);
    EXPECT_DOUBLE_EQ(box->lowerBound.y, 0);
    EXPECT_DOUBLE_EQ(box->upperBound.x, 148);
    EXPECT_DOUBLE_EQ(box->upperBound.y, 72);
    // The arithmetic below shows the order of the arguments: 10 is added above, 20 on the left, 30
    // below and 40 on the right, each in pixels before the division by 10.
    engine->setOffscreenTolerance(10, 20, 30, 40);
    frame(10);
    EXPECT_DOUBLE_EQ(box->lowerBound.x, 18);  // (200 - 20) / 10
    EXPECT_DOUBLE_EQ(box->lowerBound.y, -1);  // (0 - 10) / 10
    EXPECT_DOUBLE_EQ(box->upperBound.x, 18 + (1280 + 40 + 20) / 10.0);
    EXPECT_DOUBLE_EQ(box->upperBound.y, -1 + (720 + 30 + 10) / 10.0);
}
