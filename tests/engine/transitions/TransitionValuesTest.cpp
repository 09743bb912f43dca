// The transitions' numbers on a 1280 x 720 screen at scale 1, without an engine: sizes, grids,
// tweened fields at the start, halfway and at the end, the drawing commands they record, and
// what they do with bad input.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <utility>

#include "behavior/Script.h"
#include "engine/Engine.h"
#include "graphics/transitions/BlindsTransition.h"
#include "graphics/transitions/BubblesTransition.h"
#include "graphics/transitions/CircleTransition.h"
#include "graphics/transitions/CrossfadeTransition.h"
#include "graphics/transitions/FadeInTransition.h"
#include "graphics/transitions/FadeOutTransition.h"
#include "graphics/transitions/PixelizeTransition.h"
#include "graphics/transitions/RectangleTransition.h"
#include "graphics/transitions/SlideTransition.h"
#include "kit/display/BitmapData.h"
#include "kit/display/Shape.h"
#include "kit/geom/Matrix.h"
#include "kit/geom/Point.h"
#include "kit/tween/Tweener.h"
#include "scripts/ClassList.h"
#include "utils/Random.h"

namespace {

using namespace com::vennic::graphics::transitions;
using com::vennic::Engine;
using com::vennic::behavior::Script;

// Sets the engine's screen statics to 1280 × 720 at scale 1 and drives the Tweener from a clock
// the test moves by hand. Every expected number below comes from this size.
class TransitionValues : public ::testing::Test {
protected:
    // Read by the Tweener through the lambda set in SetUp. Tests only change it through `at()`, or
    // reset it to 0 before reusing the fixture in a loop.
    double clock = 0;  // seconds

    // Runs before any transition is built, because constructors already use the screen size.
    // CircleTransition's end radius, for example, is checked right after construction. Registering
    // the classes lets the reflective calls (`rt::getField`, `rt::resolveClass`, `rt::callStatic`)
    // find them.
    void SetUp() override {
        scripts::registerAllClasses();
        Engine::screenWidth = 1280;
        Engine::screenHeight = 720;
        Engine::screenWidthHalf = 640;
        Engine::screenHeightHalf = 360;
        Engine::SCALE = 1;
        // The lambda captures `this`. TearDown must clear it, or a later update would read a
        // destroyed fixture.
        kit::Tweener::setClock([this] { return clock; });
    }
    void TearDown() override {
        // Stops every tween before the clock is cleared, so none survives into the next test with
        // a stale start time.
        kit::Tweener::stopAll();
        kit::Tweener::setClock({});
    }

    // Moves the tween clock to `seconds` after the start and advances the tweens.
    void at(double seconds) {
        // Tweens compute their progress from this clock, so setting it to 0.5 with a 1-second
        // duration puts every tween exactly halfway.
        clock = seconds;
        kit::Tweener::update();
    }

