// A small catching game (tests/fixtures/catcher) played headless, for what a game made on the
// engine meets beyond the hopper: actors made and recycled at run time, timed tasks, game
// attributes carried from scene to scene, text in a font of the game's own, and collision shapes
// whose group is not their actor type's.

#include <gtest/gtest.h>

#include "GameHarness.h"
#include "behavior/ActorScript.h"
#include "behavior/Behavior.h"
#include "behavior/BehaviorManager.h"
#include "behavior/SceneScript.h"
#include "behavior/TimedTask.h"
#include "engine/Input.h"
#include "graphics/G.h"
#include "graphics/fonts/BitmapFont.h"
#include "kit/display/Graphics.h"
#include "models/Actor.h"
#include "models/Font.h"
#include "models/actor/ActorType.h"
#include "rt/Trace.h"

namespace catcher {

using com::vennic::models::Actor;

// The balls' behaviour: the attribute Points, and the steps it has seen since its init.
class Fall : public com::vennic::behavior::ActorScript {
    RT_CLASS(Fall)
public:
    Fall(int32_t placeholder, const std::shared_ptr<Actor>& actor, const rt::Value& engine)
        : ActorScript(placeholder, actor, engine) {}

    double _points = 0;
    int32_t steps = 0;
    // The counter is shared by every Fall in the process and never reset, so tests compare it
    // against its value at their start rather than against zero.
    static inline int32_t inits = 0;  // inits of every Fall script

    void init() override {
        ++inits;
        // Each init registers a fresh listener, so `steps` counts only the steps of this script
        // object.
        addWhenUpdatedListener(nullptr, fn([this](double, rt::ListRef) { ++steps; }));
    }
};

// The ctor and the _points field are exposed so the engine can build the script by name and set
// Points from the actor's attachment (5 in the fixture).
RT_DEFINE_CLASS(Fall, "catcher.Fall", com::vennic::behavior::ActorScript) {
    c.ctor<int32_t, std::shared_ptr<Actor>, rt::Value>();
    c.field("_points", &Fall::_points);
}

// The score, drawn every frame: a word in the default font, then the number in the font of the
// attribute Font.
class Score : public com::vennic::behavior::SceneScript {
    RT_CLASS(Score)
public:
    Score(int32_t placeholder, const rt::Value& engine) : SceneScript(placeholder, engine) {}

    std::shared_ptr<com::vennic::models::Font> _font;

    void init() override {
        using com::vennic::graphics::G;
        addWhenDrawingListener(nullptr,
                               fn([this](std::shared_ptr<G> g, double, double, rt::ListRef) {
                                   // The draw order gives two tile batches per frame, the default
                                   // font's sheet and then font 7's, which
                                   // TextIsDrawnInAFontResourceOnceTheListenerSetsIt checks.
                                   g->drawString("Best", 12, 12);
                                   g->setFont(_font);
                                   g->drawString("12", 12, 40);
                               }));
    }
};

RT_DEFINE_CLASS(Score, "catcher.Score", com::vennic::behavior::SceneScript) {
    c.ctor<int32_t, rt::Value>();
    c.field("_font", &Score::_font);
}

// The configuration class: it hands the engine the description of font 7.
class Config : public rt::Object {
    RT_CLASS(Config)
public:
    Config() { com::vennic::Input::enable(); }
    void loadResources(const rt::StrMapRef& map) {
        // The key "7.fnt" hands over font 7's description. Without it, the path built here is the
        // one the missing-description warning names ("assets/graphics/1x/font-7.fnt").
        const std::string folder = "assets/graphics/" + com::vennic::Engine::IMG_BASE + "/";
        map->set("7.fnt", kit::Assets::getText(folder + "font-7.fnt"));
    }
    void loadScenes(const rt::IntMapRef&) {}
};

// This is registered under the configuration class's name, so when start registers it, the data
// loader creates this class instead of the hopper's.
RT_DEFINE_CLASS(Config, "scripts.MyAssets", rt::Object) {
    c.ctor<>();
    c.method("loadResources", &Config::loadResources);
    c.method("loadScenes", &Config::loadScenes);
}

}  // namespace catcher

