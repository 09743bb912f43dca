/*
 * Tests the Engine as EngineHarness builds it for each case, on the headless backend with a manual
 * clock and the shipped game's data. The first group covers construction and the display stack,
 * engine controls, pause, full reset, focus, screen shake, full screen, unit conversions, game
 * attributes and sound completion. The drawing group drives engine->draw directly: where actors
 * and the scene are drawn, which layers are skipped, HUD clean-up and transitions, when tile
 * layers redraw, and which shader pass captures. Many cases turn off the start-of-play fade, or
 * the start scene's scripts, first, because both would otherwise take part.
 */
#include "EngineHarness.h"
#include "behavior/TimedTask.h"
#include "engine/DefaultAssetLibrary.h"
#include "graphics/G.h"
#include "graphics/shaders/PostProcess.h"
#include "graphics/transitions/FadeInTransition.h"
#include "kit/display/Shape.h"
#include "kit/events/Event.h"
#include "kit/events/KeyboardEvent.h"
#include "kit/geom/Point.h"
#include "kit/sound/Mixer.h"
#include "models/Actor.h"
#include "models/Sound.h"
#include "models/SoundChannel.h"
#include "models/scene/Layer.h"
#include "models/scene/TileLayer.h"
#include "models/scene/layers/RegularLayer.h"

using namespace enginetest;
using com::vennic::graphics::G;
using com::vennic::graphics::transitions::FadeInTransition;
using com::vennic::graphics::transitions::Transition;
using rt::Value;

using EngineObject = EngineHarness;

// The harness's construction sets the engine statics; the 1280-wide screen gives halves of 640 and
// 360, and play begins with an active 0.5-second fade-in.
TEST_F(EngineObject, ConstructionWiresTheEngineIn) {
    EXPECT_EQ(Engine::engine, engine.get());
    EXPECT_EQ(Script::engine, engine.get());
    EXPECT_FALSE(root->mouseChildren);
    EXPECT_FALSE(root->mouseEnabled);
    EXPECT_FALSE(Engine::NO_PHYSICS) << "the game's physics mode is 0";
    EXPECT_TRUE(Engine::started);
    EXPECT_EQ(Engine::screenWidth, 1280);
    EXPECT_EQ(Engine::screenWidthHalf, 640);
    EXPECT_EQ(Engine::screenHeightHalf, 360);
    EXPECT_EQ(engine->shakeIntensity, 0.01);
    EXPECT_EQ(engine->leave, nullptr);
    ASSERT_NE(engine->enter, nullptr);
    EXPECT_TRUE(engine->enter->isActive()) << "play starts with a fade-in";
    EXPECT_EQ(engine->enter->getDuration(), 0.5);
    EXPECT_TRUE(engine->isTransitioning());

    // Bottom to top: colour layer, master, HUD, transition layer, debug layer, shader layer.
    std::vector<kit::DisplayObjectRef> want = {engine->colorLayer, engine->master,
                                               engine->hudLayer,   engine->transitionLayer,
                                               engine->debugLayer, engine->shaderLayer};
    // The order of the root's children, checked bottom to top.
    EXPECT_EQ(root->children(), want);
    EXPECT_EQ(engine->transitionBitmapLayer->parent(), nullptr);
}

// key(true, 16) presses key code 16; the raw code and the "iSHIFT" control must report the same
// state.
TEST_F(EngineObject, TheEngineControlsFollowShiftAndCtrl) {
    key(true, 16);
    EXPECT_TRUE(Input::check(Value(Engine::INTERNAL_SHIFT)));
    EXPECT_EQ(Input::check(Value(16)), Input::check(Value("iSHIFT")));
    EXPECT_FALSE(Input::check(Value("iCTRL")));
    key(true, 17);
    EXPECT_TRUE(Input::check(Value("iCTRL")));
}

// physicsMode is read when the engine is built, so the engine is closed and reopened to see the
// change, and the saved value is put back afterwards.
TEST_F(EngineObject, NoPhysicsFollowsTheConfiguredMode) {
    int32_t saved = scripts::MyAssets::physicsMode;
    scripts::MyAssets::physicsMode = 1;
    close();
    open();
    EXPECT_TRUE(Engine::NO_PHYSICS);
    scripts::MyAssets::physicsMode = saved;
}

