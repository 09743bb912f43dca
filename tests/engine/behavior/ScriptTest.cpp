// The script base: where each registration lands, the refusals of a null actor or region, keyed
// lists made on first use, the records kept with an actor script's own actor, property-change
// listeners, and functions that outlive their script.

#include <gtest/gtest.h>

#include "behavior/ActorScript.h"
#include "behavior/Behavior.h"
#include "behavior/BehaviorManager.h"
#include "behavior/SceneScript.h"
#include "behavior/TimedTask.h"
#include "engine/core/EngineHarness.h"
#include "models/Actor.h"
#include "models/Region.h"

namespace behaviortest {

using com::vennic::Engine;
using com::vennic::behavior::ActorScript;
using com::vennic::behavior::Behavior;
using com::vennic::behavior::SceneScript;
using com::vennic::behavior::Script;
using com::vennic::behavior::TimedTask;
using com::vennic::models::Actor;
using com::vennic::models::ActorRef;
using com::vennic::models::Region;
using rt::FunctionRef;
using rt::ListRef;
using rt::Value;

// A scene script with a field the number tween can drive.
class FadingScript : public SceneScript {
    RT_CLASS(FadingScript)
public:
    // The number tween drives this field; the registration below makes it reachable by name.
    double alpha = 0;
};
RT_DEFINE_CLASS(FadingScript, "test.FadingScript", SceneScript) {
    c.field("alpha", &FadingScript::alpha);
}

class ScriptTest : public enginetest::EngineHarness {
protected:
    // A template behaviour (nothing resolved) that only lends its class name to the traces.
    std::shared_ptr<Behavior> events = std::make_shared<Behavior>(
        Value(), nullptr, 0, "Events", "scripts.SceneEvents_0", true, true, nullptr, "scene", true);

    // The script keeps only a raw pointer to the fixture's events behaviour, so it must not
    // outlive the fixture. Error traces name that behaviour's class, scripts.SceneEvents_0.
    std::shared_ptr<SceneScript> sceneScript() {
        auto s = std::make_shared<SceneScript>();
        s->wrapper = events.get();
        return s;
    }

    // Each call makes a new actor that belongs to no scene.
    static ActorRef actor() { return std::make_shared<Actor>(); }

    // A function that counts its calls.
    static FunctionRef counter(int& calls) {
        // The lambda captures calls by reference, so that int must outlive every call of the
        // function.
        return rt::fn([&calls](Value, Value, Value, Value, Value) { ++calls; });
    }

