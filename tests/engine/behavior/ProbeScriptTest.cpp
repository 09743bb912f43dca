// An actor behaviour from the fixture data, end to end on the headless engine: the probe type of
// the fixture's scene 2 carries `scripts.Design_90_90_Probe` with one value of each kind; its
// script logs what reaches it.

#include <gtest/gtest.h>

#include "behavior/ActorScript.h"
#include "behavior/Behavior.h"
#include "behavior/BehaviorManager.h"
#include "behavior/TimedTask.h"
#include "engine/core/EngineHarness.h"
#include "graphics/G.h"
#include "models/Actor.h"
#include "models/Sound.h"
#include "models/actor/ActorType.h"

namespace scripts {

using com::vennic::behavior::ActorScript;
using com::vennic::models::ActorRef;

// What the probes logged, in order.
std::vector<std::string> probeLog;

// The constructor maps the display names Hex and Tint to their field names through nameMap. The
// fields are registered by name below so that values from the behaviour's data can be set on them.
class Design_90_90_Probe : public ActorScript {
    RT_CLASS(Design_90_90_Probe)
public:
    Design_90_90_Probe(int32_t p, const ActorRef& a, const rt::Value& e) : ActorScript(p, a, e) {
        nameMap->set("Hex", rt::Value("_Hex"));
        nameMap->set("Tint", rt::Value("_Tint"));
    }
    int32_t _Hex = 0;
    int32_t _Tint = 0;
    bool _Flag = false;
    std::shared_ptr<com::vennic::models::Sound> _Clip;
    rt::ListRef _Items;
    ActorRef _Me;

    // Registers one listener of each kind the test logs. The timed task has an interval of 10 and
    // is given actor, so it is expected to run once per 10 ms engine step while that actor lives.
    void init() override {
        probeLog.push_back("init");
        addWhenCreatedListener(actor, fn([](rt::ListRef) { probeLog.push_back("created"); }));
        Script::engine->addTask(std::make_shared<com::vennic::behavior::TimedTask>(
            fn([](rt::Value) { probeLog.push_back("task"); }), 10, true, actor));
        addKeyStateListener(
            "space", fn([](bool pressed, bool released, rt::ListRef) {
                probeLog.push_back("key " + rt::toText(pressed) + " " + rt::toText(released));
            }));
        addWhenUpdatedListener(nullptr, fn([](double elapsed, rt::ListRef) {
                                   probeLog.push_back("update " + rt::floatText(elapsed));
                               }));
        addWhenDrawingListener(nullptr, fn([](rt::Value g, double x, double y, rt::ListRef) {
                                   bool isG = g.as<com::vennic::graphics::G>() != nullptr;
                                   probeLog.push_back(std::string("drawing ") + (isG ? "g" : "?") +
                                                      " " + rt::floatText(x) + " " +
                                                      rt::floatText(y));
                               }));
    }
};

// Registers the three-argument constructor and every field by name; the test expects the engine to
// build this script from its class name and fill these fields from the data.
RT_DEFINE_CLASS(Design_90_90_Probe, "scripts.Design_90_90_Probe", ActorScript) {
    c.ctor<int32_t, ActorRef, rt::Value>();
    c.field("_Hex", &Design_90_90_Probe::_Hex);
    c.field("_Tint", &Design_90_90_Probe::_Tint);
    c.field("_Flag", &Design_90_90_Probe::_Flag);
    c.field("_Clip", &Design_90_90_Probe::_Clip);
    c.field("_Items", &Design_90_90_Probe::_Items);
    c.field("_Me", &Design_90_90_Probe::_Me);
}

}  // namespace scripts

namespace behaviortest {

using com::vennic::Data;
using com::vennic::models::Actor;
using com::vennic::models::actor::ActorType;
using scripts::probeLog;

class ProbeScript : public enginetest::EngineHarness {
protected:
    static constexpr int32_t kProbeType = 12, kProbeScene = 2, kOtherScene = 1;

    void SetUp() override {
        // Registering before open makes the class known when the data naming it is loaded.
        // probeLog is cleared first so that entries from an earlier test cannot leak in.
        rt::registerClasses<scripts::Design_90_90_Probe>();
        probeLog.clear();
        open(std::filesystem::path(CLATTER_SOURCE_DIR) / "tests/fixtures/data");
    }
    void TearDown() override {
        close();
        probeLog.clear();
    }

