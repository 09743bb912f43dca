// The game's scene sheets and empty scripts on the shipped game, headless: each scene is entered
// by id as a script switches to it, then stepped 10 ms at a time. What the sheets do is read
// from the actors, from the channels and the mix (the test pulls the mixer itself), from the
// engine's transitions and trace lines, and from what the drawing object was asked to draw.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "behavior/ActorScript.h"
#include "behavior/Behavior.h"
#include "behavior/BehaviorManager.h"
#include "behavior/SceneScript.h"
#include "engine/core/EngineHarness.h"
#include "graphics/G.h"
#include "graphics/transitions/FadeInTransition.h"
#include "graphics/transitions/FadeOutTransition.h"
#include "kit/sound/AudioFormat.h"
#include "kit/sound/Mixer.h"
#include "models/Actor.h"
#include "models/Font.h"
#include "models/Sound.h"
#include "models/SoundChannel.h"
#include "models/actor/ActorType.h"
#include "scripts/SceneEvents.h"

namespace {

using com::vennic::Data;
using com::vennic::behavior::ActorScript;
using com::vennic::behavior::Behavior;
using com::vennic::behavior::BehaviorManager;
using com::vennic::behavior::SceneScript;
using com::vennic::behavior::Script;
using com::vennic::graphics::G;
using com::vennic::graphics::transitions::FadeInTransition;
using com::vennic::graphics::transitions::FadeOutTransition;
using com::vennic::models::Actor;
using com::vennic::models::SoundChannel;
using kit::AudioFormat;
using rt::Value;

constexpr double kDeg5 = 0.08726646259971389;
constexpr double kDeg10 = 0.17453292519942779;
constexpr double kDeg30 = 0.5235987755982834;

// A drawing object that notes every font and text it is asked for ("font 17", "17 x y text",
// with the font in force), then draws as usual.
class RecordingG : public G {
public:
    std::vector<std::string> calls;
    void setFont(const std::shared_ptr<com::vennic::models::Font>& f) override {
        calls.push_back("font " + (f ? std::to_string(f->ID) : std::string("none")));
        G::setFont(f);
    }
    void drawString(const std::string& s, double px, double py) override {
        calls.push_back((font ? std::to_string(font->ID) : std::string("none")) + " " +
                        rt::floatText(px) + " " + rt::floatText(py) + " " + s);
        G::drawString(s, px, py);
    }
};

class SceneSheets : public enginetest::EngineHarness {
protected:
    kit::Mixer& mixer = kit::Mixer::shared();
    std::shared_ptr<RecordingG> drawn;
    rt::TraceCapture traces;
    int steps = 0;      // steps since the scene under test started
    int64_t mixed = 0;  // frames pulled from the mixer
    float peak = 0;     // loudest sample pulled since the last resetPeak

    void SetUp() override {
        mixer.setDeviceEnabled(false);  // the test pulls the mix in step with the clock
        SoundChannel::masterVolume = 1.0;
        open();  // the engine begins with the title
        drawn = std::make_shared<RecordingG>();
        engine->g = drawn;
        engine->acc = 0.5;  // from here each 10 ms frame runs exactly one step
    }

    void TearDown() override {
        for (const auto& c : engine->channels) c->stopSound();
        pump();
        SoundChannel::masterVolume = 1.0;
        close();
        mixer.setDeviceEnabled(true);
    }

    // Mixes up to the clock's time and lets the mixer report the sounds that ended.
    void pump() {
        std::vector<float> buf(AudioFormat::BUFFER_FRAMES * 2);
        const int64_t due = AudioFormat::msToFrames(clock);
        while (mixed < due) {
            int n = static_cast<int>(std::min<int64_t>(AudioFormat::BUFFER_FRAMES, due - mixed));
            mixer.mix(buf.data(), n);
            for (int i = 0; i < 2 * n; ++i) peak = std::max(peak, std::fabs(buf[i]));
            mixed += n;
        }
        mixer.poll();
    }

