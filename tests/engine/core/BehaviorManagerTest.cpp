/*
 * Tests BehaviorManager's routing of messages and attributes to behaviours by name, its running of
 * each script's init on first enable, and its state after destroy, along with TimedTask's
 * countdown. FakeScript is registered with the runtime, so the manager reaches its fields and
 * methods by name, and it logs each call it receives. FakeBehavior installs a FakeScript as its
 * script and records every initScript call. The TaskClock fixture clears the static Engine::paused
 * before and after each task test, so a paused game cannot carry over into the next case.
 */
#include <gtest/gtest.h>

#include "behavior/BehaviorManager.h"
#include "behavior/TimedTask.h"
#include "engine/Engine.h"
#include "models/Actor.h"
#include "rt/Trace.h"

using com::vennic::Engine;
using com::vennic::behavior::Behavior;
using com::vennic::behavior::BehaviorManager;
using com::vennic::behavior::TimedTask;
using rt::Value;

namespace {

// A script with one attribute field and the members the manager calls by name.
class FakeScript : public rt::Object {
    RT_CLASS(FakeScript)
public:
    // A registered field, so setAttribute and getAttribute reach it by the name "speed".
    int32_t speed = 0;
    bool scriptInit = false;
    int inits = 0;
    std::vector<std::string> log;
    int32_t answer = 0;
    // Makes init throw, so the failed-init path can be driven without any other change to the
    // script.
    bool failInit = false;

    void init() {
        ++inits;
        if (failInit) throw rt::TextError("init failed");
    }
    // Logs before it can throw, so the log shows a call even for a negative value that ends in a
    // TextError.
    int32_t ping(int32_t v) {
        log.push_back("ping " + std::to_string(v));
        if (v < 0) throw rt::TextError("bad ping");
        return answer;
    }
    // Receives the names of messages the script has no method for ("forward nothing") and of calls
    // that threw ("forward ping").
    void forwardMessage(std::string msg) { log.push_back("forward " + msg); }
    void propertyChanged(std::string name, Value v) { log.push_back("changed " + name); }
};
// Only registered members are visible by name; `answer`, `log`, `inits` and `failInit` are reached
// from C++ only.
RT_DEFINE_CLASS(FakeScript, "test.FakeScript", rt::Object) {
    c.field("speed", &FakeScript::speed);
    c.field("scriptInit", &FakeScript::scriptInit);
    c.method("init", &FakeScript::init);
    c.method("ping", &FakeScript::ping);
    c.method("forwardMessage", &FakeScript::forwardMessage);
    c.method("propertyChanged", &FakeScript::propertyChanged);
}

// A behaviour whose script is a FakeScript, started the way a behaviour starts its script.
class FakeBehavior : public Behavior {
public:
    FakeBehavior(const std::string& name, bool enabled)
        : Behavior({}, nullptr, 0, name, "test.FakeScript", enabled, false, nullptr, "scene",
                   false) {
        // Points the base behaviour's script at the fake, so everything the manager calls lands on
        // this FakeScript.
        script = fake;
    }
    std::shared_ptr<FakeScript> fake = std::make_shared<FakeScript>();
    std::vector<bool> initScriptCalls;
    // Records the skipInit flag on every call and runs init only when it is false, as a real
    // behaviour would.
    void initScript(bool skipInit) override {
        initScriptCalls.push_back(skipInit);
        if (!skipInit) {
            fake->init();
            fake->scriptInit = true;
        }
    }
};

// `answer` is the value this behaviour's ping returns, which tells the tests which behaviour
// answered.
std::shared_ptr<FakeBehavior> behavior(const std::string& name, bool enabled = true,
                                       int32_t answer = 0) {
    auto b = std::make_shared<FakeBehavior>(name, enabled);
    b->fake->answer = answer;
    return b;
}

rt::ListRef args(int32_t v) {
    return rt::List::make({Value(v)});
}

}  // namespace

