// Platform event records and their native listeners; timed tasks as the engine's step runs them.

#include <gtest/gtest.h>

#include "behavior/SceneScript.h"
#include "behavior/TimedTask.h"
#include "engine/core/EngineHarness.h"
#include "event/EventMaster.h"
#include "event/NativeListener.h"
#include "event/VennicEvent.h"
#include "models/Actor.h"

namespace behaviortest {

using com::vennic::Engine;
using com::vennic::behavior::SceneScript;
using com::vennic::behavior::TimedTask;
using com::vennic::event::EventMaster;
using com::vennic::event::NativeListener;
using com::vennic::event::VennicEvent;
using rt::Value;

TEST(NativeEvents, ListenersGetTheEventsOfTheirKindAndType) {
    // A fresh EventMaster is expected to hold an empty list for each of the three kinds before any
    // event is added, so a listener of an unused kind finds a list rather than null.
    auto q = std::make_shared<EventMaster>();
    for (int32_t kind :
         {EventMaster::TYPE_ADS, EventMaster::TYPE_GAMECENTER, EventMaster::TYPE_KEYBOARD}) {
        auto list = q->eventTable->get(kind).as<rt::List>();
        ASSERT_TRUE(list) << kind;
        EXPECT_EQ(list->size(), 0) << kind;
    }
    // Two ad events share the type AD_LOADED, one with data and one without, so the first case
    // shows whether data reaches an ad listener; the ad kind ends up with three queued events.
    q->addAdEvent(std::make_shared<VennicEvent>(VennicEvent::AD_LOADED, Value()));
    q->addAdEvent(std::make_shared<VennicEvent>(VennicEvent::AD_LOADED, Value("x")));
    q->addAdEvent(std::make_shared<VennicEvent>(VennicEvent::AD_FAILED, Value()));
    q->addKeyboardEvent(std::make_shared<VennicEvent>(VennicEvent::KEYBOARD_DONE, Value()));
    q->addGameCenterEvent(
        std::make_shared<VennicEvent>(VennicEvent::GAME_CENTER_READY, Value("ok")));

    struct Case {
        int32_t kind, type;
        std::vector<std::string> expected;  // "-" for a call without arguments
    };
    // Ad listeners are expected to be called with no argument even when the event carries data. A
    // keyboard event with null data arrives as one argument whose text is empty. A type or kind
    // that matches no queued event gives no call, and so does the last case, whose kind is the
    // bare number 2.
    const std::vector<Case> cases = {
        {EventMaster::TYPE_ADS, VennicEvent::AD_LOADED, {"-", "-"}},
        {EventMaster::TYPE_ADS, VennicEvent::AD_CLICKED, {}},
        {EventMaster::TYPE_KEYBOARD, VennicEvent::KEYBOARD_DONE, {""}},
        {EventMaster::TYPE_GAMECENTER, VennicEvent::GAME_CENTER_READY, {"ok"}},
        {EventMaster::TYPE_GAMECENTER, VennicEvent::AD_LOADED, {}},
        {2, VennicEvent::AD_LOADED, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> got;
        // The function records "-" for a call without arguments and the first argument's text
        // otherwise, so got shows both how often the listener ran and with what.
        auto f = std::make_shared<rt::Function>(1, [&](std::span<const Value> args) {
            got.push_back(args.empty() ? "-" : rt::toText(args[0]));
            return Value();
        });
        // Each case uses a temporary listener; checkEvents leaves the events queued, as the size
        // check after the loop shows.
        NativeListener(c.kind, c.type, f).checkEvents(q);
        EXPECT_EQ(got, c.expected) << c.kind << "/" << c.type;
    }
    EXPECT_EQ(q->eventTable->get(EventMaster::TYPE_ADS).as<rt::List>()->size(), 3)
        << "events stay queued";

    // clear is expected to empty each kind's list while keeping all three kinds in eventTable, so
    // a later check finds an empty list and calls nothing.
    q->clear();
    int calls = 0;
    NativeListener(EventMaster::TYPE_ADS, VennicEvent::AD_LOADED, rt::fn([&] { ++calls; }))
        .checkEvents(q);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(q->eventTable->size(), 3) << "the kinds keep their lists";
}

class ScriptNativeListeners : public enginetest::EngineHarness {};

TEST_F(ScriptNativeListeners, EachMemberListensForItsKind) {
    auto script = std::make_shared<SceneScript>();
    auto f = rt::fn([] {});
    script->addMobileAdListener(VennicEvent::AD_LOADED, f);
    script->addGameCenterListener(VennicEvent::GAME_CENTER_SCORE, f);
    script->addMobileKeyboardListener(VennicEvent::KEYBOARD_SHOW, f);
    // Each add call is expected to append one NativeListener to the engine's list in call order,
    // which the loop relies on when it reads index i against kinds[i] and types[i].
    ASSERT_EQ(engine->nativeListeners->size(), 3);
    const int32_t kinds[] = {EventMaster::TYPE_ADS, EventMaster::TYPE_GAMECENTER,
                             EventMaster::TYPE_KEYBOARD};
    const int32_t types[] = {VennicEvent::AD_LOADED, VennicEvent::GAME_CENTER_SCORE,
                             VennicEvent::KEYBOARD_SHOW};
    for (int i = 0; i < 3; ++i) {
        auto l = engine->nativeListeners->at(i).as<NativeListener>();
        ASSERT_TRUE(l);
        EXPECT_EQ(l->metaType, kinds[i]);
        EXPECT_EQ(l->type, types[i]);
        // The listener holds the very function object that was passed in, compared by pointer.
        EXPECT_EQ(l->fn, f);
    }
}

// Timed tasks through the engine's step, with the engine's own walk of its task list.
class TaskSteps : public enginetest::EngineHarness {
protected:
    void SetUp() override {
        open();
        withoutTransitions();
        withoutStartScripts();
    }
    // Runs steps 1 to n; the numbers of the steps in which the task ran.
    std::vector<int> stepsRun(const std::shared_ptr<TimedTask>& task, int& calls, int n) {
        // A step counts as a run when calls changed during it, so two runs in one step are listed
        // once; the task stays registered on return and the caller must remove it.
        std::vector<int> ran;
        engine->addTask(task);
        // Steps are numbered from 1, so step s ends after s times STEP_SIZE.
        for (int step = 1; step <= n; ++step) {
            int before = calls;
            engine->update(Engine::STEP_SIZE);
            if (calls != before) ran.push_back(step);
        }
        return ran;
    }
};

TEST_F(TaskSteps, IntervalsAgainstTenMillisecondSteps) {
    struct Case {
        int interval;
        bool repeats;
        std::vector<int> expected;
    };
    // The expected lists fit a task that adds each step's 10 ms and carries any surplus past its
    // interval. For 25, step 3 reaches 30 and runs with 5 left, step 5 reaches 25, step 8 reaches
    // 30 again and step 10 reaches 25, giving 3, 5, 8, 10 rather than 3, 6, 9. Intervals of 0 and
    // 10 run every step, and 30 runs every third step.
    const std::vector<Case> cases = {
        {25, true, {3, 5, 8, 10}},
        {25, false, {3}},
        {0, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {10, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {30, true, {3, 6, 9}},
    };
    for (const auto& c : cases) {
        int calls = 0;
        auto task =
            std::make_shared<TimedTask>(rt::fn([&](Value) { ++calls; }), c.interval, c.repeats);
        EXPECT_EQ(stepsRun(task, calls, 10), c.expected)
            << c.interval << (c.repeats ? " repeating" : " once");
        // A repeating task is expected to stay in the engine's list exactly once; a one-shot task
        // is expected to be gone after its run.
        EXPECT_EQ(std::count(engine->tasks.begin(), engine->tasks.end(), task), c.repeats ? 1 : 0);
        // Removing the task keeps it from running during the next case's steps.
        engine->removeTask(task);
    }
}

TEST_F(TaskSteps, AnActorsTaskEndsWhenItsActorIsDyingOrGone) {
    int calls = 0;
    auto dying = std::make_shared<com::vennic::models::Actor>();
    auto task = std::make_shared<TimedTask>(rt::fn([&](Value) { ++calls; }), 25, true, dying);
    engine->addTask(task);
    // The first step adds only 10 of the 25 ms, so the task has not run before its actor is marked
    // dying.
    engine->update(Engine::STEP_SIZE);
    dying->dying = true;  // not dead yet: dying is enough
    // In this step the task finds its actor dying. It is expected to end without calling its
    // function and to leave the engine's task list.
    engine->update(Engine::STEP_SIZE);
    EXPECT_TRUE(task->done);
    EXPECT_TRUE(engine->tasks.empty()) << "removed in the same step";
    engine->update(Engine::STEP_SIZE);
    EXPECT_EQ(calls, 0);

    // Handed an actor through a link that does not own it (an actor script's `actor`), the task
    // still keeps the actor for its checks.
    auto owner = std::make_shared<com::vennic::models::Actor>();
    // The aliasing shared_ptr constructor with an empty owner points at the actor but shares no
    // ownership of it.
    auto task2 = std::make_shared<TimedTask>(
        rt::fn([&](Value) { ++calls; }), 10, true,
        std::shared_ptr<com::vennic::models::Actor>(std::shared_ptr<com::vennic::models::Actor>(),
                                                    owner.get()));
    std::weak_ptr<com::vennic::models::Actor> weak = owner;
    owner->dead = true;
    owner.reset();
    // Only task2 could still reach the actor here, so the unexpired weak pointer shows the task
    // took a reference of its own.
    EXPECT_FALSE(weak.expired());
    // An update of 10 meets the interval of 10, yet the actor is dead, so the task ends without a
    // call.
    task2->update(10);
    EXPECT_TRUE(task2->done);
    EXPECT_EQ(calls, 0);
}

}  // namespace behaviortest
