// The scripting functions of scenes on the headless engine with the game's data: the current
// scene's description, scene ids by name, switching and reloading, the fade-in maker, the view's
// position and the screen shake, called directly and by name.

#include "ApiHarness.h"
#include "graphics/transitions/FadeInTransition.h"
#include "models/Scene.h"

using namespace apitest;
using com::vennic::graphics::transitions::FadeInTransition;
using com::vennic::graphics::transitions::Transition;

namespace {

// Fixture with nothing of its own; the harness starts the game in the Title scene.
class SceneFunctions : public ApiHarness {};

TEST_F(SceneFunctions, TheCurrentSceneIsTheTitleSceneTheGameStartsIn) {
    ASSERT_TRUE(engine->scene);
    EXPECT_EQ(Script::getScene(), engine->scene);
    // In the game's data, scene 4 is named Title, measures 1280 by 720 pixels and uses 32-pixel
    // tiles.
    EXPECT_EQ(Script::getCurrentScene(), 4);
    EXPECT_EQ(Script::getCurrentSceneName(), "Title");
    EXPECT_EQ(Script::getSceneWidth(), 1280);
    EXPECT_EQ(Script::getSceneHeight(), 720);
    EXPECT_EQ(Script::getTileWidth(), 32);
    EXPECT_EQ(Script::getTileHeight(), 32);
    EXPECT_EQ(byName("getCurrentSceneName").asText(), "Title");
}

TEST_F(SceneFunctions, SceneIdsByExactNameAndAnUnknownNameIsTracedAsZero) {
    struct Case {
        std::string name;
        int32_t id;
        bool traced;
    };
    // Names must match exactly, so case and a trailing space both matter. A real scene has id 0,
    // so only the single trace line from the Script unit, which quotes the name, tells an unknown
    // name apart from that scene.
    const Case cases[] = {
        {"Title", 4, false},    {"Drum Scene_1", 0, false},
        {"Credits", 10, false}, {"Final 2", 9, false},
        {"title", 0, true},     {"Title ", 0, true},
        {"Nope", 0, true},      {"", 0, true},
    };
    for (const Case& c : cases) {
        rt::TraceCapture trace;
        EXPECT_EQ(Script::getIDForScene(c.name), c.id) << c.name;
        ASSERT_EQ(trace.lines().size(), c.traced ? 1u : 0u) << c.name;
        if (c.traced) {
            EXPECT_EQ(trace.lines()[0].unit, "Script");
            EXPECT_TRUE(trace.contains("\"" + c.name + "\"")) << trace.lines()[0].message;
        }
    }
    EXPECT_EQ(byName("getIDForScene", {rt::Value("Credits")}).asInt(), 10);
}

TEST_F(SceneFunctions, SwitchingGoesToTheSceneAndIsIgnoredWhileATransitionRuns) {
    rt::TraceCapture trace;
    // The switch traces itself and records the target before any step runs.
    byName("switchScene", {rt::Value(2.7)});  // cut toward zero
    EXPECT_TRUE(trace.contains("Switching to scene 2"));
    EXPECT_EQ(engine->sceneToEnter, 2);
    ASSERT_TRUE(engine->leave && engine->enter);
    EXPECT_EQ(engine->leave->getDuration(), 0);  // missing transitions became plain ones
    EXPECT_EQ(engine->enter->getDuration(), 1);
    // One frame is enough to leave the title and enter scene 2.
    frame(15);
    EXPECT_EQ(Script::getCurrentScene(), 2);
    EXPECT_EQ(Script::getCurrentSceneName(), "Guitar Scene 3");
    EXPECT_FALSE(Script::isTransitioning());

    // With a fade-in running, switching and reloading change nothing and trace nothing.
    auto fade = Script::createFadeIn(0.5);
    fade->start();
    // With an active fade put in engine->enter, isTransitioning reports true. The ignored calls
    // then leave the target at 2 and the fade in place.
    engine->enter = fade;
    ASSERT_TRUE(Script::isTransitioning());
    trace.clear();
    Script::switchScene(3);
    Script::reloadCurrentScene();
    EXPECT_TRUE(trace.lines().empty());
    EXPECT_EQ(engine->sceneToEnter, 2);
    EXPECT_EQ(engine->enter, fade);

    // Once it is over, a reload enters the current scene again through the given transitions.
    fade->cleanup();
    // With withoutTransitions from the harness, the reload gets a null leave and the given fade as
    // its enter.
    withoutTransitions();
    // The colour 0xFFFFFFFF is passed as a signed Int, so it arrives as that exact bit pattern.
    auto enter = Script::createFadeIn(0.25, static_cast<int32_t>(0xFFFFFFFFu));
    byName("reloadCurrentScene", {rt::Value(), rt::Value(enter)});
    EXPECT_EQ(engine->sceneToEnter, 2);
    EXPECT_EQ(engine->enter, enter);
    // After one frame the scene is still 2, and the 0.25-second fade is running.
    frame(15);
    EXPECT_EQ(Script::getCurrentScene(), 2);
    EXPECT_TRUE(Script::isTransitioning()) << "the reload's fade-in runs";
}

TEST_F(SceneFunctions, FadeInMakerTakesItsColourOrOpaqueBlack) {
    struct Case {
        const char* what;
        rt::Value color;  // by name; none: left out
        int32_t expected;
    };
    // Colours are kept as Int bits. 4294967295.0 maps to the same bits as the Int 0xFFFFFFFF, and
    // 255.9 is cut to 255. Zero is kept rather than replaced by the default 0xFF000000.
    const Case cases[] = {
        {"left out", rt::Value(), static_cast<int32_t>(0xFF000000u)},
        {"white as Int", rt::Value(static_cast<int32_t>(0xFFFFFFFFu)),
         static_cast<int32_t>(0xFFFFFFFFu)},
        {"white as Float", rt::Value(4294967295.0), static_cast<int32_t>(0xFFFFFFFFu)},
        {"a Float with a fraction", rt::Value(255.9), 255},
        {"zero is a colour", rt::Value(0), 0},
    };
    for (const Case& c : cases) {
        auto made = byName("createFadeIn", {rt::Value(0.5), c.color}).as<FadeInTransition>();
        ASSERT_TRUE(made) << c.what;
        EXPECT_EQ(made->getDuration(), 0.5) << c.what;
        EXPECT_EQ(made->color, c.expected) << c.what;
        EXPECT_FALSE(made->isActive()) << "a made transition waits for a switch";
    }
    // The direct maker with no colour gives the same default, and two calls never share an object.
    auto direct = std::dynamic_pointer_cast<FadeInTransition>(Script::createFadeIn(1.5));
    ASSERT_TRUE(direct);
    EXPECT_EQ(direct->color, static_cast<int32_t>(0xFF000000u));
    EXPECT_NE(Script::createFadeIn(1.5), direct) << "each call makes a new transition";
}

TEST_F(SceneFunctions, TheViewsEdgeIsNeverNegativeAndItsCentreAddsHalfTheScreen) {
    struct Case {
        double cameraX, cameraY, scale;
        double x, y;
    };
    // The edge is the size of the camera offset divided by SCALE, whatever its sign, so -200 and
    // 200 at scale 2 both give 100. The centre adds half of the unscaled screen size.
    const Case cases[] = {
        {-200, -100, 2, 100, 50},
        {0, 0, 1, 0, 0},
        {-360, -36, 1, 360, 36},
        {200, 100, 2, 100, 50},  // a camera offset the wrong way round still gives an edge inside
    };
    for (const Case& c : cases) {
        Engine::cameraX = c.cameraX;
        Engine::cameraY = c.cameraY;
        Engine::SCALE = c.scale;
        EXPECT_DOUBLE_EQ(Script::getScreenX(), c.x);
        EXPECT_DOUBLE_EQ(Script::getScreenY(), c.y);
        EXPECT_DOUBLE_EQ(Script::getScreenXCenter(), c.x + Engine::screenWidth * 0.5);
        EXPECT_DOUBLE_EQ(byName("getScreenYCenter").asFloat(), c.y + Engine::screenHeight * 0.5);
    }
    EXPECT_EQ(Script::getCamera(), engine->camera);
}

TEST_F(SceneFunctions, ShakingUsesItsDefaultsAndStoppingPutsTheViewBack) {
    struct Case {
        std::initializer_list<rt::Value> args;
        int32_t timer;
        double intensity;
    };
    // The arguments are an intensity and a duration in seconds, while the timer holds
    // milliseconds. Null or missing arguments give 0.05 and 500, and 0.0125 s is 12.5 ms, stored
    // as 12.
    const Case cases[] = {
        {{}, 500, 0.05},
        {{rt::Value(), rt::Value()}, 500, 0.05},
        {{rt::Value(0.1), rt::Value(0.0125)}, 12, 0.1},  // 12.5 ms cut toward zero
        {{rt::Value(0.2)}, 500, 0.2},
    };
    for (const Case& c : cases) {
        byName("startShakingScreen", c.args);
        EXPECT_EQ(engine->shakeTimer, c.timer);
        EXPECT_DOUBLE_EQ(engine->shakeIntensity, c.intensity);
        EXPECT_TRUE(engine->isShaking);
    }
    // With default shaking, two frames are enough to move the master sprite off the origin.
    Script::startShakingScreen();
    frame(15);
    frame(15);
    EXPECT_TRUE(engine->master->x != 0 || engine->master->y != 0) << "the view shakes";
    // Stopping clears the flag and the timer and puts the master back at 0, 0. A further frame
    // leaves it there.
    Script::stopShakingScreen();
    EXPECT_FALSE(engine->isShaking);
    EXPECT_EQ(engine->shakeTimer, 0);
    EXPECT_EQ(engine->master->x, 0);
    EXPECT_EQ(engine->master->y, 0);
    frame(15);
    EXPECT_EQ(engine->master->x, 0);
}

}  // namespace
