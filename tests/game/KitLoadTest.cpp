// Loads every shipped file through the platform kit's asset registry, as the game does from its
// folder: each manifest entry must come back as its kind, with not one trace line on the way.
#include <nlohmann/json.hpp>

#include "GameFiles.h"
#include "engine/Engine.h"
#include "kit/assets/AssetType.h"
#include "kit/assets/Assets.h"
#include "kit/assets/ByteArray.h"
#include "kit/assets/ManifestLibrary.h"
#include "kit/display/BitmapData.h"
#include "kit/sound/Sound.h"
#include "rt/Runtime.h"
#include "scripts/MyAssets.h"

using namespace gamefiles;

namespace {

// Runs the test from the game's folder with its manifest as the registry's default library.
class GameFolder : public ::testing::Test {
protected:
    // Moves into the game's folder before anything else, so the manifest and every relative asset
    // id resolve there, and loads the manifest before registering it as the default library.
    void SetUp() override {
        old_ = fs::current_path();
        fs::current_path(root());
        library_ = std::make_shared<kit::ManifestLibrary>();
        library_->loadManifest();
        kit::Assets::registerLibrary("default", library_);
    }
    void TearDown() override {
        // Unregisters the library and then empties the cache, so no asset loaded here carries into
        // the next test; the old working directory is restored last.
        kit::Assets::unloadLibrary("default");
        kit::Assets::clearCache();
        fs::current_path(old_);
    }

    fs::path old_;
    kit::ManifestLibraryRef library_;
};

}  // namespace

TEST_F(GameFolder, EveryManifestEntryLoadsAsItsKindWithoutATraceLine) {
    std::ifstream in("manifest");
    // Parsing without exceptions yields a discarded value on a malformed file, which is no array,
    // so the assertion below stops the test.
    nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(list.is_array());
    ASSERT_FALSE(list.empty());

    rt::TraceCapture traces;
    for (const auto& e : list) {
        std::string id = e["id"], type = e["type"];
        SCOPED_TRACE(id);
        ASSERT_TRUE(kit::Assets::exists(id, type));
        // Each kind is checked against an independent reading of its file where one exists: images
        // by their PNG header, effects by their Ogg pages.
        if (type == kit::AssetType::TEXT) {
            rt::Value text = kit::Assets::getText(id);
            EXPECT_TRUE(text.isText() && !text.asText().empty());
        } else if (type == kit::AssetType::IMAGE) {
            auto image = kit::Assets::getBitmapData(id, false);
            ASSERT_TRUE(image);
            // The id doubles as the file path, since the working directory is the game's folder.
            auto size = pngSize(id);
            ASSERT_TRUE(size);
            EXPECT_EQ(image->width(), int32_t(size->width));
            EXPECT_EQ(image->height(), int32_t(size->height));
        } else if (type == kit::AssetType::BINARY) {
            auto bytes = kit::Assets::getBytes(id);
            ASSERT_TRUE(bytes);
            EXPECT_GT(bytes->length(), 0u);
        } else if (type == kit::AssetType::SOUND) {
            auto sound = kit::Assets::getSound(id, false);
            ASSERT_TRUE(sound);
            EXPECT_FALSE(sound->streamed()) << "effects are decoded at load";
            auto info = oggInfo(id);
            ASSERT_TRUE(info);
            // The Ogg length is converted to milliseconds: for example, 88200 samples at 44100 Hz
            // give 2 s, so length() must be within 1 of 2000.
            EXPECT_NEAR(sound->length(), info->seconds() * 1000.0, 1.0);
        } else if (type == kit::AssetType::MUSIC) {
            auto music = kit::Assets::getMusic(id, false);
            ASSERT_TRUE(music);
            EXPECT_TRUE(music->streamed());
            // Music is checked against a fixed 16 s rather than its file.
            EXPECT_NEAR(music->length(), 16000.0, 1.0);
        } else {
            ADD_FAILURE() << "unexpected kind " << type;
        }
    }
    // Unlike the engine's load test, no trace line at all is allowed here.
    for (const auto& line : traces.lines())
        ADD_FAILURE() << "trace " << line.unit << ":" << line.line << ": " << line.message;
}

TEST_F(GameFolder, TheConfigurationPreloadsEveryFileAtEveryScaleAndNamesTheScenesOfTheData) {
    rt::TraceCapture traces;
    scripts::MyAssets config;
    // IMG_BASE is global engine state, so it is saved before the loop changes it per scale and is
    // put back after it.
    const std::string saved = com::vennic::Engine::IMG_BASE;
    for (const auto& [folder, factor] : scales()) {
        SCOPED_TRACE(folder);
        com::vennic::Engine::IMG_BASE = folder;
        // A new map for each scale, so the count of 40 is not summed across scales.
        auto map = rt::StrMap::make();
        config.loadResources(map);
        EXPECT_EQ(map->size(), 40);  // the configuration's 39 images and one font description
        for (const auto& [key, value] : map->entries())
            EXPECT_FALSE(value.isNull()) << "nothing loaded for " << key;
        EXPECT_TRUE(map->get("17.fnt").isText());
    }
    com::vennic::Engine::IMG_BASE = saved;

    auto scenes = rt::IntMap::make();
    config.loadScenes(scenes);
    auto doc = loadXml("assets/data/scenes.xml");
    int listed = 0;
    for (pugi::xml_node s : children(rootOf(*doc))) {
        ++listed;
        EXPECT_EQ(scenes->get(intAttr(s, "id")).asText(), text(s, "name"));
    }
    // With the name check above, the equal size means the configuration holds exactly the scenes
    // the data lists, no more.
    EXPECT_EQ(scenes->size(), listed);
    for (const auto& line : traces.lines())
        ADD_FAILURE() << "trace " << line.unit << ":" << line.line << ": " << line.message;
}