namespace {

using namespace exampletest;
using com::vennic::behavior::TimedTask;
using com::vennic::models::Actor;
using ActorRef = std::shared_ptr<Actor>;

// Actor type ids of the two balls and the fixture's font id.
constexpr int32_t kLooseBall = 4, kHeldBall = 5, kFont = 7;

class Catcher : public GameHarness {
protected:
    // The catcher with its own configuration class, or with the hopper's, which hands the engine
    // no font description.
    void start(bool ownConfig = true) {
        // The registrations run inside the harness's class registration, after the engine classes,
        // so Config replaces the hopper's configuration only when ownConfig is set.
        open(kCatcherData, [ownConfig] {
            rt::registerClasses<catcher::Fall, catcher::Score>();
            if (ownConfig) rt::registerClasses<catcher::Config>();
        });
        // Past the fade that starts play, during which a scene switch is ignored.
        ASSERT_TRUE(framesUntil([this] { return sceneID() == 0 && !Script::isTransitioning(); }));
    }

    static std::shared_ptr<catcher::Fall> fallOf(const ActorRef& a) {
        // This returns null for a null actor, a missing behaviour cache, no "Fall" behaviour, or a
        // script that is not a Fall.
        auto b = a && a->behaviors->cache ? a->behaviors->cache->get("Fall") : nullptr;
        return b ? std::dynamic_pointer_cast<catcher::Fall>(b->script) : nullptr;
    }

    std::shared_ptr<catcher::Score> score() const {
        auto b = engine->behaviors->cache->get("Score");
        return b ? std::dynamic_pointer_cast<catcher::Score>(b->script) : nullptr;
    }

    // The placed actor of the type (each type is placed once).
    static ActorRef placed(int32_t typeID) {
        auto list = Script::getActorsOfType(Script::getActorType(typeID));
        // This returns null unless exactly one actor of the type is live, so a stray created actor
        // fails the test instead of being picked by mistake.
        return list->size() == 1 ? list->get(0).as<Actor>() : nullptr;
    }
};

TEST_F(Catcher, ActorsAreMadeAndRecycledAtRunTime) {
    start();
    auto type = Script::getActorType(kLooseBall);
    // Because the counter is static, earlier tests have already raised it; only differences are
    // checked.
    const int32_t initsBefore = catcher::Fall::inits;

    ActorRef a = Script::createActor(type, 300, 0, Script::FRONT);
    ASSERT_TRUE(a);
    EXPECT_EQ(Script::getLastCreatedActor(), a);
    EXPECT_NEAR(a->getX(), 300, 0.5);
    std::shared_ptr<catcher::Fall> first = fallOf(a);
    ASSERT_TRUE(first);
    EXPECT_EQ(catcher::Fall::inits, initsBefore + 1);
    EXPECT_EQ(first->_points, 5) << "the attachment's value";
    frames(5);
    EXPECT_GT(first->steps, 0);
    first->_points = 99;  // state of this life of the actor
    // A weak_ptr plus reset drops this test's own reference, so expired() later proves the engine
    // released the first script.
    std::weak_ptr<catcher::Fall> firstLife = first;
    first.reset();

    Script::recycleActor(a);
    EXPECT_TRUE(a->recycled);
    // After recycling, the created ball no longer counts; only the placed ball remains.
    EXPECT_EQ(Script::getActorsOfType(type)->size(), 1u) << "only the placed ball is live";

    {
        SCOPED_TRACE("createActor makes a new actor, even while a recycled one waits");
        ActorRef b = Script::createActor(type, 300, 0, Script::FRONT);
        ASSERT_TRUE(b);
        EXPECT_NE(b, a);
        EXPECT_EQ(catcher::Fall::inits, initsBefore + 2);
    }
    {
        SCOPED_TRACE("createRecycledActor wakes the recycled actor: the same object and id");
        const int32_t id = a->ID;
        ActorRef woken = Script::createRecycledActor(type, 200, 10, Script::FRONT);
        EXPECT_EQ(woken, a);
        EXPECT_EQ(woken->ID, id);
        EXPECT_FALSE(woken->recycled);
        EXPECT_EQ(Script::getLastCreatedActor(), a);
        EXPECT_NEAR(woken->getX(), 200, 0.5);
        EXPECT_NEAR(woken->getY(), 10, 0.5);
    }
    {
        SCOPED_TRACE("its behaviour has a new script, made and started as at the first making");
        std::shared_ptr<catcher::Fall> second = fallOf(a);
        ASSERT_TRUE(second);
        EXPECT_TRUE(firstLife.expired()) << "the first script is gone";
        EXPECT_EQ(catcher::Fall::inits, initsBefore + 3);
        EXPECT_EQ(second->_points, 5) << "the field is set from the attachment again";
        EXPECT_EQ(second->steps, 0) << "a field's own initial value again";
        frames(5);
        EXPECT_GT(second->steps, 0) << "the new init registered its listener";
    }
    {
        SCOPED_TRACE("with no recycled actor waiting, createRecycledActor makes a new one");
        ActorRef fresh = Script::createRecycledActor(type, 100, 0, Script::BACK);
        ASSERT_TRUE(fresh);
        EXPECT_NE(fresh, a);
        EXPECT_EQ(catcher::Fall::inits, initsBefore + 4);
    }
}

TEST_F(Catcher, RunLaterCallsItsFunctionOnceWithTheTask) {
    start();
    std::vector<std::shared_ptr<TimedTask>> heard;
    int32_t calledAt = 0;
    // `clock` is in milliseconds of game time, so calledAt - from measures the delay.
    const int32_t from = clock;
    auto task = Script::runLater(100, rt::fn([&](std::shared_ptr<TimedTask> t) {
                                     heard.push_back(t);
                                     calledAt = clock;
                                 }));
    ASSERT_TRUE(task);
    frames(5);
    EXPECT_TRUE(heard.empty()) << "not before its delay";
    frames(100);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], task) << "the function is handed its own task";
    EXPECT_TRUE(task->done);
    EXPECT_GE(calledAt - from, 100);
    // Frames are 10 ms fixed steps, so the call lands 100 ms after the start plus up to a few
    // steps; 130 allows three.
    EXPECT_LE(calledAt - from, 130) << "on the fixed steps just after the delay";
}