    // The rectangles a drawing records, as (x, y, width, height).
    static std::vector<std::array<double, 4>> rects(const kit::Graphics& g) {
        // Keeps only DrawRect commands, in recorded order. `n[0..3]` holds x, y, width and height.
        std::vector<std::array<double, 4>> out;
        for (const auto& c : g.commands())
            if (c.op == kit::GraphicsOp::DrawRect) out.push_back({c.n[0], c.n[1], c.n[2], c.n[3]});
        return out;
    }
};

// Seeds 7, reads the first two values to learn what the transition will draw, then reseeds 7 so
// the transition gets the same sequence. The grid numbers work out as follows: 8 columns of 144
// cover 1152, and the 128 left over gives 64 on each side; 5 rows of 144 fill 720 exactly, so
// yStart is 0; 40 = 5 × 8 bubbles.
TEST_F(TransitionValues, BubblesLayOutAJitteredGridFromTheSeededGenerator) {
    com::vennic::utils::Random::seed(7);
    const double r0 = com::vennic::utils::Random::next(), r1 = com::vennic::utils::Random::next();
    com::vennic::utils::Random::seed(7);
    auto t = std::make_shared<BubblesTransition>(Transition::IN, 1.0);
    t->start();
    EXPECT_EQ(t->grid.rows, 5);
    EXPECT_EQ(t->grid.cols, 8);
    EXPECT_EQ(t->grid.cell, 144);
    EXPECT_EQ(t->grid.xStart, 64);
    EXPECT_EQ(t->grid.yStart, 0);
    EXPECT_EQ(t->endRadius, 204);
    ASSERT_EQ(t->bubblePositions.size(), 40u);
    // x is drawn before y, each within its cell.
    EXPECT_EQ(t->bubblePositions[0]->x, 64 + std::floor(r0 * 145));
    EXPECT_EQ(t->bubblePositions[0]->y, std::floor(r1 * 145));
    for (size_t i = 0; i < 40; ++i) {
        // Bubbles are laid out row by row: bubble i sits in column i % 8 and row i / 8. Bubble 9,
        // for example, is at cell (64 + 144, 144).
        double cellX = 64 + 144.0 * double(i % 8), cellY = 144.0 * double(i / 8);
        EXPECT_GE(t->bubblePositions[i]->x, cellX);
        EXPECT_LE(t->bubblePositions[i]->x, cellX + 144);
        EXPECT_GE(t->bubblePositions[i]->y, cellY);
        EXPECT_LE(t->bubblePositions[i]->y, cellY + 144);
    }
    at(0.5);
    // Linear in time: half of 204 at half the duration.
    EXPECT_EQ(t->radius, 102);
    at(1.0);
    EXPECT_EQ(t->radius, 204);
    EXPECT_TRUE(t->isComplete());
}

// The diagonal is √(1280² + 720²) ≈ 1468.6, and half of it, ≈ 734.3, goes up to 735. "Out" swaps
// the begin and end radii of "in".
TEST_F(TransitionValues, CircleRadiusIsHalfTheDiagonalInWholePixels) {
    auto in = std::make_shared<CircleTransition>(Transition::IN, 1.0);
    EXPECT_EQ(in->beginRadius, 0);
    EXPECT_EQ(in->endRadius, 735);
    auto out = std::make_shared<CircleTransition>(Transition::OUT, 1.0);
    EXPECT_EQ(out->beginRadius, 735);
    EXPECT_EQ(out->endRadius, 0);
    in->start();
    at(0.3);
    // The tween writes whole numbers into the registered Int field.
    EXPECT_EQ(in->radius, 220);
    EXPECT_TRUE(rt::getField(*in, "radius").isInt());
}

// Ten blinds share 1280, giving slots of 128. Halfway each stripe is 64 wide. "Out" puts it at the
// slot's left edge (x = 128i) and "in" at its right half (x = 64 + 128i), each as tall as the
// screen.
TEST_F(TransitionValues, BlindsHalfwayAreHalfSlotsAtTheLeftOutAndAtTheRightIn) {
    struct Case {
        std::string direction;
        double firstX;
    };
    for (const Case& c : {Case{Transition::OUT, 0}, Case{Transition::IN, 64}}) {
        SCOPED_TRACE(c.direction);
        clock = 0;
        auto t = std::make_shared<BlindsTransition>(c.direction, 1.0);
        t->start();
        at(0.5);
        t->draw({});
        auto r = rects(*t->graphics);
        // An "in" transition also holds its starting cover: the stripes are the last ten.
        ASSERT_GE(r.size(), 10u);
        // Drops any leading rectangles, such as the starting cover of "in", so index i is stripe
        // i.
        r.erase(r.begin(), r.end() - 10);
        for (size_t i = 0; i < 10; ++i) {
            EXPECT_EQ(r[i][0], c.firstX + 128.0 * double(i));
            EXPECT_EQ(r[i][2], 64);
            EXPECT_EQ(r[i][3], 720);
        }
        kit::Tweener::stopAll();
    }
}

TEST_F(TransitionValues, RectangleHoleGrowsFromNothingToTheScreen) {
    // The colour is opaque black in ARGB. Only the geometry is checked here.
    auto t = std::make_shared<RectangleTransition>(Transition::IN, 1.0, 0xFF000000);
    EXPECT_EQ(t->endWidth, 1280);
    EXPECT_EQ(t->endHeight, 720);
    t->start();
    // Covered before the first draw.
    auto cover = rects(*t->graphics);
    ASSERT_EQ(cover.size(), 1u);
    EXPECT_EQ(cover[0], (std::array<double, 4>{0, 0, 1280, 720}));
    // Halfway the hole is 640 × 360, centred at ((1280 − 640) / 2, (720 − 360) / 2) = (320, 180).
    // It is the second rectangle, after the full-screen cover.
    at(0.5);
    t->draw({});
    auto r = rects(*t->graphics);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1], (std::array<double, 4>{320, 180, 640, 360}));
    at(1.0);
    EXPECT_EQ(t->width, 1280);
    EXPECT_EQ(t->height, 720);
    EXPECT_TRUE(t->isComplete());
}

