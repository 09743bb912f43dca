// Frame timing of strips and animation displays: the shared timer of a strip, the sheet display's
// own timer, model following, tile flags of the redraw, and the bitmap display's placement.

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/EngineHarness.h"
#include "engine/data/DataFixture.h"
#include "graphics/BitmapAnimation.h"
#include "graphics/SheetAnimation.h"
#include "kit/display/BitmapData.h"
#include "kit/display/Tilesheet.h"
#include "models/EngineLink.h"
#include "models/actor/Animation.h"

using com::vennic::Engine;
using com::vennic::graphics::BitmapAnimation;
using com::vennic::graphics::SheetAnimation;
using com::vennic::models::actor::Animation;

namespace {

// A strip record that loads nothing (its atlas does not exist), with the durations.
std::shared_ptr<Animation> strip(std::vector<int32_t> durations, bool looping, bool sync = false) {
    // The frame count n sets both the strip width (32 px per frame) and the two frame counts
    // passed after the durations, so a strip's size always matches its list.
    int32_t n = static_cast<int32_t>(durations.size());
    return std::make_shared<Animation>(
        0, "0", 1, std::map<int32_t, com::vennic::models::collision::HitboxRef>{},
        std::map<int32_t, Animation::FixtureDefRef>{}, looping, sync, 32 * n, 32, 16, 16,
        std::move(durations), n, n, 1, 12345);
}

// Every display gets the same two 32 x 32 tiles cut from a 64 x 32 bitmap, whatever the number of
// durations. A one-entry list therefore still has a second tile it never reaches.
std::shared_ptr<SheetAnimation> display(std::vector<int32_t> durations, bool looping,
                                        std::shared_ptr<Animation> model = nullptr) {
    auto sheet =
        std::make_shared<kit::Tilesheet>(std::make_shared<kit::BitmapData>(64, 32, true, 0));
    sheet->addTileRect(kit::Rectangle(0, 0, 32, 32));
    sheet->addTileRect(kit::Rectangle(32, 0, 32, 32));
    return std::make_shared<SheetAnimation>(
        sheet, std::make_shared<const std::vector<int32_t>>(std::move(durations)), 32, 32, looping,
        std::move(model));
}

// Strips read the game model's atlases: the fixture data set provides it.
class AnimationTest : public ::testing::Test {
protected:
    // As a member, this is constructed before SetUp runs and lives until after TearDown.
    enginetest::InFolder folder{std::filesystem::current_path()};
    void SetUp() override { fixture::loadFixture(); }
    // Each reset below clears process-wide state that SetUp or a test fills, so the next test
    // starts from none of it.
    void TearDown() override {
        Engine::resetStatics();
        // Strips made with create stay in this registry until it is cleared.
        Animation::allAnimations.clear();
        com::vennic::Data::instance = nullptr;
        com::vennic::models::GameModel::instance = nullptr;
    }
};

// Each case starts from a fresh strip of two 100 ms frames. In the ten-millisecond run, the timer
// reaches 100 after ten steps, which is not past. Step 11 gives 110: frame 1 with 10 left. Step 21
// gives 110 again: the strip wraps to frame 0 or, when not looping, stays on frame 1, again with
// 10 left. Four more steps leave 50.
TEST_F(AnimationTest, SharedTimerAdvancesOneFrameStrictlyPastItsDuration) {
    struct Case {
        bool looping;
        std::vector<double> steps;
        int32_t frame;
        double timer;
    };
    std::vector<double> tenMs(25, 10.0);
    const Case cases[] = {
        {false, tenMs, 1, 50},    // stays on its last frame, the timer keeps counting past it
        {true, tenMs, 0, 50},     // wraps to the first frame
        {true, {250}, 1, 150},    // one frame per call, the rest stays on the timer
        {true, {250, 0}, 0, 50},  // the next call takes the next frame, even with no time
        {true, {100}, 0, 100},    // exactly the duration is not past it
    };
    // With {250, 0}, the first call leaves frame 1 and 150. The second call still finds 150 past
    // 100, so it takes frame 0 and leaves 50 without adding any time.
    for (const auto& c : cases) {
        auto a = strip({100, 100}, c.looping);
        for (double s : c.steps) a->update(s);
        EXPECT_EQ(a->sharedFrameIndex, c.frame)
            << "looping " << c.looping << ", " << c.steps.size() << " steps";
        EXPECT_DOUBLE_EQ(a->sharedTimer, c.timer)
            << "looping " << c.looping << ", " << c.steps.size() << " steps";
    }
}

// With a single frame there is nothing to step to, so the whole 500 stays on the timer.
TEST_F(AnimationTest, OneFrameStripCountsTimeButNeverChangesFrame) {
    auto a = strip({100}, true);
    a->update(500);
    EXPECT_EQ(a->sharedFrameIndex, 0);
    EXPECT_DOUBLE_EQ(a->sharedTimer, 500);
}

TEST_F(AnimationTest, UpdateAllAdvancesOnlyLoopingStripsOfSeveralFrames) {
    // The strips the fixture loaded would otherwise be counted and updated alongside these three.
    Animation::allAnimations.clear();  // the fixture's own strips
    auto looping =
        Animation::create(0, "a", 1, {}, {}, true, true, 64, 32, 0, 0, {100, 100}, 2, 2, 1, 12345);
    auto once =
        Animation::create(1, "b", 1, {}, {}, false, true, 64, 32, 0, 0, {100, 100}, 2, 2, 1, 12345);
    auto still =
        Animation::create(2, "c", 1, {}, {}, true, true, 32, 32, 0, 0, {100}, 1, 1, 1, 12345);
    // Only the looping two-frame strip is kept by create. The one-shot strip and the one-frame
    // strip are built but not registered.
    ASSERT_EQ(Animation::allAnimations.size(), 1u);
    // At 150, past the 100 ms of frame 0, the registered strip moves to frame 1. The unregistered
    // strips are not touched, so their timers stay at 0.
    Animation::updateAll(150);
    EXPECT_EQ(looping->sharedFrameIndex, 1);
    EXPECT_DOUBLE_EQ(once->sharedTimer, 0);
    EXPECT_DOUBLE_EQ(still->sharedTimer, 0);
}

// The display steps its own timer the same way the strip does: 250 gives frame 1 and 150 left. A
// call with no time then still takes frame 0, leaving 50.
TEST_F(AnimationTest, SheetDisplayKeepsItsOwnTimerOneFramePerCall) {
    auto d = display({100, 100}, true);
    d->update(250);
    EXPECT_EQ(d->getCurrentFrame(), 1);
    EXPECT_DOUBLE_EQ(d->timer, 150);
    EXPECT_TRUE(d->needsBitmapUpdate());
    // Redrawing here means the flag seen next comes from the frame change in the following update,
    // not from the first one.
    d->updateBitmap();
    d->update(0);
    EXPECT_EQ(d->getCurrentFrame(), 0);
    EXPECT_DOUBLE_EQ(d->timer, 50);
    EXPECT_TRUE(d->needsBitmapUpdate());

    auto once = display({100, 100}, false);
    // Frame 0 passes to frame 1 on the second call, and the third call finds the display on its
    // last frame, finished.
    for (int i = 0; i < 3; ++i) once->update(150);
    EXPECT_EQ(once->getCurrentFrame(), 1);
    EXPECT_TRUE(once->isFinished());
    once->reset();
    EXPECT_FALSE(once->isFinished());
    EXPECT_EQ(once->getCurrentFrame(), 0);
}

// The model loops and sits on frame 1 with 30 on its timer.
TEST_F(AnimationTest, LoopingDisplayFollowsItsModelAndOtherwiseIgnoresIt) {
    auto model = strip({100, 100}, true, true);
    model->sharedFrameIndex = 1;
    model->sharedTimer = 30;
    auto follower = display({100, 100}, true, model);
    // A looping display with a model copies the model's frame and timer, so the 999 passed in has
    // no effect.
    follower->update(999);
    EXPECT_EQ(follower->getCurrentFrame(), 1);
    EXPECT_DOUBLE_EQ(follower->timer, 30);

    // This display does not loop, so it counts its own 40 from frame 0 and ignores the model.
    auto own = display({100, 100}, false, model);
    own->update(40);
    EXPECT_EQ(own->getCurrentFrame(), 0);
    EXPECT_DOUBLE_EQ(own->timer, 40);

    // Setting a frame moves the shared frame, and with it every actor that shows the strip.
    follower->setFrame(0);
    EXPECT_EQ(model->sharedFrameIndex, 0);
}

// After 150 and then 30, the display is on frame 1 with 80 on its timer. Both -1 and 2 fall
// outside its two frames.
TEST_F(AnimationTest, SetFrameOutOfRangeSelectsTheFirstAndRestartsTheTimer) {
    for (int32_t frame : {-1, 2}) {
        auto d = display({100, 100}, true);
        d->update(150);
        d->update(30);
        d->setFrame(frame);
        EXPECT_EQ(d->getCurrentFrame(), 0) << frame;
        EXPECT_DOUBLE_EQ(d->timer, 0) << frame;
    }
}

// The display starts from the strip's own list but copies it on the first write, so the strip's
// durations stay 100, 100.
TEST_F(AnimationTest, ChangingADurationNeverWritesTheStripsList) {
    auto a = strip({100, 100}, true);
    auto sheet =
        std::make_shared<kit::Tilesheet>(std::make_shared<kit::BitmapData>(64, 32, true, 0));
    SheetAnimation d(sheet, a->sharedDurations(), 32, 32, true, nullptr);
    d.setFrameDuration(0, 50);
    EXPECT_EQ(a->durations, (std::vector<int32_t>{100, 100}));
    EXPECT_EQ(d.getFrameDurations(), (std::vector<int32_t>{50, 100}));
    d.setFrameDuration(5, 70);  // outside the list: ignored
    d.setFrameDurations(20);
    EXPECT_EQ(d.getFrameDurations(), (std::vector<int32_t>{20, 20}));
    EXPECT_EQ(a->durations, (std::vector<int32_t>{100, 100}));
}

// Matching is exact: "add" in lower case gives the same 4 as NORMAL. Each upper-case blend name
// adds a distinct bit to 4, and tinting drops that bit.
TEST_F(AnimationTest, RedrawTileFlagsFollowTheExactBlendNameUnlessTinted) {
    struct Case {
        std::string blend;
        bool tint;
        int32_t flags;
    };
    const Case cases[] = {{"add", false, 4},          {"ADD", false, 0x10004},
                          {"ADD", true, 4},           {"MULTIPLY", false, 0x20004},
                          {"SCREEN", false, 0x40004}, {"NORMAL", false, 4}};
    for (const auto& c : cases) {
        auto d = display({100}, true);
        d->blendName = c.blend;
        d->tint = c.tint;
        d->redValue = 0.5;
        d->updateBitmap();
        EXPECT_EQ(d->tileFlags(), c.flags) << c.blend << " tint " << c.tint;
        // Each redraw leaves exactly one drawing command.
        ASSERT_EQ(d->graphics->commands().size(), 1u) << c.blend;
        // The fourth data entry carries redValue only when tinted, and 1 otherwise.
        EXPECT_DOUBLE_EQ(d->data[3], c.tint ? 0.5 : 1.0) << c.blend;
    }
}

// Both displays show 32-pixel frames. At SCALE 2 a frame is 64 pixels wide, so centring it puts
// its corner at -32, -32.
TEST_F(AnimationTest, DisplaysAreCentredOnTheirOriginAtTheAssetScale) {
    Engine::SCALE = 2;
    BitmapAnimation b(std::make_shared<kit::BitmapData>(64, 32, true, 0), 2, 2, 1,
                      std::make_shared<const std::vector<int32_t>>(std::vector<int32_t>{100, 100}),
                      true, nullptr);
    // The 64-pixel bitmap with 2 in the frame-count arguments gives the 32-pixel frameWidth
    // checked below.
    EXPECT_DOUBLE_EQ(b.x, -32);
    EXPECT_DOUBLE_EQ(b.y, -32);
    EXPECT_EQ(b.frameWidth, 32);
    auto d = display({100}, true);
    EXPECT_DOUBLE_EQ(d->x, -32);
    EXPECT_DOUBLE_EQ(d->y, -32);
}

// The two halves of the sheet are filled with different colours, so the pixel at (5, 5) shows
// which frame was copied.
TEST_F(AnimationTest, BitmapDisplayCopiesTheCurrentFrameOntoItsSurface) {
    auto sheet = std::make_shared<kit::BitmapData>(64, 32, true, 0);
    sheet->fillRect(kit::Rectangle(0, 0, 32, 32), static_cast<int32_t>(0xFFFF0000));
    sheet->fillRect(kit::Rectangle(32, 0, 32, 32), static_cast<int32_t>(0xFF00FF00));
    BitmapAnimation b(sheet, 2, 2, 1,
                      std::make_shared<const std::vector<int32_t>>(std::vector<int32_t>{100, 100}),
                      true, nullptr);
    // Frame 0 is copied when the display is built.
    EXPECT_EQ(static_cast<uint32_t>(b.getCurrentImage()->getPixel32(5, 5)), 0xFFFF0000u);
    // At 150 the display moves to frame 1, but its surface keeps frame 0 until updateBitmap copies
    // the new frame.
    b.update(150);
    ASSERT_TRUE(b.needsBitmapUpdate());
    b.updateBitmap();
    EXPECT_EQ(static_cast<uint32_t>(b.getCurrentImage()->getPixel32(5, 5)), 0xFF00FF00u);
    // The display loops, so reaching its last frame does not finish it.
    EXPECT_FALSE(b.isFinished());
}

// Scripts and data make both displays from their dotted names and drive them through their
// fields and the animation interface by name.
TEST_F(AnimationTest, DisplaysAreMadeAndDrivenByName) {
    // Both classes are touched before creating them by name, so that the dotted names below
    // resolve.
    SheetAnimation::staticClass();
    BitmapAnimation::staticClass();
    using rt::Value;
    auto call = [](const rt::Ref& o, const char* name, std::vector<Value> args = {}) {
        return rt::callMethod(*o, name, args);
    };
    auto ints = [](std::vector<int32_t> v) { return rt::Conv<std::vector<int32_t>>::to(v); };

    auto model = strip({100, 100}, false);
    auto tiles =
        std::make_shared<kit::Tilesheet>(std::make_shared<kit::BitmapData>(64, 32, true, 0));
    tiles->addTileRect(kit::Rectangle(0, 0, 32, 32));
    tiles->addTileRect(kit::Rectangle(32, 0, 32, 32));
    rt::Ref sheet = rt::createInstance(
        "com.vennic.graphics.SheetAnimation",
        {Value(tiles), ints({100, 100}), Value(32), Value(32), Value(false), Value(model)});
    ASSERT_TRUE(sheet);
    auto* typed = static_cast<SheetAnimation*>(sheet.get());
    EXPECT_EQ(typed->tilesheet, tiles);
    EXPECT_EQ(rt::getField(*sheet, "model").as<Animation>(), model);
    EXPECT_EQ(call(sheet, "getNumFrames").asInt(), 2);
    // The model here does not loop, so the display counts its own time: frame 1 with 50 left.
    call(sheet, "update", {Value(150.0)});
    EXPECT_EQ(call(sheet, "getCurrentFrame").asInt(), 1);
    EXPECT_DOUBLE_EQ(rt::getField(*sheet, "timer").number(), 50);
    EXPECT_TRUE(call(sheet, "needsBitmapUpdate").asBool());
    rt::setField(*sheet, "blendName", Value("ADD"));
    call(sheet, "updateBitmap");
    // The blend name set by name behaves the same as one set directly: 0x10004 for ADD.
    EXPECT_EQ(typed->tileFlags(), 0x10004);
    EXPECT_EQ(rt::getField(*sheet, "data").as<rt::List>()->get(2).number(), 1);
    // Durations written by name are the display's own: the strip keeps its list.
    rt::setField(*sheet, "durations", ints({10, 20, 30}));
    EXPECT_TRUE(rt::getField(*sheet, "individualDurations").asBool());
    EXPECT_EQ(typed->getFrameDurations(), (std::vector<int32_t>{10, 20, 30}));
    EXPECT_EQ(model->durations, (std::vector<int32_t>{100, 100}));
    // The write to entry 1 is read back through the field, not through the typed accessor.
    call(sheet, "setFrameDuration", {Value(1), Value(5)});
    auto read = rt::getField(*sheet, "durations").as<rt::List>();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->get(1).asInt(), 5);