    static bool holds(const ListRef& list, const FunctionRef& f) {
        // A null list counts as not holding the function.
        return list && list->contains(Value(f));
    }
};

TEST_F(ScriptTest, RegistrationsThatNeedAnActorOrRegionRefuseNone) {
    struct Case {
        const char* member;
        std::function<void(Script&, const FunctionRef&)> call;
        const char* what;
    };
    // Each member that needs an actor or region is called with null. The test expects exactly one
    // trace line under unit Script, naming the behaviour's class and what was null, and no
    // registration.
    const std::vector<Case> cases = {
        {"created", [](Script& s, const FunctionRef& f) { s.addWhenCreatedListener(nullptr, f); },
         "actor"},
        {"killed", [](Script& s, const FunctionRef& f) { s.addWhenKilledListener(nullptr, f); },
         "actor"},
        {"position",
         [](Script& s, const FunctionRef& f) { s.addActorPositionListener(nullptr, f); }, "actor"},
        {"mouse over",
         [](Script& s, const FunctionRef& f) { s.addMouseOverActorListener(nullptr, f); }, "actor"},
        {"collision", [](Script& s, const FunctionRef& f) { s.addCollisionListener(nullptr, f); },
         "actor"},
        {"enters",
         [](Script& s, const FunctionRef& f) { s.addActorEntersRegionListener(nullptr, f); },
         "region"},
        {"exits",
         [](Script& s, const FunctionRef& f) { s.addActorExitsRegionListener(nullptr, f); },
         "region"},
    };
    auto script = sceneScript();
    for (const auto& c : cases) {
        rt::TraceCapture trace;
        auto f = rt::fn([] {});
        c.call(*script, f);
        ASSERT_EQ(trace.lines().size(), 1u) << c.member;
        EXPECT_EQ(trace.lines()[0].unit, "Script") << c.member;
        EXPECT_EQ(
            trace.lines()[0].message,
            std::string("Error in scripts.SceneEvents_0: Cannot add listener function to null ") +
                c.what + ".")
            << c.member;
        // hasOwner staying false shows that no list took the function.
        EXPECT_FALSE(f->hasOwner()) << c.member << ": nothing was registered";
    }

    // The stand-in script of a missing class has no behaviour: it names its own class.
    rt::TraceCapture trace;
    // A SceneScript without a wrapper puts its own class name into the message in place of a
    // behaviour's.
    SceneScript orphan;
    orphan.addWhenKilledListener(nullptr, rt::fn([] {}));
    ASSERT_EQ(trace.lines().size(), 1u);
    EXPECT_EQ(
        trace.lines()[0].message,
        "Error in com.vennic.behavior.SceneScript: Cannot add listener function to null actor.");
}

TEST_F(ScriptTest, UpdateAndDrawingFallBackToTheOwnActorThenTheScene) {
    auto own = actor(), other = actor();
    auto actorScript = std::make_shared<ActorScript>(own);
    auto scene = sceneScript();
    rt::TraceCapture trace;
    struct Case {
        const char* name;
        std::shared_ptr<Script> script;
        ActorRef given;
        ListRef Actor::*actorList;
        ListRef Engine::*engineList;
        ActorRef expectedOwner;  // null: the engine's list
        bool drawing;
    };
    // With a given actor the listener goes to that actor's list. With none, an actor script falls
    // back to its own actor and a scene script to the engine's list. Member pointers into Actor
    // and Engine let one loop check update and drawing lists alike.
    const std::vector<Case> cases = {
        {"scene, no actor", scene, nullptr, &Actor::whenUpdatedListeners,
         &Engine::whenUpdatedListeners, nullptr, false},
        {"actor, no actor", actorScript, nullptr, &Actor::whenUpdatedListeners,
         &Engine::whenUpdatedListeners, own, false},
        {"scene, other", scene, other, &Actor::whenUpdatedListeners, &Engine::whenUpdatedListeners,
         other, false},
        {"scene, no actor", scene, nullptr, &Actor::whenDrawingListeners,
         &Engine::whenDrawingListeners, nullptr, true},
        {"actor, no actor", actorScript, nullptr, &Actor::whenDrawingListeners,
         &Engine::whenDrawingListeners, own, true},
        {"actor, other", actorScript, other, &Actor::whenDrawingListeners,
         &Engine::whenDrawingListeners, other, true},
    };
    for (const auto& c : cases) {
        auto f = rt::fn([] {});
        if (c.drawing)
            c.script->addWhenDrawingListener(c.given, f);
        else
            c.script->addWhenUpdatedListener(c.given, f);
        // The expected list is reached through the member pointer, on the owning actor or else on
        // the engine.
        ListRef expected =
            c.expectedOwner ? (*c.expectedOwner).*c.actorList : (*engine).*c.engineList;
        EXPECT_TRUE(holds(expected, f)) << c.name << (c.drawing ? " (drawing)" : " (update)");
        // The function must appear in no other actor's list, and, when an actor owns it, not in
        // the engine's list either, so each registration lands in exactly one place.
        for (const ActorRef& a : {own, other})
            if (a != c.expectedOwner) {
                EXPECT_FALSE(holds((*a).*c.actorList, f)) << c.name;
            }
        if (c.expectedOwner) {
            EXPECT_FALSE(holds((*engine).*c.engineList, f)) << c.name;
        }
    }
    EXPECT_TRUE(trace.lines().empty()) << "a missing actor is no error here";
}

TEST_F(ScriptTest, KeyedListsAreMadeOnFirstUseAndShared) {
    auto script = sceneScript();
    std::vector<int> order;
    auto first = rt::fn([&](bool, bool, ListRef) { order.push_back(1); });
    auto second = rt::fn([&](bool, bool, ListRef) { order.push_back(2); });
    // Both functions go into the single list made for "jump" on first use, and registering sets
    // hasKeyPressedListeners.
    script->addKeyStateListener("jump", first);
    script->addKeyStateListener("jump", second);
    EXPECT_TRUE(engine->hasKeyPressedListeners);
    ListRef keys = engine->whenKeyPressedListeners->get("jump").as<rt::List>();
    ASSERT_TRUE(keys);
    EXPECT_EQ(keys->size(), 2);
    // callListeners runs the functions in the order they were added.
    rt::callListeners(keys, true, false);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));

    auto hit = rt::fn([] {});
    // The second key 1000002.7 is stored as the integer 1000002. The listener sits under
    // [3][1000002], and the second key also gets a map of its own, which stays empty.
    script->addSceneCollisionListener(Value(3), Value(1000002.7), hit);
    auto under3 = engine->collisionListeners->get(3).as<rt::IntMap>();
    auto under1000002 = engine->collisionListeners->get(1000002).as<rt::IntMap>();
    ASSERT_TRUE(under3);
    ASSERT_TRUE(under1000002) << "both keys get a map";
    EXPECT_TRUE(holds(under3->get(1000002).as<rt::List>(), hit));
    EXPECT_EQ(under1000002->size(), 0);

    auto type = std::make_shared<rt::List>();  // any object serves as a key by identity
    auto made1 = rt::fn([] {}), made2 = rt::fn([] {});
    script->addWhenTypeGroupCreatedListener(Value(type), made1);
    script->addWhenTypeGroupCreatedListener(Value(type), made2);
    // Looking up with the same object finds one list holding both functions.
    ListRef created = engine->whenTypeGroupCreatedListeners->get(Value(type)).as<rt::List>();
    ASSERT_TRUE(created);
    EXPECT_EQ(created->size(), 2);

    auto moved = rt::fn([] {});
    // The key 7.9 is stored as 7, the fractional part dropped.
    script->addActorTypeGroupPositionListener(Value(7.9), moved);
    EXPECT_TRUE(holds(engine->typeGroupPositionListeners->get(7).as<rt::List>(), moved));
}