// With blocks of 15: 1280 / 15 ≈ 85.3 rounds up to 86 columns, whose 1290 pixels overflow by 10,
// so the first column starts at −5. 720 / 15 = 48 rows exactly, with no overflow. Each block
// samples its centre, offset by halfSize 7: (−5 + 7, 0 + 7) = (2, 7) for the first and (1270 + 7,
// 705 + 7) = (1277, 712) for the last.
TEST_F(TransitionValues, PixelizeGridAtFifteen) {
    auto t = std::make_shared<PixelizeTransition>(1.0, 15, 1);
    t->start();
    // The first block samples the pixel at (2, 7), the last one at (1277, 712); their
    // neighbours differ.
    t->srcImg->setPixel32(2, 7, static_cast<int32_t>(0xFF123456u));
    t->srcImg->setPixel32(1277, 712, static_cast<int32_t>(0xFFABCDEFu));
    const std::pair<int32_t, int32_t> around[] = {
        {1276, 712}, {1278, 712}, {1277, 711}, {1277, 713}};
    // Green around the last sample point, so a sample taken one pixel off would fail the colour
    // check.
    for (const auto& p : around)
        t->srcImg->setPixel32(p.first, p.second, static_cast<int32_t>(0xFF00FF00u));
    t->draw({});
    EXPECT_EQ(t->c, 86);
    EXPECT_EQ(t->r, 48);
    EXPECT_EQ(t->xOverflow, 10);
    EXPECT_EQ(t->yOverflow, 0);
    EXPECT_EQ(t->halfSize, 7);
    auto cmds = t->graphics->commands();
    ASSERT_GE(cmds.size(), 2u);
    EXPECT_EQ(cmds[0].op, kit::GraphicsOp::BeginFill);
    // The sampled ARGB 0xFF123456 becomes an RGB fill of 0x123456 with alpha 1.
    EXPECT_EQ(cmds[0].color, 0x123456u);
    EXPECT_EQ(cmds[0].alpha, 1);
    EXPECT_EQ(rects(*t->graphics)[0], (std::array<double, 4>{-5, 0, 15, 15}));
    EXPECT_EQ(rects(*t->graphics).size(), 86u * 48u);
    // Three commands per block, starting with BeginFill. That is why the last block's BeginFill
    // sits three from the end.
    ASSERT_EQ(cmds.size(), 3u * 86u * 48u);
    const auto& last = cmds[cmds.size() - 3];
    EXPECT_EQ(last.op, kit::GraphicsOp::BeginFill);
    EXPECT_EQ(last.color, 0xABCDEFu);
    EXPECT_EQ(rects(*t->graphics).back(), (std::array<double, 4>{1270, 705, 15, 15}));
}

// Sizes of 0 and −3 are raised to 1, and at size 1 draw records nothing at all.
TEST_F(TransitionValues, PixelizeAtSizeOneDrawsNothingAndSizesBelowOneAreOne) {
    auto bad = std::make_shared<PixelizeTransition>(1.0, 0, -3);
    EXPECT_EQ(bad->pixelSize, 1);
    EXPECT_EQ(bad->beginPixelSize, 1);
    EXPECT_EQ(bad->endPixelSize, 1);
    bad->start();
    bad->draw({});
    EXPECT_TRUE(bad->graphics->commands().empty());

    // Pixelize-in keeps its last blocky frame once the size reaches 1.
    auto in = std::make_shared<PixelizeTransition>(1.0, 15, 1);
    in->start();
    at(0.5);
    in->draw({});
    size_t blocks = rects(*in->graphics).size();
    EXPECT_GT(blocks, 0u);
    at(1.0);
    EXPECT_EQ(in->pixelSize, 1);
    in->draw({});
    // The rectangle count matching the halfway frame shows that the size-1 draw leaves the
    // recorded blocks in place.
    EXPECT_EQ(rects(*in->graphics).size(), blocks);
}