    // n frames of 10 ms, one step each.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            frame(10);
            pump();
            ++steps;
        }
    }
    void stepTo(int s) { step(s - steps); }

    // Goes to the scene as a script does, without transitions and with every sound stopped at
    // full volume, and stops before the scene's first step.
    void enter(int32_t sceneID) {
        Script::stopAllSounds();
        Script::setVolumeForAllSounds(1.0);
        withoutTransitions();
        engine->switchScene(sceneID);
        engine->acc = 0;
        frame(0);
        ASSERT_TRUE(engine->scene);
        ASSERT_EQ(engine->scene->ID, sceneID);
        ASSERT_FALSE(engine->isTransitioning());
        engine->acc = 0.5;
        steps = 0;
        drawn->calls.clear();
        traces.clear();
    }

    // Ids of the sounds the channels are playing, each as often as it plays.
    std::multiset<int32_t> playing() const {
        std::multiset<int32_t> ids;
        for (const auto& c : engine->channels)
            if (c->currentSound && !c->currentSound->finished() && c->currentClip)
                ids.insert(c->currentClip->ID);
        return ids;
    }

    int switchesTo(int32_t sceneID) const {
        const std::string line = "Switching to scene " + std::to_string(sceneID);
        return static_cast<int>(std::count_if(traces.lines().begin(), traces.lines().end(),
                                              [&](const auto& l) { return l.message == line; }));
    }

    // The fades of the switch under way: duration and colour of each.
    void expectFades(double out, double in, int32_t color) {
        auto leave = std::dynamic_pointer_cast<FadeOutTransition>(engine->leave);
        auto enterFade = std::dynamic_pointer_cast<FadeInTransition>(engine->enter);
        ASSERT_TRUE(leave && enterFade);
        EXPECT_DOUBLE_EQ(leave->duration, out);
        EXPECT_EQ(leave->color, color);
        EXPECT_DOUBLE_EQ(enterFade->duration, in);
        EXPECT_EQ(enterFade->color, color);
    }

    std::shared_ptr<Actor> actor(int32_t id) {
        auto a = Script::getActor(id);
        EXPECT_TRUE(a) << "no actor " << id << " in scene " << engine->scene->ID;
        return a;
    }

    template <class T>
    std::shared_ptr<T> sheet(const std::string& name) {
        auto b = engine->behaviors->cache->get(name);
        return b ? std::dynamic_pointer_cast<T>(b->script) : nullptr;
    }

    static std::vector<std::string> titleText() {
        return {"font 17", "17 300 600 Space = Make Sound     Up/Down = Change sound",
                "17 300 640 Press Space to Start"};
    }
};

TEST_F(SceneSheets, TitleLoopsItsTuneAtHalfVolumeAndDrawsTheInstructionsInFontSeventeen) {
    EXPECT_EQ(SoundChannel::masterVolume, 0.5);
    EXPECT_EQ(playing(), std::multiset<int32_t>{79});
    step();
    EXPECT_GE(mixer.activeVoices(), 1) << "the mixer plays the tune";
    EXPECT_GT(peak, 0.0f);
    EXPECT_EQ(drawn->calls, titleText());
    drawn->calls.clear();
    step();
    EXPECT_EQ(drawn->calls, titleText()) << "every frame";
}

TEST_F(SceneSheets, TitleArtTipsBackForOneSecondOfEveryTwo) {
    struct Case {
        int step;
        double angle;
    };
    // The tip-back is started by the periodic task, inside the engine's walk of its tasks, so it
    // is reached in the same walk and comes a step early: 2990 ms, not 3000.
    const Case cases[] = {{199, 0}, {200, -kDeg10}, {298, -kDeg10}, {299, 0},
                          {399, 0}, {400, -kDeg10}, {499, 0}};
    auto art = actor(1);
    ASSERT_TRUE(art);
    for (const Case& c : cases) {
        stepTo(c.step);
        EXPECT_NEAR(art->getAngle(), c.angle, 1e-12) << "step " << c.step;
    }
}

