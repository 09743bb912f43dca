// The scripting functions of the game's state on the headless engine with the game's data: pause,
// screen sizes, the off-screen border, random numbers from given draws, fonts, atlases, debug
// drawing, tweens and the end of the game.

#include <deque>

#include "ApiHarness.h"
#include "graphics/transitions/FadeInTransition.h"
#include "kit/display/Graphics.h"
#include "models/Font.h"
#include "utils/Random.h"

using namespace apitest;
using com::vennic::utils::Random;
using rt::Value;

namespace {

// Fixture whose queue of draws feeds the random generator, so each random call in a test takes the
// value the test queued.
class GameFunctions : public ApiHarness {
protected:
    // Draws are taken from the front, and each case expects the call under test to empty the
    // queue: one draw per number.
    std::deque<double> draws;

    // Resets the source before the harness tears down, so no later test draws through a lambda
    // that captures this fixture.
    void TearDown() override {
        Random::setSource({});
        ApiHarness::TearDown();
    }
    // The generator gives r next.
    void drawNext(double r) {
        // Installs the popping source again on every call. The parameter only queues a value, and
        // the lambda's own r is the value taken from the front.
        Random::setSource([this] {
            double r = draws.front();
            draws.pop_front();
            return r;
        });
        draws.push_back(r);
    }
};

TEST_F(GameFunctions, RandomIntCoversBothEndsInEitherOrder) {
    struct Case {
        Value low, high;
        double r;
        int32_t expected;
    };
    // Every expected value fits low + floor(r × (high − low + 1)) once both ends are cut toward
    // zero and put in order. For example, 6..1 at 0.5 gives 1 + floor(3) = 4, and -3.7..-1 at 0
    // gives -3 because -3.7 cuts to -3. A null end counts as 0, so null..1 at 0.5 gives 0 +
    // floor(1) = 1.
    const Case cases[] = {
        {Value(1), Value(6), 0, 1},          {Value(1), Value(6), 0.5, 4},
        {Value(1), Value(6), 0.9999, 6},     {Value(6), Value(1), 0.5, 4},
        {Value(6), Value(1), 0.9999, 6},     {Value(2.9), Value(2.1), 0, 2},
        {Value(2.9), Value(2.1), 0.9999, 2}, {Value(-3), Value(-1), 0.99, -1},
        {Value(-3), Value(-1), 0, -3},       {Value(-3.7), Value(-1), 0, -3},
        {Value(), Value(1), 0.5, 1},         {Value(5), Value(5), 0.9999, 5},
    };
    for (const Case& c : cases) {
        drawNext(c.r);
        EXPECT_EQ(byName("randomInt", {c.low, c.high}).asInt(), c.expected)
            << rt::toText(c.low) << ".." << rt::toText(c.high) << " at " << c.r;
        EXPECT_TRUE(draws.empty()) << "one draw a number";
    }
    // The whole Int range does not overflow.
    drawNext(0.9999999);
    // The span holds 4294967296 numbers, more than any Int. 0.9999999 of it floors to 4294966866,
    // and adding -2147483648 gives 2147483218, which is 2147483647 − 429.
    EXPECT_EQ(Script::randomInt(-2147483648.0, 2147483647.0), 2147483647 - 429);
}

TEST_F(GameFunctions, RandomFloatsScaleTheDrawBetweenTheSmallerAndLargerEnd) {
    drawNext(0.25);
    EXPECT_EQ(Script::randomFloat(), 0.25);
    drawNext(0.5);
    // The ends 4 and 2 are put in order, so 0.5 lands at 2 + 0.5 × 2 = 3. Likewise, -1..3 at 0.5
    // gives -1 + 0.5 × 4 = 1.
    EXPECT_EQ(Script::randomFloatBetween(4, 2), 3);
    drawNext(0.75);
    EXPECT_EQ(byName("randomFloatBetween", {Value(5), Value(5)}).asFloat(), 5);
    drawNext(0.5);
    EXPECT_EQ(Script::randomFloatBetween(-1, 3), 1);

    Random::setSource({});  // the real generator stays within its bounds
    // 200 real draws, each checked against the closed Int range 1..6 and the half-open Float range
    // [0, 1).
    for (int i = 0; i < 200; ++i) {
        const int32_t n = Script::randomInt(1, 6);
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 6);
        const double f = Script::randomFloat();
        ASSERT_GE(f, 0);
        ASSERT_LT(f, 1);
    }
}

TEST_F(GameFunctions, OffscreenToleranceTakesTopLeftBottomRightCutTowardZero) {
    // The four arguments go top, left, bottom, right, and each is cut toward zero. So 10.9 becomes
    // 10, and -1.5 becomes -1, which shows that a negative border is kept.
    byName("setOffscreenTolerance", {Value(10.9), Value(-1.5), Value(0), Value(3)});
    EXPECT_EQ(Engine::paddingTop, 10);
    EXPECT_EQ(Engine::paddingLeft, -1);
    EXPECT_EQ(Engine::paddingBottom, 0);
    EXPECT_EQ(Engine::paddingRight, 3);
    Script::setOffscreenTolerance(1, 2, 3, 4);
    EXPECT_EQ(Engine::paddingTop, 1);
    EXPECT_EQ(Engine::paddingRight, 4);
}