// Each scene's matrix moves a full screen over the duration. In "left", the old scene goes from 0
// to +1280 and the new one arrives from −1280 to 0, hence ±640 halfway. "up" and "down" do the
// same along y with 720.
TEST_F(TransitionValues, SlideMatricesHalfwayAndAtTheEnd) {
    struct Case {
        std::string direction;
        double oldTx, oldTy, newTx, newTy;  // halfway
    };
    const Case cases[] = {{"left", 640, 0, -640, 0},
                          {"right", -640, 0, 640, 0},
                          {"up", 0, 360, 0, -360},
                          {"down", 0, -360, 0, 360}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        clock = 0;
        // No scenes are needed: the matrices are tweened on their own.
        auto t = std::make_shared<SlideTransition>(nullptr, nullptr, 1.0, c.direction);
        t->start();
        at(0.5);
        EXPECT_EQ(t->oldSceneMatrix->tx, c.oldTx);
        EXPECT_EQ(t->oldSceneMatrix->ty, c.oldTy);
        EXPECT_EQ(t->newSceneMatrix->tx, c.newTx);
        EXPECT_EQ(t->newSceneMatrix->ty, c.newTy);
        EXPECT_FALSE(t->isComplete());
        at(1.0);
        EXPECT_EQ(t->oldSceneMatrix->tx, 2 * c.oldTx);
        EXPECT_EQ(t->oldSceneMatrix->ty, 2 * c.oldTy);
        EXPECT_EQ(t->newSceneMatrix->tx, 0);
        EXPECT_EQ(t->newSceneMatrix->ty, 0);
        EXPECT_TRUE(t->isComplete());
        kit::Tweener::stopAll();
    }
}