// call sends the message to each enabled behaviour and returns the last result, which is B's 2.
// call2 reaches one behaviour by name and gives null for a disabled or unknown one; an unknown
// message goes to forwardMessage instead.
TEST(BehaviorManager, MessagesReachEnabledBehavioursByName) {
    BehaviorManager m;
    auto a = behavior("A", true, 1), b = behavior("B", true, 2), off = behavior("C", false, 3);
    m.add(a);
    m.add(b);
    m.add(off);
    EXPECT_EQ(m.call("ping", args(5)).asInt(), 2) << "the last behaviour that ran answers";
    EXPECT_TRUE(off->fake->log.empty()) << "disabled behaviours get no message";
    EXPECT_EQ(m.call2("A", "ping", args(6)).asInt(), 1);
    EXPECT_TRUE(m.call2("C", "ping", args(6)).isNull());
    EXPECT_TRUE(m.call2("nobody", "ping", args(6)).isNull());
    EXPECT_TRUE(m.call("nothing", args(1)).isNull());
    EXPECT_EQ(a->fake->log, (std::vector<std::string>{"ping 5", "ping 6", "forward nothing"}));
    // A text message thrown by the method is swallowed and forwarded, silently; the round goes on.
    rt::TraceCapture trace;
    // Both enabled behaviours throw on -1. The error is neither traced nor passed on: call returns
    // null, and B, which runs after A, still receives the forward.
    EXPECT_EQ(m.call("ping", args(-1)).isNull(), true);
    EXPECT_EQ(b->fake->log.back(), "forward ping");
    EXPECT_TRUE(trace.lines().empty());
}

// call2 and disableBehavior act on the second behaviour registered as "Same" only, while call
// still reaches both.
TEST(BehaviorManager, TheLastBehaviourAddedUnderANameWins) {
    BehaviorManager m;
    auto first = behavior("Same", true, 1), second = behavior("Same", true, 2);
    m.add(first);
    m.add(second);
    EXPECT_EQ(m.call2("Same", "ping", args(0)).asInt(), 2);
    m.call("ping", args(0));
    EXPECT_EQ(first->fake->log.size(), 1u) << "call reaches both";
    m.disableBehavior("Same");
    EXPECT_TRUE(first->enabled);
    EXPECT_FALSE(second->enabled);
}

// setAttribute writes the script field and then reports it through propertyChanged. For an unknown
// behaviour name, getAttribute returns null and both get and set trace a warning, which makes the
// two lines.
TEST(BehaviorManager, AttributesAreScriptFieldsByName) {
    rt::TraceCapture trace;
    BehaviorManager m;
    auto a = behavior("A");
    m.add(a);
    m.setAttribute("A", "speed", Value(7));
    EXPECT_EQ(a->fake->speed, 7);
    EXPECT_EQ(a->fake->log.back(), "changed speed");
    EXPECT_EQ(m.getAttribute("A", "speed").asInt(), 7);
    EXPECT_TRUE(m.getAttribute("Nope", "speed").isNull());
    m.setAttribute("Nope", "speed", Value(1));
    ASSERT_EQ(trace.lines().size(), 2u);
    EXPECT_EQ(trace.lines()[0].message, "Warning: Behavior does not exist - Nope");
    EXPECT_EQ(trace.lines()[0].unit, "BehaviorManager");
}

// initScripts runs init on enabled behaviours only and starts disabled ones with skipInit true.
// The first enable runs init; a later enable after a disable does not run it again.
TEST(BehaviorManager, InitRunsOnceAtStartOrFirstEnable) {
    BehaviorManager m;
    auto on = behavior("On"), off = behavior("Off", false);
    m.add(on);
    m.add(off);
    m.initScripts();
    EXPECT_EQ(on->initScriptCalls, std::vector<bool>{false});
    EXPECT_EQ(off->initScriptCalls, std::vector<bool>{true});
    EXPECT_EQ(off->fake->inits, 0);
    m.enableBehavior("Off");
    m.disableBehavior("Off");
    m.enableBehavior("Off");
    EXPECT_EQ(off->fake->inits, 1);
    EXPECT_TRUE(m.isBehaviorEnabled("Off"));
}

// The init error is traced under the behaviour's name and the behaviour is enabled anyway; because
// init never succeeded, the next enable tries it again, making inits 2.
TEST(BehaviorManager, AFailedInitIsTracedAndEnabledAnyway) {
    rt::TraceCapture trace;
    BehaviorManager m;
    auto b = behavior("Bad", false);
    b->fake->failInit = true;
    m.add(b);
    m.enableBehavior("Bad");
    EXPECT_TRUE(b->enabled);
    EXPECT_TRUE(trace.contains("Error in when created for behavior: Bad"));
    EXPECT_TRUE(trace.contains("init failed"));
    b->fake->failInit = false;
    m.enableBehavior("Bad");
    EXPECT_EQ(b->fake->inits, 2) << "a failed init runs again at the next enable";
}