TEST_F(SceneSheets, DisabledTitleDrawsNothingAndItsTaskDoesNothingButAStartedTipBackStillRuns) {
    auto art = actor(1);
    ASSERT_TRUE(art);
    stepTo(200);
    ASSERT_NEAR(art->getAngle(), -kDeg10, 1e-12);
    Script::disableBehaviorForScene("SceneEvents_4");
    ASSERT_FALSE(Script::isBehaviorEnabledForScene("SceneEvents_4"));
    drawn->calls.clear();
    stepTo(299);
    EXPECT_NEAR(art->getAngle(), 0, 1e-12) << "the follow-up started before does not check";
    stepTo(450);
    EXPECT_NEAR(art->getAngle(), 0, 1e-12) << "the periodic task checks";
    EXPECT_TRUE(drawn->calls.empty());
    key(true, 32);
    step();
    EXPECT_EQ(switchesTo(0), 0);
    EXPECT_EQ(playing(), std::multiset<int32_t>{79});
}

TEST_F(SceneSheets, SpaceOnTheTitleStopsTheTuneAndFadesToTheDrumScene) {
    step(60);  // past the start-of-play fade, during which a switch is ignored
    ASSERT_FALSE(engine->isTransitioning());
    key(true, 32);
    step();
    EXPECT_TRUE(playing().empty());
    EXPECT_EQ(SoundChannel::masterVolume, 1.0);
    EXPECT_EQ(switchesTo(0), 1);
    expectFades(0.01, 0.01, 0);
    key(false, 32);
    step(3);
    ASSERT_TRUE(engine->scene);
    EXPECT_EQ(engine->scene->ID, 0);
}

TEST_F(SceneSheets, InstrumentScenesSetTheirLaneIconsAtStart) {
    struct Case {
        int32_t scene;
        std::vector<std::pair<int32_t, std::string>> animations;
    };
    const Case cases[] = {
        {0, {{8, "1"}, {9, "2"}}},
        {2, {{3, "1"}, {4, "2"}, {7, "1"}, {6, "2"}, {11, "1"}, {12, "2"}}},
        {3, {{6, "1"}, {5, "2"}}},
        {5, {{4, "1"}, {3, "2"}}},
    };
    for (const Case& c : cases) {
        enter(c.scene);
        for (const auto& [id, name] : c.animations)
            if (auto a = actor(id)) {
                EXPECT_EQ(a->getAnimation(), name) << c.scene << "/" << id;
            }
    }
}

TEST_F(SceneSheets, InstrumentArtMovesWhileSpaceIsHeldAndGoesBackOnRelease) {
    struct Case {
        int32_t scene, actor;
        double held;  // angle while Space is held
    };
    for (Case c : {Case{0, 5, -kDeg30}, Case{3, 3, kDeg30}, Case{5, 1, kDeg10}}) {
        enter(c.scene);
        auto art = actor(c.actor);
        ASSERT_TRUE(art);
        step();
        key(true, 32);
        step(5);
        EXPECT_DOUBLE_EQ(art->getAngle(), c.held) << "scene " << c.scene;
        key(false, 32);
        step();
        EXPECT_NEAR(art->getAngle(), 0, 1e-15) << "scene " << c.scene;
    }

    enter(6);
    auto lips = actor(1);
    ASSERT_TRUE(lips);
    const std::string before = lips->getAnimation();
    key(true, 32);
    step();
    EXPECT_EQ(lips->getAnimation(), "1");
    key(false, 32);
    step();
    EXPECT_EQ(lips->getAnimation(), "0");
    EXPECT_EQ(before, "0");
}