// Directions are matched case-sensitively, so "Up" and "In" are rejected. The constructor reports
// it with exactly one trace line and leaves the transition complete and inactive, so start is
// never needed.
TEST_F(TransitionValues, UnknownDirectionsAreTracedAndCompleteAtOnce) {
    struct Case {
        std::function<std::shared_ptr<Transition>()> make;
        std::string unit, message;
    };
    const Case cases[] = {
        {[] { return std::make_shared<SlideTransition>(nullptr, nullptr, 1.0, "Up"); },
         "SlideTransition", "Invalid slide direction: Up"},
        {[] { return std::make_shared<RectangleTransition>("through", 1.0, 0); },
         "RectangleTransition", "Invalid transition direction: through"},
        {[] { return std::make_shared<BlindsTransition>("sideways", 1.0); }, "BlindsTransition",
         "Invalid transition direction: sideways"},
        {[] { return std::make_shared<CircleTransition>("through", 1.0); }, "CircleTransition",
         "Invalid transition direction: through"},
        {[] { return std::make_shared<BubblesTransition>("In", 1.0); }, "BubblesTransition",
         "Invalid transition direction: In"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Created before `make()` so the constructor's trace line falls inside its capture.
        rt::TraceCapture traces;
        auto t = c.make();
        EXPECT_TRUE(t->isComplete());
        EXPECT_FALSE(t->isActive());
        ASSERT_EQ(traces.lines().size(), 1u);
        EXPECT_EQ(traces.lines()[0].unit, c.unit);
        EXPECT_EQ(traces.lines()[0].message, c.message);
    }
}

TEST_F(TransitionValues, FadesFillWithTheColoursRgbAtFullAlpha) {
    // Green with an alpha byte of 0: the fill is still opaque green; only the shape fades.
    auto in = std::make_shared<FadeInTransition>(1.0, 0x0000FF00);
    auto out = std::make_shared<FadeOutTransition>(1.0, 0x0000FF00);
    // Cleanup before start does not mark the fade complete.
    in->cleanup();  // before start: nothing to take away
    EXPECT_FALSE(in->isComplete());
    in->start();
    out->start();
    // Both fades drop the colour's alpha byte and fill at alpha 1. The fade itself runs on the
    // shape's alpha: "in" goes from 1 to 0 and "out" from 0 to 1.
    for (const auto& rect : {in->rect, out->rect}) {
        auto cmds = rect->graphics->commands();
        ASSERT_FALSE(cmds.empty());
        EXPECT_EQ(cmds[0].op, kit::GraphicsOp::BeginFill);
        EXPECT_EQ(cmds[0].color, 0x00FF00u);
        EXPECT_EQ(cmds[0].alpha, 1);
    }
    EXPECT_EQ(in->rect->alpha, 1);
    EXPECT_EQ(out->rect->alpha, 0);
    at(0.5);
    EXPECT_DOUBLE_EQ(in->rect->alpha, 0.5);
    EXPECT_DOUBLE_EQ(out->rect->alpha, 0.5);
    at(1.0);
    EXPECT_EQ(in->rect->alpha, 0);
    EXPECT_EQ(out->rect->alpha, 1);
    EXPECT_TRUE(in->isComplete());
    EXPECT_TRUE(out->isComplete());
    in->cleanup();
    // After completion, cleanup releases the cover shape.
    EXPECT_FALSE(in->rect);
}

// The crossfade copies the scene into a bitmap at start. Redrawing the scene blue afterwards
// leaves the copy red, while the cover's alpha still tweens.
TEST_F(TransitionValues, CrossfadeKeepsItsPicture) {
    auto scene = std::make_shared<kit::Shape>();
    scene->graphics->beginFill(0xFF0000);
    scene->graphics->drawRect(0, 0, 1280, 720);
    auto t = std::make_shared<CrossfadeTransition>(scene, 1.0);
    t->start();
    // The RGB fill 0xFF0000 reads back as opaque ARGB 0xFFFF0000.
    EXPECT_EQ(static_cast<uint32_t>(t->bitmap->getPixel32(5, 5)), 0xFFFF0000u);
    scene->graphics->clear();
    scene->graphics->beginFill(0x0000FF);
    scene->graphics->drawRect(0, 0, 1280, 720);
    at(0.5);
    EXPECT_EQ(static_cast<uint32_t>(t->bitmap->getPixel32(5, 5)), 0xFFFF0000u);
    EXPECT_DOUBLE_EQ(t->rect->alpha, 0.5);
}

TEST_F(TransitionValues, MakersBuildTheKindsWithTheirDefaults) {
    auto pixIn = Script::createPixelizeIn(1.0);
    EXPECT_EQ(pixIn->beginPixelSize, 15);
    EXPECT_EQ(pixIn->endPixelSize, 1);
    auto pixOut = Script::createPixelizeOut(1.0, 40);
    EXPECT_EQ(pixOut->beginPixelSize, 1);
    EXPECT_EQ(pixOut->endPixelSize, 40);
    // The default colour is opaque black. An explicit 0xFFFFFFFF arrives as the signed Int −1, and
    // 0 is kept rather than replaced by the default.
    EXPECT_EQ(Script::createFadeIn(0.5)->color, static_cast<int32_t>(0xFF000000u));
    EXPECT_EQ(Script::createFadeIn(0.5, static_cast<int32_t>(0xFFFFFFFFu))->color, -1);
    EXPECT_EQ(Script::createFadeOut(0.01, 0)->color, 0);
    EXPECT_EQ(Script::createBubblesOut(1.0)->numBubbles, 50);
    EXPECT_EQ(Script::createBlindsIn(1.0)->numBlinds, 10);

    // By name, as scripts call them: each maker makes its class with its direction, and a
    // colour left out is opaque black.
    struct Case {
        std::string function;
        std::vector<rt::Value> args;
        std::string className, direction;
    };
    const std::string pkg = "com.vennic.graphics.transitions.";
    // Pixelize and crossfade report an empty direction. Both fades report "in", including FadeOut.
    const Case cases[] = {
        {"createPixelizeOut", {1.0}, pkg + "PixelizeTransition", ""},
        {"createPixelizeIn", {1.0}, pkg + "PixelizeTransition", ""},
        {"createBubblesOut", {1.0}, pkg + "BubblesTransition", "out"},
        {"createBubblesIn", {1.0}, pkg + "BubblesTransition", "in"},
        {"createBlindsOut", {1.0}, pkg + "BlindsTransition", "out"},
        {"createBlindsIn", {1.0}, pkg + "BlindsTransition", "in"},
        {"createRectangleOut", {1.0}, pkg + "RectangleTransition", "out"},
        {"createRectangleIn", {1.0}, pkg + "RectangleTransition", "in"},
        {"createSlideTransition", {1.0, std::string("down")}, pkg + "SlideTransition", "down"},
        {"createSlideUpTransition", {1.0}, pkg + "SlideTransition", "up"},
        {"createSlideDownTransition", {1.0}, pkg + "SlideTransition", "down"},
        {"createSlideLeftTransition", {1.0}, pkg + "SlideTransition", "left"},
        {"createSlideRightTransition", {1.0}, pkg + "SlideTransition", "right"},
        {"createCrossfadeTransition", {1.0}, pkg + "CrossfadeTransition", ""},
        {"createFadeOut", {1.0}, pkg + "FadeOutTransition", "in"},
        {"createFadeIn", {1.0}, pkg + "FadeInTransition", "in"},
        {"createCircleOut", {1.0}, pkg + "CircleTransition", "out"},
        {"createCircleIn", {1.0}, pkg + "CircleTransition", "in"},
    };
    // Found by dotted name through the registry filled in SetUp. The assertion stops the test
    // before dereferencing a null.
    const rt::ClassInfo* script = rt::resolveClass("com.vennic.behavior.Script");
    ASSERT_TRUE(script);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        rt::Value made = rt::callStatic(*script, c.function, c.args);
        auto t = made.as<Transition>();
        ASSERT_TRUE(t);
        EXPECT_EQ(t->classInfo()->name(), c.className);
        EXPECT_EQ(t->direction, c.direction);
        EXPECT_EQ(t->duration, 1.0);
        EXPECT_FALSE(t->isActive());
        // Guarded because not every kind has a colour field.
        if (rt::hasField(*t, "color")) {
            EXPECT_EQ(rt::getField(*t, "color").asInt(), static_cast<int32_t>(0xFF000000u));
        }
    }
}