TEST_F(EngineObject, TheFadeInEndsAndIsDropped) {
    // The fade runs on the tween kit's clock; one frame past its end the loop lets it go.
    auto fade = engine->enter;
    // At most 40 frames of 16 ms, which is 640 ms, against a 0.5 s fade; the loop stops as soon as
    // the engine lets go of the fade.
    for (int i = 0; i < 40 && engine->enter; ++i) {
        frame(16);
        kit::Tweener::update();  // the scene's steps advance the tweens; no scene here
    }
    EXPECT_EQ(engine->enter, nullptr);
    EXPECT_TRUE(fade->isComplete());
    EXPECT_FALSE(fade->isActive());
    EXPECT_EQ(engine->transitionLayer->numChildren(), 0) << "the fade cleaned up after itself";
}

namespace {
// An actor that logs being paused (true) and unpaused (false).
struct PauseLogActor : com::vennic::models::Actor {
    std::vector<std::string>* log;
    std::string name;
    PauseLogActor(std::vector<std::string>* log, std::string name)
        : log(log), name(std::move(name)) {}
    void pause() override { log->push_back(name + " paused"); }
    void unpause() override { log->push_back(name + " unpaused"); }
};
}  // namespace

// While the fade runs, pause changes nothing and calls nobody. Once allowed, actors are told in
// the order they were added, not in key order (a is 4, b is 2), and the listeners come after them.
TEST_F(EngineObject, PauseIsRefusedDuringATransition) {
    std::vector<std::string> calls;
    engine->whenPausedListeners->push(
        Value(rt::fn([&](bool p) { calls.push_back(p ? "listener true" : "listener false"); })));
    engine->allActors.set(4, std::make_shared<PauseLogActor>(&calls, "a"));
    engine->allActors.set(2, std::make_shared<PauseLogActor>(&calls, "b"));
    engine->pause();  // the start-of-play fade is running
    EXPECT_FALSE(Engine::paused);
    EXPECT_TRUE(calls.empty());
    withoutTransitions();
    engine->pause();
    EXPECT_TRUE(engine->isPaused());
    engine->enter = std::make_shared<FadeInTransition>(1);
    engine->enter->start();
    engine->unpause();  // no transition test on the way back
    EXPECT_FALSE(Engine::paused);
    EXPECT_EQ(calls, (std::vector<std::string>{"a paused", "b paused", "listener true",
                                               "a unpaused", "b unpaused", "listener false"}));
}

// resetGameState must clear every piece of state set up here. An actor use_count of 1 shows that
// only this test still holds the actor.
TEST_F(EngineObject, ResettingTheGameLeavesNoStateBehind) {
    withScene();
    auto actor = std::make_shared<com::vennic::models::Actor>();
    engine->allActors.set(1, actor);
    engine->layers.set(0, std::make_shared<com::vennic::models::scene::layers::RegularLayer>(
                              0, "Layer", 0, 1, 1, 1, std::nullopt));
    engine->whenUpdatedListeners->push(Value(rt::fn([] {})));
    engine->addTask(std::make_shared<com::vennic::behavior::TimedTask>(rt::fn([] {}), 10, false));
    Input::define("jump", rt::List::make({Value(32)}));
    key(true, 32);
    Engine::paused = true;
    Engine::cameraX = 5;
    Script::lastCreatedActor = Value(actor);
    auto target = std::make_shared<kit::Sprite>();
    kit::Tweener::tween(target, 1, {{"x", 100}});
    DefaultAssetLibrary::loading = 3;

    Engine::resetGameState();
    EXPECT_EQ(engine->scene, nullptr);
    EXPECT_TRUE(engine->allActors.empty());
    EXPECT_TRUE(engine->layers.empty());
    EXPECT_TRUE(engine->tasks.empty());
    EXPECT_TRUE(engine->whenUpdatedListeners->empty());
    EXPECT_FALSE(Engine::paused);
    EXPECT_EQ(Engine::cameraX, 0);
    EXPECT_EQ(Engine::engine, nullptr);
    EXPECT_EQ(Script::engine, nullptr);
    EXPECT_FALSE(Input::getControlMap()->has("jump"));
    EXPECT_FALSE(Input::check(Value(32)));
    EXPECT_TRUE(Script::lastCreatedActor.isNull());
    EXPECT_FALSE(kit::Tweener::isTweening(target));
    EXPECT_EQ(DefaultAssetLibrary::loading, 0);
    EXPECT_EQ(actor.use_count(), 1) << "nothing of the game holds the actor any more";
}