    auto strip64 = std::make_shared<kit::BitmapData>(64, 32, true, 0);
    strip64->fillRect(kit::Rectangle(32, 0, 32, 32), static_cast<int32_t>(0xFF00FF00));
    // The empty value passed as model gives a bitmap display with no model.
    rt::Ref bitmap = rt::createInstance(
        "com.vennic.graphics.BitmapAnimation",
        {Value(strip64), Value(2), Value(2), Value(1), ints({100, 100}), Value(false), Value()});
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(rt::getField(*bitmap, "frameWidth").asInt(), 32);
    EXPECT_EQ(rt::getField(*bitmap, "sheet").as<kit::BitmapData>(), strip64);
    // Frame 1 starts 32 pixels into the strip, which the region's x shows after the redraw.
    call(bitmap, "setFrame", {Value(1)});
    call(bitmap, "updateBitmap");
    EXPECT_EQ(rt::getField(*bitmap, "region").as<kit::Rectangle>()->x, 32);
    auto image = call(bitmap, "getCurrentImage").as<kit::BitmapData>();
    ASSERT_TRUE(image);
    EXPECT_EQ(static_cast<uint32_t>(image->getPixel32(5, 5)), 0xFF00FF00u);
    // The display does not loop and already sits on its last frame, so passing its duration
    // finishes it.
    call(bitmap, "update", {Value(150.0)});
    EXPECT_TRUE(call(bitmap, "isFinished").asBool());

    // Arguments of the wrong kind make an empty display rather than a fault.
    rt::Ref odd = rt::createInstance("com.vennic.graphics.SheetAnimation",
                                     {Value("sheet"), Value("durations")});
    ASSERT_TRUE(odd);
    EXPECT_EQ(call(odd, "getNumFrames").asInt(), 0);
    call(odd, "update", {Value(500.0)});
    EXPECT_EQ(call(odd, "getCurrentFrame").asInt(), 0);
}

}  // namespace
