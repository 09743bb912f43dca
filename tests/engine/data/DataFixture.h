#pragma once
// Loads the fixture data set of tests/fixtures/data through the data loader, with a game
// configuration that preloads the fixture font's description.

#include <filesystem>
#include <string>

#include "engine/Data.h"
#include "engine/DefaultAssetLibrary.h"
#include "engine/Engine.h"
#include "engine/data/FreshData.h"
#include "kit/assets/Assets.h"
#include "models/GameModel.h"

namespace fixture {

inline std::string dataDir() {
    return std::string(CLATTER_SOURCE_DIR) + "/tests/fixtures/data";
}

// Makes `dir` the working directory with a fresh catalogue (made from its manifest on first use),
// data loader and game model, and the engine's statics at their values for the fixture: physics
// on, scale 1 in the "1x" folder, not paused.
inline void useDataSet(const std::string& dir) {
    std::filesystem::current_path(dir);
    com::vennic::Engine::resetStatics();
    com::vennic::Engine::IMG_BASE = "1x";
    DefaultAssetLibrary::install();
    kit::Assets::unloadLibrary("default");
    testdata::freshData();
}

// The fixture data set, loaded.
inline std::shared_ptr<com::vennic::Data> loadFixture() {
    useDataSet(dataDir());
    return com::vennic::Data::get();
}

}  // namespace fixture