// DEACTIVATE reaches the listeners as true (focus lost) and ACTIVATE as false.
TEST_F(EngineObject, FocusEventsReachTheFocusListeners) {
    std::vector<bool> lost;
    engine->whenFocusChangedListeners->push(Value(rt::fn([&](bool l) { lost.push_back(l); })));
    Engine::stage->dispatchEvent(std::make_shared<kit::Event>(kit::Event::DEACTIVATE));
    Engine::stage->dispatchEvent(std::make_shared<kit::Event>(kit::Event::ACTIVATE));
    EXPECT_EQ(lost, (std::vector<bool>{true, false}));
    EXPECT_FALSE(Engine::paused) << "focus changes neither pause nor mute";
}

// A 0.5 s shake sets a 500 ms timer. 11 ms + 48 × 10 ms = 491 ms leaves 9 ms, so the 50th frame
// ends the shake. Offsets stay within 0.05 of the screen (64 and 36 pixels), and "more than 40
// moved" allows for some random zero offsets.
TEST_F(EngineObject, ScreenShakeRunsForItsDurationAndSettles) {
    withScene();
    withoutTransitions();
    engine->shakeScreen(0.05, 0.5);
    EXPECT_EQ(engine->shakeTimer, 500);
    int moved = 0;
    for (int step = 1; step <= 49; ++step) {
        frame(10 + (step == 1 ? 1 : 0));
        double mx = engine->master->x, my = engine->master->y;
        EXPECT_LE(std::abs(mx), 0.05 * 1280);
        EXPECT_LE(std::abs(my), 0.05 * 720);
        moved += (mx != 0 || my != 0);
        EXPECT_TRUE(engine->isShaking) << step;
    }
    EXPECT_GT(moved, 40);
    frame(10);  // the 50th step ends it
    EXPECT_FALSE(engine->isShaking);
    EXPECT_EQ(engine->master->x, 0);
    EXPECT_EQ(engine->master->y, 0);

    engine->shakeScreen(0.05, 0.004);
    // 0.004 s becomes 4 ms; one 10 ms frame ends the shake and leaves the timer at 0, not −6.
    EXPECT_EQ(engine->shakeTimer, 4);
    frame(10);
    EXPECT_FALSE(engine->isShaking) << "4 - 10 stops at once";
    EXPECT_EQ(engine->shakeTimer, 0);
}

// toggleFullscreen flips the mode, while toggleFullscreen(true) always ends in the window. Back in
// the window, root gets the game's scale again and x 0; in full screen only key code 27 leaves it.
TEST_F(EngineObject, FullScreenTogglesBetweenWindowAndScreen) {
    Engine::stage->setDisplayState(kit::StageDisplayState::NORMAL);
    engine->isFullScreen = false;
    InFolder here(fixture("start"));
    engine->toggleFullscreen();
    EXPECT_TRUE(engine->isFullScreen);
    EXPECT_TRUE(engine->isInFullScreen());
    engine->toggleFullscreen();
    EXPECT_FALSE(engine->isInFullScreen());
    EXPECT_EQ(root->scaleX, scripts::MyAssets::gameScale);
    EXPECT_EQ(root->x, 0);
    engine->toggleFullscreen(true);
    EXPECT_FALSE(engine->isInFullScreen()) << "with true it always ends in the window";

    auto escape = [](int32_t code) {
        return Value(std::make_shared<kit::KeyboardEvent>(kit::KeyboardEvent::KEY_DOWN, true, false,
                                                          code, code));
    };
    engine->toggleFullscreen();
    engine->onKeyDown(escape(13));
    EXPECT_TRUE(engine->isInFullScreen()) << "only Escape leaves full screen";
    engine->onKeyDown(escape(27));
    EXPECT_FALSE(engine->isInFullScreen());
}

