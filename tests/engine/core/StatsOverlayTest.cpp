// The frame-rate and memory overlay the configuration's console setting puts on the stage.

#include "EngineHarness.h"
#include "engine/GameConfig.h"
#include "graphics/StatsOverlay.h"
#include "graphics/fonts/Label.h"
#include "kit/geom/Rectangle.h"

using namespace enginetest;
using com::vennic::graphics::StatsOverlay;

namespace {

class StatsOverlayTest : public EngineHarness {
protected:
    // The console flag is set before open so that the engine builds the overlay, and it is cleared
    // only after close; configure then restores the remaining settings.
    void SetUp() override {
        scripts::MyAssets::showConsole = true;
        open();
    }
    void TearDown() override {
        close();
        scripts::MyAssets::showConsole = false;
        scripts::MyAssets::configure();
    }
    std::string text() const { return engine->stats->label()->get_text(); }
    // rfind starting at position 0 can only match at the start, so this is a prefix test.
    static bool startsWith(const std::string& s, const std::string& head) {
        return s.rfind(head, 0) == 0;
    }
};

using WithoutConsole = EngineHarness;

}  // namespace

TEST_F(StatsOverlayTest, ItSitsAboveTheRootSpriteAndShowsTheLastSecondsRateTwiceASecond) {
    auto stats = engine->stats;
    ASSERT_NE(stats, nullptr);
    auto stage = kit::Lib::stage();
    ASSERT_EQ(stats->parentRef(), stage);
    EXPECT_GT(stage->getChildIndex(stats), stage->getChildIndex(kit::Lib::current()))
        << "drawn above the root sprite";
    EXPECT_EQ(stats->x, 0);
    EXPECT_EQ(stats->y, 0);
    EXPECT_GT(stats->memoryMB(), 1) << "the test process's own resident memory";
    EXPECT_TRUE(startsWith(text(), "FPS: 0\nMEM: ")) << text();
    EXPECT_NE(text().find(" MB"), std::string::npos) << text();

    const std::string first = text();
    // 24 frames of 20 ms reach 480 ms, short of the first refresh; the 25th frame, at 500 ms,
    // shows 25 frames in half a second as 50.
    for (int i = 0; i < 24; ++i) frame(20);
    EXPECT_EQ(text(), first) << "no refresh before half a second";
    frame(20);  // 500 ms: 25 frames
    EXPECT_EQ(stats->framesPerSecond(), 50);
    EXPECT_TRUE(startsWith(text(), "FPS: 50\nMEM: ")) << text();
    // 49 frames of 10 ms end at 990 ms; the 50th reaches the next refresh, where the last second
    // holds 25 + 50 = 75 frames.
    for (int i = 0; i < 49; ++i) frame(10);
    EXPECT_EQ(stats->framesPerSecond(), 50) << "no refresh within the half second";
    frame(10);  // 1000 ms: 25 + 50 frames in the last second
    EXPECT_EQ(stats->framesPerSecond(), 75);
    // At 1500 ms the last second holds 50 + 50 frames of 10 ms and none of the first 20 ms frames,
    // which gives 100.
    for (int i = 0; i < 50; ++i) frame(10);
    EXPECT_EQ(stats->framesPerSecond(), 100) << "the first half second has left the window";
    EXPECT_TRUE(startsWith(text(), "FPS: 100\nMEM: ")) << text();
}

TEST_F(StatsOverlayTest, FullScreenAndBackPutItAgainstTheRightEdge) {
    auto stats = engine->stats;
    ASSERT_NE(stats, nullptr);
    double width = stats->getBounds(stats.get())->width;
    EXPECT_GT(width, 0);
    backend->setScreen({1920, 1080, 96});
    const auto& config = com::vennic::GameConfig::current();
    // The windowed edge is the configured stage width times the game scale, cut to whole pixels.
    const double windowEdge = static_cast<int32_t>(config.stageWidth * config.gameScale);
    ASSERT_NE(windowEdge, 1920) << "the two edges must differ for the test to tell them apart";
    // Whichever way the engine started, two toggles visit both states.
    for (int i = 0; i < 2; ++i) {
        // Moving the overlay away first shows that each toggle places it anew, at the active edge
        // minus its own width.
        stats->x = stats->y = -7;
        engine->toggleFullscreen();
        SCOPED_TRACE(engine->isFullScreen ? "full screen" : "window");
        EXPECT_EQ(stats->x, (engine->isFullScreen ? 1920 : windowEdge) - width);
        EXPECT_EQ(stats->y, 0);
    }
}

// The harness alone leaves the console flag off, so the engine has no overlay and no stage child
// is one.
TEST_F(WithoutConsole, ThereIsNoStatisticsOverlay) {
    EXPECT_EQ(engine->stats, nullptr);
    auto stage = kit::Lib::stage();
    for (int i = 0; i < stage->numChildren(); ++i)
        EXPECT_EQ(std::dynamic_pointer_cast<StatsOverlay>(stage->getChildAt(i)), nullptr);
}