TEST_F(ScriptTest, AnActorScriptRecordsEveryRegistrationWithItsOwnActor) {
    auto own = actor(), other = actor();
    auto script = std::make_shared<ActorScript>(own);
    auto killed = rt::fn([] {});
    auto pressed = rt::fn([] {});
    // The records of all these registrations are kept with own, the script's actor, whatever actor
    // each listener is attached to. Meanwhile the counts on other still rise for the position and
    // collision listeners attached to it.
    script->addWhenKilledListener(other, killed);
    script->addMousePressedListener(pressed);
    script->addActorPositionListener(other, rt::fn([] {}));
    script->addCollisionListener(other, rt::fn([] {}));
    script->addSceneCollisionListener(Value(1), Value(2), rt::fn([] {}));
    EXPECT_EQ(other->positionListenerCount, 1);
    EXPECT_EQ(other->collisionListenerCount, 1);
    EXPECT_EQ(own->collisionListenerCount, 1) << "the scene's collisions count on the own actor";

    // Clearing other's listeners leaves killed in place, because the record that can remove it
    // lives with own.
    other->removeAllListeners();
    EXPECT_TRUE(holds(other->whenKilledListeners, killed)) << "the other actor has no record of it";
    // Clearing own's listeners removes everything this script registered, from other's lists and
    // from the engine's mouse list alike.
    own->removeAllListeners();
    EXPECT_FALSE(holds(other->whenKilledListeners, killed));
    EXPECT_FALSE(holds(engine->whenMousePressedListeners, pressed));
}

