#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/StoreFolder.h"
#include "kit/sound/SoundTransform.h"
#include "kit/store/SharedObject.h"
#include "utils/Utils.h"

using com::vennic::utils::Utils;
using rt::Value;

namespace {

class LocalStore : public ::testing::Test {
protected:
    enginetest::StoreFolder store{"clatter-utils-"};
    const std::filesystem::path& dir = store.dir;
    // A callback that records what it was told.
    std::vector<bool> outcomes;
    rt::FunctionRef recorder() {
        return rt::fn([this](bool ok) { outcomes.push_back(ok); });
    }
};

}  // namespace

TEST_F(LocalStore, AMapSavedIsLoadedBackIntoAnotherMap) {
    auto saved = rt::StrMap::make();
    saved->set("Level1", Value(3));
    saved->set("name", Value("moor"));
    Utils::saveMap(saved, "progress", recorder());
    EXPECT_EQ(outcomes, std::vector<bool>{true});

    kit::SharedObject::setStoreFolder(dir.string());  // forget the open stores: read the file
    auto loaded = rt::StrMap::make();
    loaded->set("kept", Value(1));
    loaded->set("Level1", Value(0));
    Utils::loadMap(loaded, "progress", recorder());
    EXPECT_EQ(outcomes, (std::vector<bool>{true, true}));
    EXPECT_EQ(loaded->get("Level1").asInt(), 3);
    EXPECT_EQ(loaded->get("name").asText(), "moor");
    EXPECT_EQ(loaded->get("kept").asInt(), 1) << "entries not in the store stay";
}

// Loading reports success for a store that was never written (first run) and failure for one
// whose file is damaged; either way the map keeps its entries.
TEST_F(LocalStore, LoadingADamagedStoreIsReportedAsAFailure) {
    auto map = rt::StrMap::make();
    map->set("Level1", Value(2));
    Utils::loadMap(map, "never-written", recorder());
    EXPECT_EQ(outcomes, std::vector<bool>{true});

    {
        std::ofstream out(dir / kit::SharedObject::fileNameFor("progress"));
        out << "{\"Level1\": 5,";  // cut short mid-write by something else
    }
    rt::TraceCapture traces;
    Utils::loadMap(map, "progress", recorder());
    EXPECT_EQ(outcomes, (std::vector<bool>{true, false}));
    EXPECT_EQ(map->get("Level1").asInt(), 2);
    EXPECT_TRUE(traces.contains("damaged"));

    // Saving over it writes a whole store; loading it again succeeds.
    Utils::saveMap(map, "progress", recorder());
    kit::SharedObject::setStoreFolder(dir.string());
    Utils::loadMap(map, "progress", recorder());
    EXPECT_EQ(outcomes, (std::vector<bool>{true, false, true, true}));
}

TEST_F(LocalStore, ValuesAreSetAndReadByName) {
    auto so = kit::SharedObject::getLocal("values");
    Utils::saveToSharedObject(so, "score", Value(12));
    EXPECT_EQ(Utils::loadFromSharedObject(so, "score").asInt(), 12);
    EXPECT_TRUE(Utils::loadFromSharedObject(so, "missing").isNull());
    Utils::flushSharedObject(so, nullptr);  // no callback: nothing to tell
}

TEST_F(LocalStore, AFailedWriteIsTracedAndReportedFalse) {
    // The store folder is a file, so the store cannot be written.
    auto blocker = dir / "blocker";
    std::ofstream(blocker) << "x";
    kit::SharedObject::setStoreFolder(blocker.string());
    auto so = kit::SharedObject::getLocal("save");
    Utils::saveToSharedObject(so, "a", Value(1));
    rt::TraceCapture trace;
    Utils::flushSharedObject(so, recorder());
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    ASSERT_EQ(trace.lines().size(), 1u);
    EXPECT_EQ(trace.lines()[0].unit, "Utils");
    EXPECT_EQ(trace.lines()[0].message.rfind("Error: Failed to flush save file: ", 0), 0u);
    EXPECT_EQ(Utils::loadFromSharedObject(so, "a").asInt(), 1) << "the values stay in memory";
}

TEST(UtilsSound, VolumeAndPanAreBoundedAndPassedOn) {
    Utils::setVolume(-2);
    EXPECT_EQ(Utils::getVolume(), 0);
    EXPECT_EQ(Utils::_soundTransform->volume, 0);
    Utils::setVolume(0.5);
    EXPECT_EQ(Utils::_soundTransform->volume, 0.5);
    Utils::setPan(3);
    EXPECT_EQ(Utils::getPan(), 1);
    Utils::setPan(-3);
    EXPECT_EQ(Utils::_soundTransform->pan, -1);
    Utils::setVolume(1);
    Utils::setPan(0);
}