// After destroy the manager forgets every behaviour, so lookups are false and calls return null.
TEST(BehaviorManager, ADestroyedManagerAnswersNothing) {
    BehaviorManager m;
    m.add(behavior("A", true, 1));
    m.destroy();
    EXPECT_FALSE(m.hasBehavior("A"));
    EXPECT_FALSE(m.isBehaviorEnabled("A"));
    EXPECT_TRUE(m.call("ping", args(1)).isNull());
    EXPECT_TRUE(m.call2("A", "ping", args(1)).isNull());
}

namespace {
// Engine::paused is static and read by TimedTask::update, so it is reset on both sides of each
// case.
class TaskClock : public ::testing::Test {
protected:
    void SetUp() override { Engine::paused = false; }
    void TearDown() override { Engine::paused = false; }
};
}  // namespace

// The task fires once its remaining time drops below 1: 10 − 9 leaves 1, which does not fire, and
// a further 1 leaves 0, which does. A task that does not repeat is then done.
TEST_F(TaskClock, ATaskFiresWhenItsTimerFallsBelowOne) {
    int calls = 0;
    std::shared_ptr<TimedTask> seen;
    auto task = std::make_shared<TimedTask>(rt::fn([&](std::shared_ptr<TimedTask> t) {
                                                ++calls;
                                                seen = t;
                                            }),
                                            10, false);
    task->update(9);
    EXPECT_EQ(calls, 0) << "1 ms left";
    task->update(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, task) << "the task is handed to its own function";
    EXPECT_TRUE(task->done);
    seen.reset();
}

// A remaining time of 0 counts as below 1, which is why the second firing comes at 50 ms: 25 − 30
// = −5, then +25 = 20, then 20 − 20 = 0.
TEST_F(TaskClock, ARepeatingTaskRewindsByItsInterval) {
    int calls = 0;
    auto task = std::make_shared<TimedTask>(rt::fn([&](Value) { ++calls; }), 25, true);
    for (int i = 0; i < 10; ++i) task->update(10);
    EXPECT_EQ(calls, 4) << "fires at 30, 50, 80, 100 ms: timer 25 -> -5+25 ...";
    EXPECT_FALSE(task->done);
}

// While the game is paused, a task with no actor does not count down at all; its remaining time
// stays at 10.
TEST_F(TaskClock, ATaskWithoutActorWaitsWhileTheGameIsPaused) {
    int calls = 0;
    auto task = std::make_shared<TimedTask>(rt::fn([&](Value) { ++calls; }), 10, false);
    Engine::paused = true;
    task->update(10);
    EXPECT_EQ(task->timer, 10);
    Engine::paused = false;
    task->update(10);
    EXPECT_EQ(calls, 1);
}

// An actor's task ignores the game's pause but stops for its own actor's pause. An actor that is
// recycled or dead ends the task without calling it.
TEST_F(TaskClock, AnActorsTaskFollowsItsActor) {
    int calls = 0;
    auto owner = std::make_shared<com::vennic::models::Actor>();
    auto task = std::make_shared<TimedTask>(rt::fn([&](Value) { ++calls; }), 10, true, owner);
    Engine::paused = true;
    task->update(10);
    EXPECT_EQ(calls, 1) << "the game's pause does not hold an actor's task";
    owner->paused = true;
    task->update(10);
    EXPECT_EQ(calls, 1) << "its actor's pause does";
    owner->recycled = true;
    task->update(10);
    EXPECT_TRUE(task->done);
    EXPECT_EQ(calls, 1);

    auto dying = std::make_shared<com::vennic::models::Actor>();
    dying->dead = true;
    auto ended = std::make_shared<TimedTask>(rt::fn([&](Value) { ++calls; }), 10, false, dying);
    ended->update(10);
    EXPECT_TRUE(ended->done) << "a dead actor's task ends without running";
    EXPECT_EQ(calls, 1);
}
