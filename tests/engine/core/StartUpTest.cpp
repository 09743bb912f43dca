#include "EngineHarness.h"
#include "engine/ApplicationMain.h"
#include "engine/Universal.h"
#include "kit/geom/Rectangle.h"
#include "scripts/ClassList.h"

using namespace enginetest;

namespace {

// The window of the game on a headless screen of a chosen size, with the root sprite put on the
// stage the way start-up does it.
class StartUp : public ::testing::Test {
protected:
    std::shared_ptr<kit::HeadlessBackend> backend = std::make_shared<kit::HeadlessBackend>();

    void SetUp() override {
        // Start-up loads the game's data, which makes the game's configuration class by name.
        scripts::registerAllClasses();
        Engine::resetGameState();
        freshData();
        kit::Lib::useBackend(backend);
    }
    void TearDown() override {
        Universal::theEngine.reset();
        kit::Lib::shutdown();
        kit::Lib::useBackend(nullptr);
        Engine::resetGameState();
        freshData();
        scripts::MyAssets::configure();  // start-up rewrote the stage size
    }

    void start(int32_t screenW, int32_t screenH) {
        backend->setScreen({screenW, screenH, 96});
        kit::Lib::open(1280, 720, 65, 0, 152, "Clattermoor");
        Universal::main();
    }

    static std::shared_ptr<Universal> rootSprite() {
        auto current = kit::Lib::current();
        return current->numChildren() ? std::dynamic_pointer_cast<Universal>(current->getChildAt(0))
                                      : nullptr;
    }
};

}  // namespace

TEST_F(StartUp, AFullScreenStartChoosesTheScaleAndMakesTheEngine) {
    struct Case {
        int32_t w, h;
        double scale;
        const char* folder;
        double x, y;
        int32_t clipW, clipH;
    } cases[] = {
        {1920, 1080, 1.5, "1.5x", 0, 0, 1920, 1080},
        // 2x would fit but is disabled in the fixture: 1.5x, centred on the larger screen.
        {2560, 1440, 1.5, "1.5x", 320, 180, 1920, 1080},
        {1280, 800, 1.0, "1x", 0, 40, 1280, 720},
    };
    for (const auto& c : cases) {
        InFolder here(fixture("start"));
        rt::TraceCapture trace;
        start(c.w, c.h);
        auto universal = rootSprite();
        ASSERT_NE(universal, nullptr);
        EXPECT_EQ(Engine::SCALE, c.scale) << c.w;
        EXPECT_EQ(Engine::IMG_BASE, c.folder) << c.w;
        EXPECT_EQ(universal->x, c.x) << c.w;
        EXPECT_EQ(universal->y, c.y) << c.w;
        auto clip = universal->getScrollRect();
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->width, c.clipW);
        EXPECT_EQ(clip->height, c.clipH);
        EXPECT_TRUE(backend->fullScreen());
        EXPECT_EQ(kit::Lib::stage()->displayState(),
                  kit::StageDisplayState::FULL_SCREEN_INTERACTIVE);
        ASSERT_NE(Universal::theEngine, nullptr);
        EXPECT_EQ(Engine::engine, Universal::theEngine.get());
        EXPECT_EQ(Universal::theEngine->root, universal);
        EXPECT_EQ(Engine::screenWidth, 1280) << "the engine sees the configured stage size";
        EXPECT_EQ(Engine::stage, kit::Lib::stage());
        EXPECT_TRUE(trace.contains("Algorithm: No Scaling (Integer Scaling)"));
        TearDown();
        SetUp();
    }
}

TEST_F(StartUp, TheEngineRunsOnTheWindowsFrames) {
    InFolder here(fixture("start"));
    backend->quitAt(1000);
    int frames = 0;
    kit::Lib::create(
        [&] {
            Universal::main();
            Universal::theEngine->whenDrawingListeners->push(rt::Value(rt::fn([&] { ++frames; })));
        },
        1280, 720, 65, 0, 152, "Clattermoor");
    EXPECT_EQ(frames, 65) << "one drawing pass per frame";
}

TEST_F(StartUp, AGameDescriptionWithoutProjectScalesStopsStartUp) {
    InFolder here(fixture("no-project-scales"));
    try {
        start(1920, 1080);
        FAIL() << "start-up went on";
    } catch (const rt::TextError& e) {
        EXPECT_NE(std::string(e.text()).find("projectScales"), std::string::npos) << e.text();
    }
    EXPECT_EQ(Universal::theEngine, nullptr);
}

TEST_F(StartUp, TheLoadedStepMovesToTheExecutablesFolderAndFindsTheRootByName) {
    scripts::registerAllClasses();
    InFolder here(fixture("start"));
    kit::Lib::open(1280, 720, 65, 0, 152, "Clattermoor");
    // The test program's folder has no game description: the root sprite, found by its class
    // name, fails to read it there, which shows both the folder change and the lookup.
    try {
        ApplicationMain::onLoaded();
        FAIL() << "the game description was found outside the executable's folder";
    } catch (const rt::TextError& e) {
        EXPECT_NE(e.text().find("assets/data/game.xml"), std::string::npos) << e.text();
    }
    EXPECT_EQ(std::filesystem::current_path(), ApplicationMain::executableFolder());
    EXPECT_EQ(kit::Lib::stage()->align, kit::StageAlign::TOP_LEFT);
    EXPECT_EQ(kit::Lib::stage()->scaleMode, kit::StageScaleMode::NO_SCALE);
    EXPECT_NE(kit::Lib::current()->loaderInfo, nullptr);
}

// Start-up registers the application's identity (which names the local store's folder) before
// it opens the window.
TEST_F(StartUp, MainRegistersTheIdentityBeforeOpeningTheWindow) {
    InFolder here(fixture("start"));
    kit::Lib::setPackage("", "", "", "");
    // A window that notes the identity known when it is made.
    struct NotingBackend : kit::HeadlessBackend {
        kit::Lib::Package atOpen;
        bool open(const kit::WindowConfig& config) override {
            atOpen = kit::Lib::package();
            return HeadlessBackend::open(config);
        }
    };
    auto noting = std::make_shared<NotingBackend>();
    kit::Lib::useBackend(noting);
    const kit::Lib::Package& atOpen = noting->atOpen;
    // The test program's folder has no game description, so start-up stops once the window is
    // open.
    EXPECT_THROW(ApplicationMain::main(), rt::TextError);
    EXPECT_EQ(noting->config().title, "Clattermoor");
    EXPECT_EQ(atOpen.company, "Vennic");
    EXPECT_EQ(atOpen.file, "Clattermoor");
    EXPECT_EQ(atOpen.version, "1.0");
    EXPECT_EQ(atOpen.packageId.rfind("com.vennic.", 0), 0u) << atOpen.packageId;
    kit::Lib::setPackage("", "", "", "");
}
