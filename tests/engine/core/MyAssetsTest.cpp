/*
 * Tests the game's MyAssets configuration class. Creating it by name defines the controls, and its
 * statics read through the runtime but refuse writes. Registering classes hands its settings to
 * GameConfig, and it lists scenes and preloaded files. The fixture registers classes and resets
 * engine state as start-up does. Afterwards it reconfigures MyAssets and clears the default
 * library and the asset cache before the next test.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameConfig.h"
#include "engine/Input.h"
#include "kit/assets/Assets.h"
#include "kit/display/BitmapData.h"
#include "scripts/ClassList.h"
#include "scripts/MyAssets.h"

using com::vennic::Engine;
using com::vennic::GameConfig;
using com::vennic::Input;
using rt::Value;

namespace {

// A library that answers every image and text it is asked for and remembers the ids.
class RecordingLibrary : public kit::AssetLibrary {
public:
    // Every id passed to getBitmapData or getText, in the order requested.
    std::vector<std::string> asked;
    // Answers that every asset exists, so the loader requests each file it lists.
    bool exists(const std::string& id, const std::string&) override { return true; }
    kit::BitmapDataRef getBitmapData(const std::string& id) override {
        asked.push_back(id);
        // A 1x1 bitmap is enough for the caller to store a non-null image.
        return std::make_shared<kit::BitmapData>(1, 1);
    }
    rt::Value getText(const std::string& id) override {
        asked.push_back(id);
        return Value("<font/>");
    }
};

class Configuration : public ::testing::Test {
protected:
    void SetUp() override {
        scripts::registerAllClasses();  // as the process entry does
        Engine::resetGameState();
    }
    void TearDown() override {
        scripts::MyAssets::configure();
        // Removes a library a test registered, such as the RecordingLibrary below, so later
        // lookups do not reach it.
        kit::Assets::unloadLibrary("default");
        kit::Assets::clearCache();
        Engine::resetGameState();
    }
};

}  // namespace

// Creating the instance by name is enough to fill the control map: exactly twelve controls, each
// bound to a one-key list. rt::toText shows such a list as [code].
TEST_F(Configuration, CreatedByNameItDefinesTheGamesControls) {
    const rt::ClassInfo* cls = rt::resolveClass("scripts.MyAssets");
    ASSERT_NE(cls, nullptr);
    rt::Ref config = rt::createInstance(*cls, {});
    ASSERT_NE(config, nullptr);
    struct Case {
        const char* name;
        int32_t code;
    } controls[] = {{"up", 38},      {"down", 40},    {"left", 37},  {"right", 39},
                    {"action1", 90}, {"action2", 88}, {"enter", 13}, {"1", 49},
                    {"2", 50},       {"3", 51},       {"4", 52},     {"space", 32}};
    EXPECT_EQ(Input::getControlMap()->size(), 12);
    for (const auto& c : controls) {
        auto keys = Input::getControlMap()->get(c.name).as<rt::List>();
        ASSERT_NE(keys, nullptr) << c.name;
        EXPECT_EQ(rt::toText(Value(keys)), "[" + std::to_string(c.code) + "]") << c.name;
    }
}

// Statics read by name return the configured values, but a write by name is ignored: initSceneID
// stays 4. stageWidth and stageHeight by name read GameConfig::current() as it is now, so a width
// set to 1920 there shows through.
TEST_F(Configuration, StaticsReadByNameAndNotSetByName) {
    const rt::ClassInfo* cls = rt::resolveClass("scripts.MyAssets");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(rt::getStatic(*cls, "initSceneID").asInt(), 4);
    EXPECT_EQ(rt::getStatic(*cls, "gameImageBase").asText(), "1x");
    EXPECT_TRUE(rt::getStatic(*cls, "startInFullScreen").asBool());
    EXPECT_EQ(rt::getStatic(*cls, "maxScale").asFloat(), 4.0);
    rt::setStatic(*cls, "initSceneID", Value(9));
    EXPECT_EQ(scripts::MyAssets::initSceneID, 4);

    // The stage size reads as the engine runs with it, after start-up rewrote it.
    GameConfig::current().stageWidth = 1920;
    EXPECT_EQ(rt::getStatic(*cls, "stageWidth").asInt(), 1920);
    EXPECT_EQ(rt::getStatic(*cls, "stageHeight").asInt(), 720);
}

// The config is set back to defaults first, so everything checked below was written by
// registerAllClasses itself.
TEST_F(Configuration, ProcessStartHandsTheSettingsToTheEngine) {
    GameConfig::current() = GameConfig{};
    scripts::registerAllClasses();
    const GameConfig& c = GameConfig::current();
    EXPECT_TRUE(c.landscape);
    EXPECT_EQ(c.stageWidth, 1280);
    EXPECT_EQ(c.stageHeight, 720);
    EXPECT_EQ(c.initSceneID, 4);
    EXPECT_EQ(c.physicsMode, 0);
    EXPECT_EQ(c.gameImageBase, "1x");
    EXPECT_TRUE(c.antialias) << "the game smooths its bitmaps";
    EXPECT_TRUE(c.startInFullScreen);
    EXPECT_FALSE(c.showConsole);
    EXPECT_EQ(c.maxScale, 4.0);
}

// loadScenes fills an IntMap of scene names by id. Ids 0 and 2 to 10 come back in ascending order,
// and 1 is absent.
TEST_F(Configuration, ScenesAreListedByIdWithoutId1) {
    scripts::MyAssets config;
    auto scenes = rt::IntMap::make();
    config.loadScenes(scenes);
    EXPECT_EQ(scenes->keys(), (std::vector<int32_t>{0, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(scenes->get(4).asText(), "Title");
    EXPECT_EQ(scenes->get(0).asText(), "Drum Scene_1");
    EXPECT_FALSE(scenes->has(1));
}

TEST_F(Configuration, PreloadedFilesComeFromTheChosenScaleFolder) {
    auto lib = std::make_shared<RecordingLibrary>();
    kit::Assets::registerLibrary("default", lib);
    Engine::IMG_BASE = "2x";
    scripts::MyAssets config;
    auto assets = rt::StrMap::make();
    config.loadResources(assets);
    EXPECT_EQ(assets->size(), 40);
    EXPECT_EQ(lib->asked.size(), 40u);
    EXPECT_EQ(lib->asked.front(), "assets/graphics/2x/sprite-9-0.png");
    EXPECT_TRUE(assets->get("9-0.png").as<kit::BitmapData>() != nullptr)
        << "keys ignore the folder";
    EXPECT_TRUE(assets->has("16-1.png"));
    EXPECT_FALSE(assets->has("16-0.png")) << "sprite 16 preloads its animation 1 only";
    EXPECT_EQ(assets->get("17.fnt").asText(), "<font/>");
    EXPECT_TRUE(assets->has("17.png"));
    EXPECT_EQ(assets->keys().back(), "78-0.png");
}