TEST_F(GameFunctions, PauseRunsThePauseListenersAndPauseAllOnlySetsTheFlag) {
    std::vector<bool> heard;
    engine->whenPausedListeners->push(
        Value(rt::fn([&heard](bool paused) { heard.push_back(paused); })));
    // pauseAll and unpauseAll only flip Engine::paused, and the listener hears nothing. Only pause
    // and unpause reach it, reporting true and then false.
    Script::pauseAll();
    EXPECT_TRUE(Engine::paused);
    Script::unpauseAll();
    EXPECT_FALSE(Engine::paused);
    EXPECT_TRUE(heard.empty());

    Script::pause();
    EXPECT_TRUE(Engine::paused);
    byName("unpause");
    EXPECT_FALSE(Engine::paused);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));

    // An active fade-in set as the entering transition turns pause into a no-op: the flag stays
    // down and the listener gets no third call.
    auto fade = Script::createFadeIn(0.5);
    fade->start();
    engine->enter = fade;
    Script::pause();
    EXPECT_FALSE(Engine::paused) << "no pause during a transition";
    EXPECT_EQ(heard.size(), 2u);
    fade->cleanup();
}

TEST_F(GameFunctions, SizesTimeScaleAndFullScreen) {
    EXPECT_EQ(Script::getScreenWidth(), Engine::screenWidth);
    EXPECT_EQ(Script::getScreenHeight(), Engine::screenHeight);
    EXPECT_EQ(Script::getStageWidth(), Engine::stage->stageWidth());
    EXPECT_EQ(byName("getStageHeight").asFloat(), Engine::stage->stageHeight());
    Script::setTimeScale(0.5);
    EXPECT_EQ(Engine::timeScale, 0.5);
    // Toggling twice, once directly and once by name, returns to the starting state, whatever that
    // state was.
    const bool full = engine->isFullScreen;
    Script::toggleFullScreen();
    EXPECT_NE(engine->isFullScreen, full);
    byName("toggleFullScreen");
    EXPECT_EQ(engine->isFullScreen, full);
}

TEST_F(GameFunctions, FontsAndAtlasesById) {
    // Id 17 is a font in the game's data. By name, 17.5 is cut toward zero to the same id and
    // gives the same object.
    auto font = Script::getFont(17);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->name, "Clatter Blocks");
    EXPECT_EQ(byName("getFont", {Value(17.5)}).as<com::vennic::models::Font>(), font);
    EXPECT_EQ(Script::getFont(1), nullptr) << "1 is a sound";
    EXPECT_EQ(Script::getFont(4242), nullptr);

    EXPECT_TRUE(Script::atlasIsLoaded(0)) << "the game's one atlas serves every scene";
    EXPECT_FALSE(Script::atlasIsLoaded(999));
    // Marking atlas 0 inactive is enough for atlasIsLoaded to report false.
    com::vennic::models::GameModel::get()->atlases[0]->active = false;
    EXPECT_FALSE(byName("atlasIsLoaded", {Value(0)}).asBool());

    // Loading and unloading only queue the ids for the engine. 4.7 is cut to 4 and lands only in
    // the unload set.
    Script::loadAtlas(3);
    byName("unloadAtlas", {Value(4.7)});
    EXPECT_TRUE(engine->atlasesToLoad.has(3));
    EXPECT_TRUE(engine->atlasesToUnload.has(4));
    EXPECT_FALSE(engine->atlasesToLoad.has(4));
}

TEST_F(GameFunctions, DebugDrawingSwitchesFromAClearSpriteWhenThereIsPhysics) {
    struct Case {
        bool noPhysics;
        bool cleared;
    };
    // With physics, the debug layer's drawn commands are cleared both on enabling and on
    // disabling. Without physics, the rectangle drawn just before stays.
    for (Case c : {Case{false, true}, Case{true, false}}) {
        Engine::NO_PHYSICS = c.noPhysics;
        for (bool on : {true, false}) {
            engine->debugLayer->graphics->drawRect(0, 0, 5, 5);
            if (on)
                Script::enableDebugDrawing();
            else
                byName("disableDebugDrawing");
            EXPECT_EQ(Engine::DEBUG_DRAW, on);
            EXPECT_EQ(engine->debugLayer->graphics->commands().empty(), c.cleared)
                << c.noPhysics << on;
        }
    }
}

TEST_F(GameFunctions, AbortTweenLeavesTheTweenRunningAndTheGameUrlIsEmpty) {
    auto sprite = std::make_shared<kit::Sprite>();
    kit::Tweener::tween(sprite, 1.0, {{"alpha", 0.0}});
    // abortTween, called directly and by name, leaves the tween running, so the test stops the
    // tween itself afterwards.
    Script::abortTween(Value(sprite));
    byName("abortTween", {Value(sprite)});
    EXPECT_TRUE(kit::Tweener::isTweening(sprite));
    kit::Tweener::stop(sprite);
    EXPECT_EQ(Script::gameURL(), "");
}

TEST_F(GameFunctions, ExitGameEndsTheLoop) {
    // runOnce reports true while the loop runs and false once exitGame has been called.
    EXPECT_TRUE(kit::Lib::runOnce());
    byName("exitGame");
    EXPECT_FALSE(kit::Lib::runOnce());
}

}  // namespace