TEST_F(Catcher, APeriodicTaskStopsWhenItIsDoneItsActorGoesOrTheSceneChanges) {
    start();
    // Counters of the tasks' calls, alive as long as any task may call.
    int calls = 0, inside = 0, ofActor = 0, ofScene = 0;
    {
        SCOPED_TRACE("done set on the task between its calls ends it");
        auto task = Script::runPeriodically(50, rt::fn([&](std::shared_ptr<TimedTask> t) {
                                                // A periodic task is handed a task with repeats set.
                                                EXPECT_TRUE(t && t->repeats);
                                                ++calls;
                                            }));
        ASSERT_TRUE(task);
        ASSERT_TRUE(framesUntil([&] { return calls == 3; }));
        task->done = true;
        frames(20);
        EXPECT_EQ(calls, 3);
        // A task ended by done is also removed from the engine's list.
        EXPECT_TRUE(std::find(engine->tasks.begin(), engine->tasks.end(), task) ==
                    engine->tasks.end());
    }
    {
        SCOPED_TRACE("done set inside the task's own call is set back after the call");
        auto task = Script::runPeriodically(20, rt::fn([&](std::shared_ptr<TimedTask> t) {
                                                ++inside;
                                                t->done = true;
                                            }));
        frames(20);
        EXPECT_GT(inside, 1);
        // The call's own done is cleared again, so the task keeps repeating; inside > 1 shows it
        // ran more than once.
        EXPECT_FALSE(task->done);
        // This ends the task so it does not keep counting during the next blocks.
        task->done = true;
    }
    for (bool recycle : {true, false}) {
        SCOPED_TRACE(recycle ? "a task given an actor ends when the actor is recycled"
                             : "a task given an actor ends when the actor dies");
        ActorRef a = Script::createActor(Script::getActorType(kLooseBall), 300, 0, Script::FRONT);
        ofActor = 0;
        // The actor passed as the last argument binds the task to it; the function takes no
        // arguments.
        ASSERT_TRUE(Script::runPeriodically(20, rt::fn([&] { ++ofActor; }), a));
        frames(10);
        EXPECT_GT(ofActor, 0) << "a function may take no arguments";
        if (recycle)
            Script::recycleActor(a);
        else
            a->die();
        const int before = ofActor;
        frames(20);
        // No call after the actor left; the count is frozen.
        EXPECT_EQ(ofActor, before);
    }
    {
        SCOPED_TRACE("every task of a scene ends when the scene is left");
        ASSERT_TRUE(Script::runPeriodically(20, rt::fn([&] { ++ofScene; })));
        frames(10);
        EXPECT_GT(ofScene, 0);
        Script::switchScene(1);
        ASSERT_TRUE(framesUntil([this] { return sceneID() == 1; }));
        const int before = ofScene;
        frames(20);
        EXPECT_EQ(ofScene, before);
    }
}