    // Frames of 10 ms until the scene is entered and no transition runs.
    void switchTo(int32_t sceneID) {
        // Up to 500 frames of 10 ms let a running transition finish first. The loops are bounded
        // so a stuck transition cannot hang the test, and the asserts after them report it.
        for (int i = 0; i < 500 && engine->isTransitioning(); ++i)
            frame(10);  // a switch waits for none
        engine->switchScene(sceneID);
        // The scene counts as entered only when no transition or leave is pending and
        // engine->scene carries the wanted ID.
        for (int i = 0; i < 500 && (engine->isTransitioning() || engine->leave || !engine->scene ||
                                    engine->scene->ID != sceneID);
             ++i)
            frame(10);
        ASSERT_EQ(engine->scene->ID, sceneID);
        ASSERT_FALSE(engine->isTransitioning());
    }
};

TEST_F(ProbeScript, AnActorBehaviourFromTheDataRunsAndStopsWithItsScene) {
    auto type = std::dynamic_pointer_cast<ActorType>(Data::get()->resource(kProbeType));
    ASSERT_TRUE(type);
    switchTo(kProbeScene);
    // The scene places the probe; an engine that does not yet place scene actors gets it made
    // through the creation API instead, which starts it the same way.
    auto placed = engine->getActorsOfType(type);
    std::shared_ptr<Actor> actor =
        placed->empty() ? engine->createActorOfType(type, 40, 40, engine->getTopLayer())
                        : placed->front();
    ASSERT_TRUE(actor);
    // init is expected to run before the created listener it registers, so the log starts with
    // init and then created.
    ASSERT_GE(probeLog.size(), 2u);
    EXPECT_EQ(probeLog[0], "init");
    EXPECT_EQ(probeLog[1], "created");

    ASSERT_TRUE(actor->behaviors && actor->behaviors->hasBehavior("Probe"));
    auto behavior = actor->behaviors->cache->get("Probe");
    auto probe = std::dynamic_pointer_cast<scripts::Design_90_90_Probe>(behavior->script);
    ASSERT_TRUE(probe);
    // Each field is expected to hold its value from the fixture data; _Clip is compared by
    // pointer, so it must be the resource object Data holds.
    EXPECT_EQ(probe->_Hex, 31);
    EXPECT_EQ(probe->_Tint, -65536);
    EXPECT_TRUE(probe->_Flag);
    ASSERT_TRUE(probe->_Clip);
    EXPECT_EQ(probe->_Clip, Data::get()->resource(5));
    ASSERT_TRUE(probe->_Items);
    EXPECT_EQ(probe->_Items->size(), 0);
    // _Items is expected to be an empty list made for this script, distinct from the list that the
    // behaviour's attribute holds.
    EXPECT_NE(probe->_Items, behavior->attribute("4")->getRealValue().as<rt::List>())
        << "a new list";
    EXPECT_EQ(probe->_Me.get(), actor.get());
    EXPECT_EQ(probe->actor.get(), actor.get());
    // getValue reads by the display name Hex, which nameMap turns into _Hex.
    EXPECT_EQ(rt::toText(actor->getValue("Probe", "Hex")), "31") << "read through its display name";

    // Space goes down between frames; two steps and a drawing, then one more step and drawing.
    probeLog.clear();
    // Zeroing acc drops time left over from earlier frames, so frame(25) makes exactly two 10 ms
    // steps with 5 ms left over.
    engine->acc = 0;
    key(true, 32);
    frame(25);
    // Within a step the task runs before the key listener, and the key listener before the update
    // listener. The key is reported only in the first step after it went down. Drawing runs once
    // per frame, after the frame's steps.
    const std::vector<std::string> firstFrame = {"task", "key true false", "update 10",
                                                 "task", "update 10",      "drawing g 0 0"};
    EXPECT_EQ(probeLog, firstFrame);
    probeLog.clear();
    // The 5 ms carried over plus these 10 make one step and leave 5 ms again.
    frame(10);
    EXPECT_EQ(probeLog, (std::vector<std::string>{"task", "update 10", "drawing g 0 0"}));
    key(false, 32);

    // The test drops its own references so that the weak pointers can stay alive only through the
    // engine.
    std::weak_ptr<Actor> gone = actor;
    std::weak_ptr<scripts::Design_90_90_Probe> goneScript = probe;
    actor.reset();
    probe.reset();
    behavior.reset();
    placed.reset();
    switchTo(kOtherScene);
    probeLog.clear();
    key(true, 32);
    // Frames of 30 ms with the key pressed and then released would log from each probe listener if
    // any were still registered.
    frame(30);
    key(false, 32);
    frame(30);
    EXPECT_TRUE(probeLog.empty()) << "nothing of the probe runs in the next scene";
    EXPECT_TRUE(goneScript.expired()) << "the script went with its scene";
    EXPECT_TRUE(gone.expired()) << "and so did its actor";
}

}  // namespace behaviortest