// The padding arguments go top, left, bottom, right. vToPixelUnits scales the vector in place by
// 10 and returns the same object; the physical-unit calls divide by 10. An unknown game attribute
// comes back null.
TEST_F(EngineObject, SmallServices) {
    engine->setOffscreenTolerance(10, 20, 30, 40);
    EXPECT_EQ(Engine::paddingTop, 10);
    EXPECT_EQ(Engine::paddingLeft, 20);
    EXPECT_EQ(Engine::paddingBottom, 30);
    EXPECT_EQ(Engine::paddingRight, 40);

    physics2d::common::math::P2Vec2 v(1.5, -2);
    auto& same = Engine::vToPixelUnits(v);
    EXPECT_EQ(&same, &v);
    EXPECT_EQ(v.x, 15);
    EXPECT_EQ(v.y, -20);
    Engine::vToPhysicalUnits(v);
    EXPECT_EQ(v.x, 1.5);
    EXPECT_EQ(Engine::toPhysicalUnits(25), 2.5);
    EXPECT_EQ(Engine::toPixelUnits(2.5), 25);

    engine->setGameAttribute("Level1", Value(5));
    EXPECT_EQ(engine->getGameAttribute("Level1").asInt(), 5);
    EXPECT_TRUE(engine->getGameAttribute("nope").isNull());
}

// Channel 3's listeners run before those of its current clip, channel 4's do not run, and the
// channel's sound is dropped. A number outside the 32 channels only traces one line.
TEST_F(EngineObject, AFinishedSoundCallsItsChannelsListenersThenItsSounds) {
    ASSERT_EQ(engine->channels.size(), 32u);
    // Music loads nothing until it starts, so the resource needs no file here.
    auto clip = std::make_shared<com::vennic::models::Sound>(1, "Theme", true, false, 0, 1, "ogg");
    kit::Mixer mixer;
    mixer.setDeviceEnabled(false);
    auto& ch3 = *engine->channels[3];
    ch3.currentClip = clip;
    ch3.currentSound = kit::Sound::fromPcm(std::make_shared<kit::PcmData>())->playOn(mixer);
    ASSERT_TRUE(ch3.currentSound);
    std::vector<std::string> log;
    auto listOf = [&](const std::string& name) {
        return Value(rt::List::make({Value(rt::fn([&log, name] { log.push_back(name); }))}));
    };
    engine->soundListeners->set(Value(3), listOf("channel"));
    engine->soundListeners->set(Value(clip), listOf("sound"));
    engine->soundListeners->set(Value(4), listOf("other channel"));
    engine->soundFinished(3);
    EXPECT_EQ(log, (std::vector<std::string>{"channel", "sound"}));
    EXPECT_FALSE(ch3.currentSound);

    rt::TraceCapture trace;
    engine->soundFinished(99);  // not a channel: traced, nothing else
    EXPECT_EQ(trace.lines().size(), 1u);
    EXPECT_EQ(log.size(), 2u);
}

// ---- drawing pass --------------------------------------------------------------------------

namespace {

using com::vennic::models::Actor;
using com::vennic::models::scene::Layer;
using com::vennic::models::scene::TileLayer;
using com::vennic::models::scene::layers::RegularLayer;

// A tile layer that records the scroll offsets it is asked to draw at.
struct RecordingTiles : TileLayer {
    // The (x, y) pairs draw was called with, in call order.
    std::vector<std::pair<int32_t, int32_t>> draws;
    RecordingTiles() : TileLayer(0, 0, nullptr, 1, 1) {}
    void draw(int32_t x, int32_t y) override { draws.emplace_back(x, y); }
};

// Clears the layer's two flags, so each test sees only what engine->draw sets.
std::shared_ptr<Layer> sceneLayer(int32_t id, double scrollX = 1, double scrollY = 1,
                                  std::shared_ptr<TileLayer> tiles = nullptr) {
    auto layer = Layer::create(id, "Layer " + std::to_string(id), 0, scrollX, scrollY, 1,
                               std::nullopt, std::move(tiles));
    layer->drawnOn = false;
    layer->cameraMoved = false;
    return layer;
}

// A copy of G's state taken inside a listener, so later changes to G cannot alter what the test
// checks.
struct Seen {
    double x, y, alpha;
    bool drawActor;
};

}  // namespace