TEST_F(Catcher, GameAttributesSetAtRunTimeLastFromSceneToScene) {
    start();
    Script::setGameAttribute("best", rt::Value(12));
    Script::setGameAttribute("player", rt::Value("Ann"));
    const rt::Value missing = Script::getGameAttribute("never set");
    EXPECT_TRUE(missing.isNull());
    // A missing attribute is null and converts to 0, 0.0, "" and false.
    EXPECT_EQ(rt::Conv<int32_t>::from(missing), 0);
    EXPECT_EQ(rt::Conv<double>::from(missing), 0.0);
    EXPECT_EQ(rt::Conv<std::string>::from(missing), "");
    EXPECT_FALSE(rt::Conv<bool>::from(missing));

    Script::switchScene(1);
    ASSERT_TRUE(framesUntil([this] { return sceneID() == 1; }));
    EXPECT_EQ(rt::Conv<int32_t>::from(Script::getGameAttribute("best")), 12);
    EXPECT_EQ(rt::toText(Script::getGameAttribute("player")), "Ann");

    Script::setGameAttribute("best", rt::Value(15));
    Script::switchScene(0);
    ASSERT_TRUE(framesUntil([this] { return sceneID() == 0; }));
    EXPECT_EQ(rt::Conv<int32_t>::from(Script::getGameAttribute("best")), 15);
    // A name never set stays missing across the scene switches.
    EXPECT_TRUE(Script::getGameAttribute("never set").isNull());
}

// The fonts of the tile batches drawn on the scene's drawing layer in the last frame.
std::vector<std::shared_ptr<kit::Tilesheet>> textSheets(const Engine& engine) {
    std::vector<std::shared_ptr<kit::Tilesheet>> out;
    // This keeps the sheet of each DrawTiles command in draw order, one per drawString that drew
    // glyphs.
    for (const auto& c : engine.transitionLayer->graphics->commands())
        if (c.op == kit::GraphicsOp::DrawTiles) out.push_back(c.sheet);
    return out;
}

TEST_F(Catcher, TextIsDrawnInAFontResourceOnceTheListenerSetsIt) {
    start();
    auto s = score();
    ASSERT_TRUE(s);
    auto font = Script::getFont(kFont);
    ASSERT_TRUE(font);
    // The attribute's value is the same Font object that getFont returns.
    EXPECT_EQ(s->_font, font) << "a font attribute's value is the font resource";
    ASSERT_TRUE(font->font && font->font->_tileSheet);
    auto defaultSheet = engine->g->defaultFont->font->_tileSheet;
    ASSERT_TRUE(defaultSheet);
    // The sheets must differ, or the two-entry comparison below could not tell the fonts apart.
    ASSERT_NE(defaultSheet, font->font->_tileSheet);
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        frames(1);
        // Each frame begins in the default font; the listener's setFont changes the rest.
        EXPECT_EQ(textSheets(*engine), (std::vector<std::shared_ptr<kit::Tilesheet>>{
                                           defaultSheet, font->font->_tileSheet}));
    }
}

TEST_F(Catcher, AFontWhoseDescriptionIsNotHandedOverHasNoGlyphs) {
    rt::TraceCapture traces;
    start(false);  // the hopper's configuration class, which hands over no font description
    // Without the description the font loads with no glyphs and a warning naming the font, the
    // scene script and the expected file.
    EXPECT_TRUE(
        traces.contains("Warning: font 7,Score: no description "
                        "assets/graphics/1x/font-7.fnt; the font has no glyphs"));
    frames(1);
    auto defaultSheet = engine->g->defaultFont->font->_tileSheet;
    // Only the default-font "Best" makes a batch; "12" in glyph-less font 7 adds none.
    EXPECT_EQ(textSheets(*engine), (std::vector<std::shared_ptr<kit::Tilesheet>>{defaultSheet}))
        << "text in the font draws nothing";
}

TEST_F(Catcher, AShapeWithoutAGroupCollidesAsPlayersWhateverItsActorsGroup) {
    start();
    ActorRef loose = placed(kLooseBall), held = placed(kHeldBall);
    ASSERT_TRUE(loose && held);
    // Both balls are Actors (3), which collide with the paddles' Doodads (2).
    EXPECT_EQ(Script::getActorType(kLooseBall)->groupID, 3);
    EXPECT_EQ(Script::getActorType(kHeldBall)->groupID, 3);
    frames(150);
    const double paddleTop = 200;  // the balls' shapes end 22 pixels below their tops
    // After 150 frames (1.5 s) the held ball rests with its shape's bottom on the paddle top,
    // within 1.5 pixels.
    EXPECT_NEAR(held->getY() + 22, paddleTop, 1.5)
        << "the shape in its type's group (gid -1000) lands on the paddle";
    EXPECT_GT(loose->getY(), paddleTop + 40)
        << "the shape without gid is in Players, which nothing here collides with";
}

}  // namespace
