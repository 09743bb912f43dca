// Each transition over a known scene at its start, halfway and at its end, drawn by the engine's
// layers on the software device and through GL (SDL's offscreen driver with Mesa's llvmpipe),
// with the same probes on both. The screen is made small so that the software device is quick.

#include <gtest/gtest.h>

#include <functional>

#include "SmallScreen.h"
#include "behavior/Script.h"
#include "graphics/transitions/BlindsTransition.h"
#include "graphics/transitions/BubblesTransition.h"
#include "graphics/transitions/CircleTransition.h"
#include "graphics/transitions/CrossfadeTransition.h"
#include "graphics/transitions/FadeInTransition.h"
#include "graphics/transitions/FadeOutTransition.h"
#include "graphics/transitions/PixelizeTransition.h"
#include "graphics/transitions/RectangleTransition.h"
#include "graphics/transitions/SlideTransition.h"
#include "kit/display/Shape.h"
#include "kit/geom/Point.h"
#include "utils/Random.h"

namespace {

using namespace com::vennic::graphics::transitions;
using enginetest::Engine;
using enginetest::Script;
using transitiontest::Device;

constexpr int W = 160, H = 90;
constexpr uint32_t WHITE = 0xFFFFFF, BLACK = 0x000000, GREEN = 0x00FF00, GREY = 0x7F7F7F;

struct Probe {
    int x, y;
    uint32_t rgb;
};

class TransitionPixels : public transitiontest::SmallScreen {
protected:
    void SetUp() override {
        openScreen(W, H, "transitions");
        if (!screenOpen()) return;
        scene = std::make_shared<kit::Shape>();
        engine->master->addChild(scene);
    }

    // The scene: `left` up to x = split, `right` from there.
    void paint(uint32_t left, uint32_t right, double split = 84) {
        scene->graphics->clear();
        scene->graphics->beginFill(static_cast<int32_t>(left));
        scene->graphics->drawRect(0, 0, split, H);
        scene->graphics->beginFill(static_cast<int32_t>(right));
        scene->graphics->drawRect(split, 0, W - split, H);
        scene->graphics->endFill();
    }

    // Advances the tweens to `ms` after the start, lets the transition draw and renders.
    std::shared_ptr<kit::BitmapData> frameAt(Transition& t, int32_t ms) {
        clock = ms;
        kit::Tweener::update();
        t.draw({});
        return render();
    }

    static void expectProbes(const kit::BitmapData& f, const std::vector<Probe>& probes,
                             const char* when) {
        for (const Probe& p : probes) {
            uint32_t got = static_cast<uint32_t>(f.getPixel32(p.x, p.y));
            for (int s : {16, 8, 0}) {
                int g = int(got >> s & 0xFF), w = int(p.rgb >> s & 0xFF);
                EXPECT_LE(std::abs(g - w), 2)
                    << when << ": pixel (" << p.x << ", " << p.y << ") is " << std::hex << got
                    << ", expected " << p.rgb;
            }
        }
    }