TEST_F(TransitionValues, ByNameEveryColourMakerTakesItsColourAsIntOrFloat) {
    const rt::ClassInfo* script = rt::resolveClass("com.vennic.behavior.Script");
    ASSERT_TRUE(script);
    struct Colour {
        const char* what;
        rt::Value given;
        int32_t expected;
    };
    // A Float colour is brought into 32 bits: 4294967295.0 wraps to −1, and 255.9 loses its
    // fraction to 255. A non-finite Float counts as no colour and gets the opaque-black default.
    const Colour colours[] = {
        {"white as Int", rt::Value(static_cast<int32_t>(0xFFFFFFFFu)), -1},
        {"white as Float", rt::Value(4294967295.0), -1},
        {"a Float with a fraction", rt::Value(255.9), 255},
        {"zero is a colour", rt::Value(0), 0},
        {"a Float that is not finite is left out", rt::Value(HUGE_VAL),
         static_cast<int32_t>(0xFF000000u)},
    };
    for (const char* maker : {"createFadeOut", "createFadeIn", "createCircleOut", "createCircleIn",
                              "createBubblesOut", "createBubblesIn", "createBlindsOut",
                              "createBlindsIn", "createRectangleOut", "createRectangleIn"}) {
        for (const Colour& c : colours) {
            SCOPED_TRACE(std::string(maker) + ", " + c.what);
            const std::vector<rt::Value> args{rt::Value(1.0), c.given};
            auto t = rt::callStatic(*script, maker, args).as<Transition>();
            ASSERT_TRUE(t);
            EXPECT_EQ(rt::getField(*t, "color").asInt(), c.expected);
        }
    }
}

}  // namespace