TEST_F(SceneSheets, PressAndReleaseInOneStepReachBothListenersInTheirOrder) {
    enter(3);
    auto bell = actor(3);
    ASSERT_TRUE(bell);
    // A probe before and after every Space listener notes the bell's angle.
    std::vector<double> angles;
    auto probe = Value(rt::fn([&] { angles.push_back(bell->getAngle()); }));
    auto list = engine->whenKeyPressedListeners->get("space").as<rt::List>();
    ASSERT_TRUE(list);
    std::vector<Value> woven{probe};
    for (const Value& l : list->items()) {
        woven.push_back(l);
        woven.push_back(probe);
    }
    list->items() = woven;
    key(true, 32);
    key(false, 32);
    step();
    std::vector<double> turns;
    for (size_t i = 1; i < angles.size(); ++i)
        if (angles[i] != angles[i - 1]) turns.push_back(angles[i] - angles[i - 1]);
    ASSERT_EQ(turns.size(), 2u);
    EXPECT_DOUBLE_EQ(turns[0], kDeg30);
    EXPECT_DOUBLE_EQ(turns[1], -kDeg30);
}

TEST_F(SceneSheets, FinalIgnoresSpaceForTwoSecondsThenHandsOverToFinalTwoInAWhiteFade) {
    enter(8);
    auto closing = sheet<scripts::SceneEvents_8>("SceneEvents_8");
    ASSERT_TRUE(closing);
    std::vector<std::string> reported;
    closing->addPropertyChangeListener("_af", Value(),
                                       rt::fn([&](Value v) { reported.push_back(rt::toText(v)); }));
    auto art = actor(1);
    ASSERT_TRUE(art);
    const std::string before = art->getAnimation();
    Script::loopSound(Script::getSound(1));  // something the press must stop

    stepTo(149);
    key(true, 32);
    step();  // 1500 ms
    key(false, 32);
    step();
    EXPECT_EQ(art->getAnimation(), before);
    EXPECT_EQ(playing(), std::multiset<int32_t>{1});
    EXPECT_EQ(switchesTo(9), 0);
    EXPECT_FALSE(closing->_af);

    stepTo(199);
    EXPECT_EQ(rt::toText(Script::getValueForScene("SceneEvents_8", "af")), "false");
    step();
    EXPECT_TRUE(closing->_af);
    EXPECT_EQ(rt::toText(Script::getValueForScene("SceneEvents_8", "af")), "true");
    EXPECT_EQ(reported, std::vector<std::string>{"true"});

    stepTo(209);
    key(true, 32);
    step();  // 2100 ms
    EXPECT_EQ(art->getAnimation(), "1");
    EXPECT_TRUE(playing().empty());
    EXPECT_EQ(SoundChannel::masterVolume, 1.0);
    EXPECT_EQ(switchesTo(9), 0);
    step();
    EXPECT_EQ(SoundChannel::masterVolume, 2.0);
    EXPECT_EQ(playing(), std::multiset<int32_t>{76});
    EXPECT_EQ(switchesTo(9), 1);
    expectFades(0.01, 7.0, 0xFFFFFF);
}

TEST_F(SceneSheets, ExtraSpacesInFinalEachPlayTheSoundButOnlyTheFirstSwitches) {
    enter(8);
    stepTo(200);
    // Each start of sound 76 is noted between the task walk and the Space listeners (a press
    // stops every sound) and at the end of each step.
    std::vector<std::shared_ptr<kit::SoundChannel>> starts;
    auto note = Value(rt::fn([&] {
        for (const auto& c : engine->channels)
            if (c->currentClip && c->currentClip->ID == 76 && c->currentSound &&
                std::find(starts.begin(), starts.end(), c->currentSound) == starts.end())
                starts.push_back(c->currentSound);
    }));
    engine->whenKeyPressedListeners->get("space").as<rt::List>()->insert(0, note);
    engine->whenUpdatedListeners->push(note);
    key(true, 32);
    step();
    // Released and pressed again before a frame of two steps: the first hand-over runs in the
    // first of them, the second press's in the second, while the first switch's fade runs.
    key(false, 32);
    key(true, 32);
    frame(20);
    pump();
    EXPECT_EQ(starts.size(), 2u);
    EXPECT_EQ(playing(), std::multiset<int32_t>{76});
    EXPECT_EQ(switchesTo(9), 1);
    key(false, 32);
    for (int i = 0; i < 10 && engine->scene->ID != 9; ++i) step();
    EXPECT_EQ(engine->scene->ID, 9);
    EXPECT_EQ(switchesTo(9), 1);
}