    std::shared_ptr<kit::Shape> scene;
};

struct Case {
    std::string name;
    std::function<std::shared_ptr<Transition>()> make;
    uint32_t before, after;  // the scene when the transition starts and right after
    std::vector<Probe> start, mid, end;
};

TEST_P(TransitionPixels, EachKindAtItsStartMiddleAndEnd) {
    const uint32_t black = 0xFF000000u;
    const Probe centre{80, 45, 0}, corner{2, 2, 0};
    auto at = [](Probe p, uint32_t rgb) { return Probe{p.x, p.y, rgb}; };
    const Case cases[] = {
        {"fade in",
         [&] { return std::make_shared<FadeInTransition>(1.0, black); },
         WHITE,
         WHITE,
         {at(centre, BLACK)},
         {at(centre, GREY)},
         {at(centre, WHITE)}},
        {"fade out",
         [&] { return std::make_shared<FadeOutTransition>(1.0, black); },
         WHITE,
         WHITE,
         {at(centre, WHITE)},
         {at(centre, GREY)},
         {at(centre, BLACK)}},
        {"crossfade",
         [&] { return Script::createCrossfadeTransition(1.0); },
         WHITE,
         GREEN,
         {at(centre, WHITE)},
         {at(centre, 0x7FFF7F)},
         {at(centre, GREEN)}},
        // Sliding left: the new scene comes in on the left while the old one leaves on the right.
        {"slide left",
         [&] { return Script::createSlideLeftTransition(1.0); },
         WHITE,
         GREEN,
         {{20, 45, WHITE}, {140, 45, WHITE}},
         {{20, 45, GREEN}, {140, 45, WHITE}},
         {{20, 45, GREEN}, {140, 45, GREEN}}},
        {"rectangle in",
         [&] { return Script::createRectangleIn(1.0); },
         WHITE,
         WHITE,
         {at(centre, BLACK), at(corner, BLACK)},
         {at(centre, WHITE), at(corner, BLACK)},
         {at(centre, WHITE), at(corner, WHITE)}},
        {"circle in",
         [&] { return Script::createCircleIn(1.0); },
         WHITE,
         WHITE,
         {at(centre, BLACK), at(corner, BLACK)},
         {at(centre, WHITE), at(corner, BLACK)},
         {at(centre, WHITE), at(corner, WHITE)}},
        // Bubbles cover their cells at the end; halfway each shows the scene at its centre.
        {"bubbles in",
         [&] { return Script::createBubblesIn(1.0); },
         WHITE,
         WHITE,
         {at(centre, BLACK), at(corner, BLACK)},
         {},
         {at(centre, WHITE)}},
        // Slots of 16: halfway each stripe covers the left half of its slot.
        {"blinds out",
         [&] { return Script::createBlindsOut(1.0); },
         WHITE,
         WHITE,
         {{4, 45, WHITE}, {12, 45, WHITE}},
         {{4, 45, BLACK}, {12, 45, WHITE}},
         {{4, 45, BLACK}, {12, 45, BLACK}}},
        // White up to x 84, green after. Halfway blocks of 8 from x 0: the block at 80 samples
        // x 84 (green). At the end blocks of 15 from x -2.5: the block at 72.5 samples x 79.
        {"pixelize out",
         [&] { return Script::createPixelizeOut(1.0, 15); },
         0,
         0,
         {{81, 45, WHITE}, {86, 45, GREEN}},
         {{81, 45, GREEN}, {86, 45, GREEN}},
         {{81, 45, WHITE}, {86, 45, WHITE}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clock = 0;
        const bool split = c.before == 0;
        if (split)
            paint(WHITE, GREEN);
        else
            paint(c.before, c.before);
        com::vennic::utils::Random::seed(3);
        std::shared_ptr<Transition> t = c.make();
        t->start();
        if (!split) paint(c.after, c.after);
        expectProbes(*frameAt(*t, 0), c.start, "start");
        auto mid = frameAt(*t, 500);
        expectProbes(*mid, c.mid, "middle");
        if (auto bubbles = std::dynamic_pointer_cast<BubblesTransition>(t)) {
            const auto& p = *bubbles->bubblePositions.at(0);
            expectProbes(*mid, {{int(p.x), int(p.y), WHITE}}, "middle");
        }
        expectProbes(*frameAt(*t, 1000), c.end, "end");
        EXPECT_TRUE(t->isComplete());
        t->cleanup();
        EXPECT_EQ(engine->transitionLayer->numChildren(), 0);
        kit::Tweener::stopAll();
    }
}

// The slide clears its images every frame: where the live scene is transparent, nothing of
// an earlier frame shows through.
TEST_P(TransitionPixels, SlideLeavesNoTrailWhereTheSceneIsTransparent) {
    paint(GREEN, GREEN);
    auto t = Script::createSlideUpTransition(1.0);
    t->start();
    frameAt(*t, 250);
    // The scene empties: the incoming scene is now transparent, over the stage's black.
    scene->graphics->clear();
    auto f = frameAt(*t, 500);
    // Halfway up: the old scene (green) fills the lower half, the new (empty) one the upper.
    expectProbes(*f, {{80, 70, GREEN}, {80, 20, BLACK}, {80, 40, BLACK}}, "middle");
}

INSTANTIATE_TEST_SUITE_P(Devices, TransitionPixels, ::testing::Values(Device::Software, Device::GL),
                         transitiontest::deviceName);

}  // namespace