using DrawingPass = EngineHarness;

// With smooth movement an actor draws at drawX minus floor(cacheWidth / 2), less its offset: 100 −
// 15 = 85, then 85 − 4 = 81; without it, at colX. The first listener's changes to alpha and x must
// not reach the scene's listener, which starts at the origin with alpha 1 on the transition
// layer's graphics.
TEST_F(DrawingPass, ActorsDrawFromTheirPositionAndTheSceneFromTheOrigin) {
    withoutTransitions();
    auto layer = sceneLayer(7);
    engine->layers.set(7, layer);
    engine->interactiveLayers.push_back(layer);
    struct Case {
        bool smooth;
        double drawX, cacheWidth, offsetX, colX, want;
    } cases[] = {
        {true, 100.0, 31, 0, 0, 85},    // floor(15.5) = 15
        {true, 100.0, 31, 4, 0, 81},    // the offset comes off too
        {false, 100.0, 31, 4, 12, 12},  // without smooth movement: the collision box
    };
    for (const auto& c : cases) {
        auto actor = std::make_shared<Actor>();
        actor->layerID = 7;
        actor->smoothMove = c.smooth;
        actor->drawX = c.drawX;
        actor->cacheWidth = c.cacheWidth;
        actor->currOffset->x = c.offsetX;
        actor->colX = c.colX;
        std::vector<Seen> seen;
        actor->whenDrawingListeners->push(
            Value(rt::fn([&](std::shared_ptr<G> g, double x, double y) {
                seen.push_back({g->x, g->y, g->alpha, g->drawActor});
                EXPECT_EQ(x, 0);
                EXPECT_EQ(g->graphics, layer->overlay->graphics);
                g->alpha = 0.3;  // left for the next listener to find reset
                g->x = 999;
            })));
        engine->allActors.set(1, actor);
        std::vector<Seen> scene;
        engine->whenDrawingListeners->clear();
        engine->whenDrawingListeners->push(Value(rt::fn([&](std::shared_ptr<G> g) {
            scene.push_back({g->x, g->y, g->alpha, g->drawActor});
            EXPECT_EQ(g->graphics, engine->transitionLayer->graphics);
        })));
        engine->draw();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].x, c.want);
        EXPECT_EQ(seen[0].alpha, 1);
        EXPECT_TRUE(seen[0].drawActor);
        ASSERT_EQ(scene.size(), 1u);
        EXPECT_EQ(scene[0].x, 0);
        EXPECT_EQ(scene[0].y, 0);
        EXPECT_EQ(scene[0].alpha, 1);
        EXPECT_FALSE(scene[0].drawActor);
        EXPECT_TRUE(layer->drawnOn);
    }
}

// One actor sits on a layer with no overlay and the other on a layer id that is not in `layers`;
// draw passes over both, so neither listener runs.
TEST_F(DrawingPass, AnActorOnALayerWithoutOverlayIsPassedOver) {
    withoutTransitions();
    // A layer of another kind than a scene layer (a background) has no overlay to draw on.
    engine->layers.set(2,
                       std::make_shared<RegularLayer>(2, "Background", 0, 1, 1, 1, std::nullopt));
    auto onBackground = std::make_shared<Actor>();
    onBackground->layerID = 2;
    auto nowhere = std::make_shared<Actor>();
    nowhere->layerID = 5;
    int calls = 0;
    for (auto& a : {onBackground, nowhere}) {
        a->whenDrawingListeners->push(Value(rt::fn([&] { ++calls; })));
    }
    engine->allActors.set(1, onBackground);
    engine->allActors.set(2, nowhere);
    engine->draw();
    EXPECT_EQ(calls, 0);
}