TEST_F(SceneSheets, FinalTwoShakesSpinsSlidesPlaysItsSoundAndSwitchesToTheCredits) {
    enter(9);
    auto art = actor(2);
    ASSERT_TRUE(art);
    EXPECT_TRUE(engine->isShaking);
    int shakeEnd = 0, moving = 0, sound = 0, switched = 0;
    for (int s = 1; s <= 1100; ++s) {
        step();
        if (s == 1 || s == 2 || s == 360) {
            EXPECT_NEAR(art->getAngle(), s * kDeg5, 1e-9) << "step " << s;
        }
        if (!shakeEnd && !engine->isShaking) shakeEnd = s;
        if (!moving && art->getXVelocity() != 0) {
            moving = s;
            EXPECT_NEAR(art->getXVelocity(), 100, 1e-9);
        }
        if (!sound && playing().count(69)) sound = s;
        if (!switched && switchesTo(10)) {
            switched = s;
            expectFades(0.01, 0.01, 0);
        }
    }
    EXPECT_EQ(shakeEnd, 500);
    EXPECT_EQ(moving, 700);
    // Follow-ups started inside the engine's task walk are reached in the same walk.
    EXPECT_EQ(sound, 799);
    EXPECT_EQ(switched, 1098);
}

TEST_F(SceneSheets, CreditsPlayTheirSoundAndDrawFiveLines) {
    enter(10);
    EXPECT_EQ(playing(), std::multiset<int32_t>{80});
    step();
    const std::vector<std::string> expected = {"font 17",
                                               "17 32 40 THE END",
                                               "17 32 80 Code: Orin Talbeck",
                                               "17 32 120 Art: Wes Maribor and Dario Fenwick",
                                               "17 32 160 Sound Design: Cal Ostrander",
                                               "17 32 200 Concept Art: Tobi Marchetti-Lowe"};
    EXPECT_EQ(drawn->calls, expected);
}

TEST_F(SceneSheets, TheDoubledMasterVolumeOfFinalStaysToTheEndAndTheMixStaysUnderTheCeiling) {
    enter(8);
    stepTo(200);
    key(true, 32);
    step();
    key(false, 32);
    step();
    ASSERT_EQ(SoundChannel::masterVolume, 2.0);
    // On through Final 2 to the credits, listening to the loudest moment after each sound starts.
    struct Heard {
        int32_t sound;
        float peak = -1;
        int since = -1;
    };
    Heard heard[] = {{76}, {69}, {80}};
    for (int i = 0; i < 1400 && !(engine->scene->ID == 10 && heard[2].since >= 0 &&
                                  steps - heard[2].since > 50);
         ++i) {
        step();
        for (Heard& h : heard) {
            if (h.since < 0 && playing().count(h.sound)) {
                h.since = steps;
                peak = 0;
            } else if (h.since >= 0 && steps - h.since == 50) {
                h.peak = peak;
            }
        }
        EXPECT_EQ(SoundChannel::masterVolume, 2.0) << "step " << steps;
    }
    ASSERT_EQ(engine->scene->ID, 10);
    for (const Heard& h : heard) {
        ASSERT_GE(h.since, 0) << h.sound;
        EXPECT_GT(h.peak, 0.05f) << h.sound << " is heard";
        EXPECT_LE(h.peak, kit::Mixer::CEILING) << h.sound;
    }
}

