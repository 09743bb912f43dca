/*
 * Checks how ScreenScale::decide turns a screen or window size and a list of enabled scale flags
 * into the engine's asset scale and image folder, the offset and scale factors of the stage's
 * image, and a trace of each step. decide writes shared state: Engine::SCALE, Engine::IMG_BASE,
 * device flags and, in some scale modes, the configured stage size. For that reason the fixture
 * reruns MyAssets::configure and Engine::resetStatics before and after every test. fullScreen
 * builds a full-screen request against a 1280x720 stage at 96 DPI, and messages turns a trace
 * capture into its texts.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameConfig.h"
#include "engine/ScreenScale.h"
#include "scripts/MyAssets.h"

using com::vennic::Engine;
using com::vennic::GameConfig;
using com::vennic::ScreenScale;

namespace {

// Each case starts from the game's configuration and puts back what the decision rewrote.
class ScreenScaleTest : public ::testing::Test {
protected:
    // A reference to the shared current configuration, not a copy, so a scaleMode or stage size
    // set here is what every later decide call reads until TearDown configures again.
    GameConfig& config = GameConfig::current();

    void SetUp() override {
        scripts::MyAssets::configure();
        Engine::resetStatics();
    }
    void TearDown() override {
        scripts::MyAssets::configure();
        Engine::resetStatics();
    }

    // Only the screen size and the flags vary; with the stage fixed at 1280x720, a 1920-wide
    // screen gives 1920 / 1280 = 1.5.
    static ScreenScale fullScreen(double w, double h, std::vector<bool> scales) {
        ScreenScale s;
        s.full = true;
        s.stageWidth = 1280;
        s.stageHeight = 720;
        s.screenResolutionX = w;
        s.screenResolutionY = h;
        s.screenDPI = 96;
        s.scales = std::move(scales);
        return s;
    }
    static std::vector<std::string> messages(const rt::TraceCapture& t) {
        std::vector<std::string> out;
        for (const auto& l : t.lines()) {
            EXPECT_EQ(l.unit, "Universal");
            out.push_back(l.message);
        }
        return out;
    }
};

// Five flags, one per asset scale in the order 1x, 1.5x, 2x, 3x, 4x, as the cases below show by
// turning off positions 1 and 2.
const std::vector<bool> kAll(5, true);

}  // namespace

// The chosen scale is the largest enabled one the screen can hold: 2560x1440 holds the 1280x720
// stage twice and picks 2x, and with 2x off the next smaller enabled scale, 1.5x, is used.
TEST_F(ScreenScaleTest, TheAssetScaleIsTheLargestThatFitsAndIsEnabled) {
    struct Case {
        double w, h;
        std::vector<bool> scales;
        double scale;
        const char* folder;
    } cases[] = {
        {1920, 1080, kAll, 1.5, "1.5x"},
        {1920, 1080, {true, false, true, true, true}, 1.0, "1x"},  // 1.5x off: down to 1x
        {2560, 1440, kAll, 2.0, "2x"},
        {2560, 1440, {true, true, false, true, true}, 1.5, "1.5x"},  // 2x off: next smaller
        {3840, 2160, kAll, 3.0, "3x"},
        {5120, 2880, kAll, 4.0, "4x"},
        {5120, 2880, {true, true, true}, 2.0, "2x"},  // positions past the list are off
        {1080, 1920, kAll, 1.5, "1.5x"},              // portrait screen: the long side counts
        {1024, 600, kAll, 1.0, "1x"},                 // smaller than the stage
        {1920, 1080, {false}, 1.0, "1x"},             // the 1x flag is never read
    };
    for (const auto& c : cases) {
        ScreenScale s = fullScreen(c.w, c.h, c.scales);
        rt::TraceCapture trace;
        s.decide();
        EXPECT_EQ(Engine::SCALE, c.scale) << c.w << "x" << c.h;
        EXPECT_EQ(Engine::IMG_BASE, c.folder) << c.w << "x" << c.h;
        EXPECT_EQ(config.stageWidth, 1280) << "the configured size comes back";
        EXPECT_EQ(config.stageHeight, 720);
    }
}

// At 1920x1080 the trace runs through the stage and screen sizes, the DPI, the theoretical scale
// 1.5, the largest scale 4 and the chosen asset scale. It then gives three bare lines for width,
// height and landscape, the algorithm, and the two scale factors.
TEST_F(ScreenScaleTest, FullScreenStartTracesEveryStep) {
    ScreenScale s = fullScreen(1920, 1080, kAll);
    rt::TraceCapture trace;
    s.decide();
    EXPECT_EQ(messages(trace),
              (std::vector<std::string>{
                  "Stage Width: 1280", "Stage Height: 720", "Screen Width: 1920",
                  "Screen Height: 1080", "Screen DPI: 96", "Theoretical Scale: 1.5", "Max Scale: 4",
                  "Engine Scale: 1.5x", "1920", "1080", "true",
                  "Algorithm: No Scaling (Integer Scaling)", "Scale X: 1", "Scale Y: 1"}));
    EXPECT_EQ(s.x, 0);
    EXPECT_EQ(s.y, 0);
    // 1280x720 times 1.5 is 1920x1080, so the image fills the screen with no offset.
    EXPECT_EQ(s.clipWidth, 1920) << "the clip holds the stage at the asset scale";
    EXPECT_EQ(s.clipHeight, 1080);

    // 1.5x disabled: the asset scale falls to 1x while the theoretical scale stays 1.5.
    ScreenScale t = fullScreen(1920, 1080, {true, false, true, true, true});
    rt::TraceCapture trace2;
    t.decide();
    EXPECT_TRUE(trace2.contains("Theoretical Scale: 1.5"));
    EXPECT_TRUE(trace2.contains("Engine Scale: 1x"));
    // Integer scaling: 1920x1080 holds the 1280x720 stage once; the rest is the border.
    EXPECT_EQ(t.scaleX, 1);
    // The 1x image is 1280x720, so the offsets are (1920 - 1280) / 2 = 320 and (1080 - 720) / 2 =
    // 180.
    EXPECT_EQ(t.x, 320);
    EXPECT_EQ(t.y, 180);
}

// With full left unset, a stage equal to the configured 1280x720 takes scale and folder straight
// from the configuration and traces neither a theoretical scale nor an algorithm.
TEST_F(ScreenScaleTest, AWindowAtTheConfiguredSizeSkipsTheSizeTests) {
    ScreenScale s;
    s.stageWidth = 1280;
    s.stageHeight = 720;
    s.scales = kAll;
    rt::TraceCapture trace;
    s.decide();
    EXPECT_EQ(Engine::SCALE, config.gameScale);
    EXPECT_EQ(Engine::IMG_BASE, config.gameImageBase);
    EXPECT_FALSE(trace.contains("Theoretical Scale"));
    EXPECT_FALSE(trace.contains("Algorithm"));
    EXPECT_EQ(s.scaleX, 1);
    EXPECT_EQ(s.clipWidth, 1280);
    EXPECT_EQ(s.clipHeight, 720);
}

// The 2560x1440 window is measured as a 2560-wide screen: 2560 / 1280 = 2 picks the 2x assets,
// whose image already has the window's size.
TEST_F(ScreenScaleTest, AWindowOfAnotherSizeIsFittedLikeAScreen) {
    ScreenScale s;
    s.stageWidth = 2560;
    s.stageHeight = 1440;
    s.screenResolutionX = 9999;  // not consulted: the window's size stands in for the screen's
    s.screenResolutionY = 9999;
    s.scales = kAll;
    rt::TraceCapture trace;
    s.decide();
    EXPECT_TRUE(trace.contains("Screen Width: 2560"));
    EXPECT_EQ(Engine::SCALE, 2.0);
    EXPECT_EQ(s.scaleX, 1) << "the 2560x1440 image of the stage fills the window";
}

// On 1600x1200, 1600 / 1280 = 1.25 is below 1.5, so 1x assets are used. Integer scaling centres
// the image once. Stretch scales each axis by its own ratio. Letterbox takes the smaller ratio,
// 1.25, and centres vertically by (1200 - 900) / 2 = 150. Fill takes the larger ratio and
// overflows to a negative x. Modes 1 and 5 grow the configured stage instead, and mode 9 behaves
// like mode 0.
TEST_F(ScreenScaleTest, EachScaleModeTracesItsAlgorithm) {
    struct Case {
        int32_t mode;
        const char* algorithm;
        bool bareLines;
        double scaleX, scaleY, x, y;
        int32_t stageW, stageH;  // configured size afterwards
    } cases[] = {
        // 1600x1200 screen, 1x assets (1.5 needs 1920 wide): s = 1600/1280 = 1.25, 1200/720.
        {0, "Algorithm: No Scaling (Integer Scaling)", true, 1, 1, 160, 240, 1280, 720},
        {1, "Algorithm: Full Screen", false, 1, 1, 0, 0, 1600, 1200},
        {2, "Algorithm: Stretch to Fit", false, 1.25, 1200.0 / 720, 0, 0, 1280, 720},
        {3, "Algorithm: Scale to Fit (Letterbox)", true, 1.25, 1.25, 0, 150, 1280, 720},
        {4, "Algorithm: Scale to Fit (Fill)", true, 1200.0 / 720, 1200.0 / 720,
         (1600 - 1200.0 / 720 * 1280) * 0.5, (1200 - 1200.0 / 720 * 720) * 0.5, 1280, 720},
        {5, "Algorithm: Scale to Fit (Full Screen)", true, 1.25, 1.25, 0, 0, 1280, 960},
        {9, "Algorithm: No Scaling (Integer Scaling)", true, 1, 1, 160, 240, 1280, 720},
    };
    for (const auto& c : cases) {
        // Modes 1 and 5 rewrite the configured stage size, so each case restores 1280x720 before
        // deciding; scaleMode itself stays set until TearDown.
        config.scaleMode = c.mode;
        config.stageWidth = 1280;
        config.stageHeight = 720;
        ScreenScale s = fullScreen(1600, 1200, kAll);
        rt::TraceCapture trace;
        s.decide();
        EXPECT_TRUE(trace.contains(c.algorithm)) << c.mode;
        // The three bare lines (width, height, landscape) come only with the centring modes.
        EXPECT_EQ(trace.lines().size(), c.bareLines ? 14u : 11u) << c.mode;
        EXPECT_DOUBLE_EQ(s.scaleX, c.scaleX) << c.mode;
        EXPECT_DOUBLE_EQ(s.scaleY, c.scaleY) << c.mode;
        EXPECT_DOUBLE_EQ(s.x, c.x) << c.mode;
        EXPECT_DOUBLE_EQ(s.y, c.y) << c.mode;
        // Mode 1 takes the whole 1600x1200 screen as the stage; mode 5 keeps the width and grows
        // the height to 1200 / 1.25 = 960.
        EXPECT_EQ(config.stageWidth, c.stageW) << c.mode;
        EXPECT_EQ(config.stageHeight, c.stageH) << c.mode;
    }
}

// A 1024x768 screen sets isTabletIOS and leaves isStandardIOS false.
TEST_F(ScreenScaleTest, DeviceSizesSetTheirFlags) {
    ScreenScale s = fullScreen(1024, 768, kAll);
    rt::TraceCapture trace;
    s.decide();
    EXPECT_TRUE(Engine::isTabletIOS);
    EXPECT_FALSE(Engine::isStandardIOS);
    EXPECT_TRUE(trace.contains("Theoretical Scale: 1"));
}
