// Transitions run by the engine itself on the headless backend with the software device: the
// start-of-play fade, and scene switches with every kind as the leave and the enter transition.

#include <gtest/gtest.h>

#include <functional>

#include "behavior/Script.h"
#include "engine/core/EngineHarness.h"
#include "graphics/transitions/BlindsTransition.h"
#include "graphics/transitions/BubblesTransition.h"
#include "graphics/transitions/CircleTransition.h"
#include "graphics/transitions/CrossfadeTransition.h"
#include "graphics/transitions/FadeInTransition.h"
#include "graphics/transitions/FadeOutTransition.h"
#include "graphics/transitions/PixelizeTransition.h"
#include "graphics/transitions/RectangleTransition.h"
#include "graphics/transitions/SlideTransition.h"
#include "kit/render/Renderer.h"
#include "kit/render/SoftwareDevice.h"

namespace {

using com::vennic::graphics::transitions::Transition;
using enginetest::Engine;
using enginetest::Script;

// Runs the engine on the headless backend, with the software device swapped in so render can read
// the frame back.
class EngineTransitions : public enginetest::EngineHarness {
protected:
    void SetUp() override {
        open();
        backend->setDevice(&soft);
    }

    // Draws the whole stage at 1280 × 720 and returns the software device's screen; the next
    // render draws over the same pixels, so each result is read before rendering again.
    const kit::BitmapData& render() {
        renderer.renderStage(*kit::Lib::stage(), soft, 1280, 720);
        return *soft.screen();
    }

    kit::SoftwareDevice soft;
    kit::Renderer renderer;
};

// Points of the title scene to look at.
const int kProbes[][2] = {{10, 10}, {640, 360}, {1200, 700}};

// Drops the alpha byte so only the colour is compared.
uint32_t rgbAt(const kit::BitmapData& f, int x, int y) {
    return static_cast<uint32_t>(f.getPixel32(x, y)) & 0xFFFFFF;
}

TEST_F(EngineTransitions, TheStartFadeGoesFromBlackToTheSceneInHalfASecond) {
    std::vector<uint32_t> atStart;
    // Before any frame the start fade is fully black at every probe.
    for (const auto& p : kProbes) atStart.push_back(rgbAt(render(), p[0], p[1]));
    // 250 ms is half of the 500 ms fade, so each channel should be half its final value.
    frame(250);
    std::vector<uint32_t> half;
    for (const auto& p : kProbes) half.push_back(rgbAt(render(), p[0], p[1]));
    frame(250);
    frame(16);  // the frame that finds the fade complete and takes it away
    EXPECT_FALSE(engine->enter);
    EXPECT_EQ(engine->transitionLayer->numChildren(), 0);
    const kit::BitmapData& end = render();
    bool sawColour = false;
    for (size_t i = 0; i < std::size(kProbes); ++i) {
        uint32_t scene = rgbAt(end, kProbes[i][0], kProbes[i][1]);
        // Guards against a scene that is black at all probes, where every check would pass
        // trivially.
        sawColour = sawColour || scene != 0;
        EXPECT_EQ(atStart[i], 0u) << "probe " << i;
        for (int s : {16, 8, 0}) {
            // A channel of 200 in the final scene wants 100 at half time; 98 to 102 passes.
            int want = int(scene >> s & 0xFF) / 2, got = int(half[i] >> s & 0xFF);
            EXPECT_LE(std::abs(got - want), 2) << "probe " << i << " channel " << s;
        }
    }
    EXPECT_TRUE(sawColour) << "the probes see only black: they test nothing";
}

TEST_F(EngineTransitions, ASwitchWithEachKindLeavesTheTransitionLayerEmpty) {
    // A small screen keeps the scene pictures small.
    Engine::screenWidth = 128;
    Engine::screenHeight = 72;
    Engine::screenWidthHalf = 64;
    Engine::screenHeightHalf = 36;
    // Short enough that leave and enter both finish within the 20 frames of 16 ms allowed below.
    const double d = 0.05;
    using Make = std::function<std::shared_ptr<Transition>(bool leaving)>;
    // The flag chooses the leave or the enter form; crossfade and slide give the same kind for
    // both.
    const std::pair<std::string, Make> kinds[] = {
        {"fade",
         [d](bool out) -> std::shared_ptr<Transition> {
             if (out) return Script::createFadeOut(d);
             return Script::createFadeIn(d);
         }},
        {"crossfade",
         [d](bool) -> std::shared_ptr<Transition> { return Script::createCrossfadeTransition(d); }},
        {"slide",
         [d](bool) -> std::shared_ptr<Transition> {
             return Script::createSlideRightTransition(d);
         }},
        {"rectangle",
         [d](bool out) -> std::shared_ptr<Transition> {
             return out ? Script::createRectangleOut(d) : Script::createRectangleIn(d);
         }},
        {"circle",
         [d](bool out) -> std::shared_ptr<Transition> {
             return out ? Script::createCircleOut(d) : Script::createCircleIn(d);
         }},
        {"bubbles",
         [d](bool out) -> std::shared_ptr<Transition> {
             return out ? Script::createBubblesOut(d) : Script::createBubblesIn(d);
         }},
        {"blinds",
         [d](bool out) -> std::shared_ptr<Transition> {
             return out ? Script::createBlindsOut(d) : Script::createBlindsIn(d);
         }},
        {"pixelize",
         [d](bool out) -> std::shared_ptr<Transition> {
             return out ? Script::createPixelizeOut(d) : Script::createPixelizeIn(d);
         }},
    };
    // 616 ms is past the 500 ms start fade and the frame that removes it.
    frame(600);
    frame(16);  // the start fade is over
    ASSERT_TRUE(engine->scene);
    const int32_t id = engine->scene->ID;
    for (const auto& [name, make] : kinds) {
        SCOPED_TRACE(name);
        auto leave = make(true), enter = make(false);
        // Switches to the scene already shown, so only the transitions change.
        engine->switchScene(id, leave, enter);
        EXPECT_TRUE(engine->isTransitioning());
        EXPECT_GT(engine->transitionLayer->numChildren(), 0);
        bool entered = false;
        // At most 20 frames; entered records that the leave transition ended at some point while
        // the loop still ran.
        for (int i = 0; i < 20 && (engine->leave || engine->enter); ++i) {
            frame(16);
            entered = entered || !engine->leave;
        }
        EXPECT_TRUE(entered);
        // Both transitions must have completed, and the engine must have let go of them and
        // emptied its transition layer.
        EXPECT_TRUE(leave->isComplete());
        EXPECT_TRUE(enter->isComplete());
        EXPECT_FALSE(engine->leave);
        EXPECT_FALSE(engine->enter);
        EXPECT_FALSE(engine->isTransitioning());
        EXPECT_EQ(engine->transitionLayer->numChildren(), 0);
    }
}

}  // namespace