TEST_F(ScriptTest, AListenerRemovingItselfDoesNotMakeTheNextOneBeSkipped) {
    auto script = sceneScript();
    std::vector<std::string> calls;
    FunctionRef first;
    // first is assigned after the lambda is made; the lambda reads it by reference at call time,
    // so list->remove receives the function itself.
    first = rt::fn([&](Value v, ListRef list) {
        calls.push_back("first " + rt::toText(v));
        list->remove(Value(first));
    });
    auto second = rt::fn([&](Value v, ListRef) { calls.push_back("second " + rt::toText(v)); });
    script->propertyChanged("p", Value(1));  // before any listener: nothing, no failure
    EXPECT_FALSE(script->checkProperties);
    script->addPropertyChangeListener("p", Value(), first);
    script->addPropertyChangeListener("p", Value(), second);
    // first removes itself from the list during this dispatch, and second is still expected to run
    // in the same dispatch, so the removal must not make the loop skip the entry that follows.
    script->propertyChanged("p", Value(5));
    EXPECT_EQ(calls, (std::vector<std::string>{"first 5", "second 5"}));
    calls.clear();
    // The next change reaches only second, since first is gone from the list.
    script->propertyChanged("p", Value(6));
    EXPECT_EQ(calls, (std::vector<std::string>{"second 6"}));
    first.reset();
}

TEST_F(ScriptTest, AListenerOfTwoPropertiesLeavesBothListsAtOnce) {
    auto script = sceneScript();
    int calls = 0;
    FunctionRef pair;
    pair = rt::fn([&](Value, ListRef list) {
        ++calls;
        list->remove(Value(pair));
    });
    auto stays = rt::fn([&](Value, ListRef) {});
    // Passing "b" as the second value makes pair listen to both a and b, recorded as one entry in
    // equalityPairs.
    script->addPropertyChangeListener("a", Value("b"), pair);
    script->addPropertyChangeListener("b", Value(), stays);
    ASSERT_EQ(script->equalityPairs->size(), 1);
    // pair removes itself only from the list it is called from. The test expects that one removal
    // to take it out of b's list and to drop the pair record as well.
    script->propertyChanged("a", Value(true));
    EXPECT_EQ(calls, 1);
    ListRef b = script->propertyChangeListeners->get("b").as<rt::List>();
    ASSERT_TRUE(b);
    EXPECT_FALSE(holds(b, pair));
    EXPECT_TRUE(holds(b, stays));
    EXPECT_EQ(script->equalityPairs->size(), 0);
    // A change of b no longer calls pair.
    script->propertyChanged("b", Value(true));
    EXPECT_EQ(calls, 1);
    pair.reset();
}

TEST_F(ScriptTest, APropertyListenerThatThrowsTextIsTracedAndTheOthersRun) {
    auto script = sceneScript();
    int later = 0;
    // The first listener throws a TextError; its message is expected to be traced under unit
    // Script, and dispatch goes on to the next listener.
    script->addPropertyChangeListener(
        "p", Value(), rt::fn([](Value, ListRef) { throw rt::TextError("bad value"); }));
    script->addPropertyChangeListener("p", Value(), rt::fn([&](Value, ListRef) { ++later; }));
    rt::TraceCapture trace;
    script->propertyChanged("p", Value(1));
    EXPECT_EQ(later, 1);
    ASSERT_EQ(trace.lines().size(), 1u);
    EXPECT_EQ(trace.lines()[0].unit, "Script");
    EXPECT_EQ(trace.lines()[0].message, "bad value");
}

TEST_F(ScriptTest, NamesMapThroughNameMap) {
    auto script = sceneScript();
    script->nameMap->set("Speed Limit", Value("_SpeedLimit"));
    EXPECT_EQ(script->toInternalName("Speed Limit"), "_SpeedLimit");
    // A name that is not in nameMap comes back unchanged.
    EXPECT_EQ(script->toInternalName("speed"), "speed");
    // With no nameMap at all, every name comes back unchanged and nothing fails.
    script->nameMap = nullptr;
    EXPECT_EQ(script->toInternalName("Speed Limit"), "Speed Limit");
}