// draw removes dead and recycled HUD actors from hudActors. With both transitions set, only the
// leave transition draws.
TEST_F(DrawingPass, DeadHudActorsAreDroppedAndOnlyTheLeaveTransitionDraws) {
    auto alive = std::make_shared<Actor>(), dead = std::make_shared<Actor>(),
         recycled = std::make_shared<Actor>();
    dead->dead = true;
    recycled->recycled = true;
    engine->hudActors.set(1, alive);
    engine->hudActors.set(2, dead);
    engine->hudActors.set(3, recycled);

    struct Drawn : Transition {
        int* count;
        // Marks itself active at once, so the engine treats it as a running transition.
        Drawn(int* c) : Transition(1), count(c) { active = true; }
        void draw(const rt::Value&) override { ++*count; }
    };
    int leaveDraws = 0, enterDraws = 0;
    engine->leave = std::make_shared<Drawn>(&leaveDraws);
    engine->enter = std::make_shared<Drawn>(&enterDraws);
    engine->draw();
    EXPECT_EQ(engine->hudActors.keys(), std::vector<int32_t>{1});
    EXPECT_EQ(leaveDraws, 1);
    EXPECT_EQ(enterDraws, 0);
}

TEST_F(DrawingPass, TileLayersRedrawOnlyWhenTheViewMovedOrATileChanged) {
    withoutTransitions();
    auto nearTiles = std::make_shared<RecordingTiles>(),
         farTiles = std::make_shared<RecordingTiles>();
    auto nearLayer = sceneLayer(1, 1, 1, nearTiles), farLayer = sceneLayer(2, 0.5, 0.25, farTiles);
    engine->interactiveLayers = {nearLayer, farLayer};
    Engine::cameraX = -101;
    Engine::cameraY = -43;

    engine->draw();
    EXPECT_TRUE(nearTiles->draws.empty() && farTiles->draws.empty()) << "nothing moved or changed";

    farLayer->cameraMoved = true;
    engine->draw();
    EXPECT_TRUE(nearTiles->draws.empty());
    using Draws = std::vector<std::pair<int32_t, int32_t>>;
    EXPECT_EQ(farTiles->draws, (Draws{{-50, -10}})) << "offsets truncated toward zero";
    EXPECT_FALSE(farLayer->cameraMoved);

    engine->tileUpdated = true;
    engine->draw();
    EXPECT_EQ(nearTiles->draws, (Draws{{-101, -43}})) << "a changed tile redraws every layer";
    EXPECT_EQ(farTiles->draws.size(), 2u);
    EXPECT_FALSE(engine->tileUpdated);
}

namespace {
// A pass that counts the engine's calls; `drawable` stands for a program that linked.
struct CountingPass : com::vennic::graphics::shaders::PostProcess {
    // Passes a trivial program to the base class; `linked` is overridden, so the test decides
    // whether the pass counts as drawable.
    explicit CountingPass(bool drawable)
        : PostProcess("void main() {}", true), drawable(drawable) {}
    bool drawable;
    int captures = 0, rebuilds = 0;
    bool linked() const override { return drawable; }
    void capture() override { ++captures; }
    void rebuild() override { ++rebuilds; }
};
}  // namespace

// Across two draws, only the first pass that reports itself linked captures; the broken pass and
// every later pass are skipped. resetShaders rebuilds every pass, broken or not.
TEST_F(DrawingPass, TheFirstShaderPassThatCanDrawCapturesAndEveryPassRebuilds) {
    withoutTransitions();
    auto broken = std::make_shared<CountingPass>(false);
    auto first = std::make_shared<CountingPass>(true),
         second = std::make_shared<CountingPass>(true);
    engine->shaders = {broken, first, second};
    engine->draw();
    engine->draw();
    EXPECT_EQ(broken->captures, 0);
    EXPECT_EQ(first->captures, 2);
    EXPECT_EQ(second->captures, 0);
    engine->resetShaders();
    EXPECT_EQ(broken->rebuilds, 1);
    EXPECT_EQ(first->rebuilds, 1);
    EXPECT_EQ(second->rebuilds, 1);
}