TEST_F(SceneSheets, AnActorTheSceneLacksIsTracedAndTheRestOfTheSheetGoesOn) {
    enter(3);
    engine->removeActor(actor(3));
    key(true, 32);
    key(false, 32);
    step();
    const std::string missing = "scripts.SceneEvents_3: scene CowBell Scene 2 has no actor 3";
    int lines = 0;
    for (const auto& l : traces.lines()) {
        if (l.message != missing) continue;
        ++lines;
        EXPECT_EQ(l.unit, "Engine");
    }
    EXPECT_EQ(lines, 2) << "press and release";

    // Without its art, FINAL still stops the sounds and hands over.
    enter(8);
    engine->removeActor(actor(1));
    stepTo(200);
    key(true, 32);
    step(2);
    EXPECT_TRUE(traces.contains("scripts.SceneEvents_8: scene FINAL has no actor 1"));
    EXPECT_EQ(playing(), std::multiset<int32_t>{76});
    EXPECT_EQ(switchesTo(9), 1);
}

// ---- the scripts without code ----

TEST_F(SceneSheets, TheNoteSheetMadeByNameHoldsItsActorAndAnswersNoMessage) {
    auto type =
        std::dynamic_pointer_cast<com::vennic::models::actor::ActorType>(Data::get()->resource(38));
    ASSERT_TRUE(type);
    auto note = engine->createActorOfType(type, 40, 40, engine->getTopLayer());
    ASSERT_TRUE(note);
    auto made = std::dynamic_pointer_cast<ActorScript>(
        rt::createInstance("scripts.ActorEvents_38", {Value(0), Value(note), Value()}));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->actor.get(), note.get());
    EXPECT_EQ(made->classInfo()->name(), "scripts.ActorEvents_38");
    traces.clear();
    rt::callMethod(*made, "init", {});
    EXPECT_TRUE(engine->whenUpdatedListeners->empty());
    EXPECT_TRUE(note->whenUpdatedListeners->empty());
    EXPECT_TRUE(traces.lines().empty());
}

TEST_F(SceneSheets, MessagesToTheScriptsWithoutCodeHaveNoEffect) {
    struct Case {
        std::string cls, type;
    };
    const Case cases[] = {{"scripts.ActorEvents_8", "actor"},
                          {"scripts.ActorEvents_77", "actor"},
                          {"scripts.Design_18_18_UI", "scene"},
                          {"scripts.SceneEvents_7", "scene"}};
    auto owner = std::make_shared<Actor>(engine.get(), 900, 0);
    for (const Case& c : cases) {
        const bool onActor = c.type == "actor";
        auto b = std::make_shared<Behavior>(onActor ? Value(owner) : Value(),
                                            rt::Ref(rt::Ref(), engine.get()), 0, "Quiet", c.cls,
                                            true, false, nullptr, c.type, true);
        traces.clear();
        b->initScript(false);
        ASSERT_TRUE(b->script) << c.cls;
        EXPECT_EQ(b->script->classInfo()->name(), c.cls);
        EXPECT_TRUE(rt::resolveClass(c.cls)->isSubclassOf(onActor ? ActorScript::staticClass()
                                                                  : SceneScript::staticClass()));
        auto manager = std::make_shared<BehaviorManager>();
        manager->add(b);
        EXPECT_TRUE(manager->call("ring", rt::List::make({Value(1)})).isNull()) << c.cls;
        EXPECT_TRUE(manager->call2("Quiet", "init", rt::List::make()).isNull()) << c.cls;
        EXPECT_TRUE(traces.lines().empty()) << c.cls << ": " << traces.lines().front().message;
    }
    EXPECT_TRUE(owner->whenUpdatedListeners->empty());

    const rt::ClassInfo* holder = rt::resolveClass("scripts.MyScripts");
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->fieldNames(), (std::vector<std::string>{"s", "a"}));
}

}  // namespace