TEST_F(ScriptTest, FunctionsThatOutliveTheirScriptCallNothing) {
    int calls = 0;
    auto own = actor();
    auto script = std::make_shared<ActorScript>(own);
    // A list of the scene that the actor's death does not clear, and a task without actor.
    auto onUpdate = counter(calls);
    // onUpdate is attached to a fresh actor, not to own, so removing own's records would not clear
    // it.
    script->addWhenUpdatedListener(actor(), onUpdate);
    script->addKeyStateListener("jump", counter(calls));
    // script->fn ties the function to the script. The lambda holds a raw pointer to the script, so
    // the test relies on the lambda never running once the script is freed.
    auto task = std::make_shared<TimedTask>(script->fn([&calls, raw = script.get()](Value) {
        ++calls;
        raw->checkProperties = true;  // touches the script
    }),
                                            10, true);
    engine->addTask(task);
    rt::callListeners(engine->whenKeyPressedListeners->get("jump").as<rt::List>(), true, false);
    task->update(10);
    // The key listener and one task run make the two calls; onUpdate has not been called yet.
    EXPECT_EQ(calls, 2);

    std::weak_ptr<ActorScript> gone = script;
    script.reset();
    // The script is expected to be freed here, so no engine list or task may hold it strongly.
    ASSERT_TRUE(gone.expired());
    rt::callListeners(engine->whenKeyPressedListeners->get("jump").as<rt::List>(), true, false);
    // Calling onUpdate directly bypasses the engine, yet it is still expected to do nothing now
    // that its script is gone.
    onUpdate->call({Value(10.0)});
    task->update(10);
    EXPECT_EQ(calls, 2) << "nothing reaches the freed script";
    EXPECT_TRUE(task->done) << "the task ends with its script";
}

TEST_F(ScriptTest, DisablingItsOwnBehaviour) {
    // A scene behaviour made by the engine's builder, and an actor's.
    auto sceneBehavior = std::make_shared<Behavior>(Value(), nullptr, 0, "Timer", "x", true, false,
                                                    nullptr, "scene", false);
    // Adding the behaviour to the engine's manager lets a scene script that wraps it disable it
    // there by name.
    engine->behaviors->add(sceneBehavior);
    auto scene = std::make_shared<SceneScript>();
    scene->wrapper = sceneBehavior.get();
    scene->disableThisBehavior();
    EXPECT_FALSE(engine->behaviors->isBehaviorEnabled("Timer"));

    auto own = actor();
    auto actorBehavior = std::make_shared<Behavior>(Value(), nullptr, 0, "Timer", "x", true, false,
                                                    nullptr, "actor", false);
    own->addBehavior(actorBehavior);
    auto script = std::make_shared<ActorScript>(own);
    script->wrapper = actorBehavior.get();
    // Both behaviours are named Timer. Re-enabling the engine's Timer first lets the check below
    // show that the actor script disables only its own actor's Timer.
    engine->behaviors->enableBehavior("Timer");
    script->disableThisBehavior();
    EXPECT_FALSE(own->isBehaviorEnabled("Timer"));
    EXPECT_TRUE(engine->behaviors->isBehaviorEnabled("Timer"))
        << "the scene's behaviour of that name is left alone";

    SceneScript orphan;
    orphan.disableThisBehavior();  // no behaviour: nothing to disable, no failure
}

TEST_F(ScriptTest, TheNumberTweenDrivesAlphaOnly) {
    auto fading = std::make_shared<FadingScript>();
    // The name passed is not used; alpha is driven from 0 toward 1.0.
    fading->tweenNumber("ignored", 1.0);
    clock += 500;
    kit::Tweener::update();
    EXPECT_NEAR(fading->alpha, 0.5, 1e-9) << "one second by default, linear";
    // Called by name with a target of 0.0 and a null duration, the tween starts from the current
    // 0.5 and takes one second. After 500 ms alpha is halfway down, at 0.25.
    rt::Value args[] = {Value("x"), Value(0.0), Value(), Value()};
    rt::callMethod(*fading, "tweenNumber", args);  // by name: a null duration is the default
    clock += 500;
    kit::Tweener::update();
    EXPECT_NEAR(fading->alpha, 0.25, 1e-9);

    auto plain = sceneScript();
    // A script without an alpha field gets no tween, whatever name it is given.
    plain->tweenNumber("speed", 3.0, 2.0);
    EXPECT_FALSE(kit::Tweener::isTweening(plain)) << "no alpha, no tween";
}

}  // namespace behaviortest
