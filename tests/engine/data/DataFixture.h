#pragma once
// Loads the fixture data set of tests/fixtures/data through the data loader, with a game
// configuration that preloads the fixture font's description.

#include <filesystem>
#include <string>

#include "engine/Data.h"
#include "engine/DefaultAssetLibrary.h"
#include "models/GameModel.h"

namespace fixture {

inline std::string dataDir() { return std::string(CLATTER_SOURCE_DIR) + "/tests/fixtures/data"; }

// Makes `dir` the working directory with a fresh catalogue, data loader and game model.
inline void useDataSet(const std::string& dir) {
    std::filesystem::current_path(dir);
    DefaultAssetLibrary::set(nullptr);
    com::vennic::Data::instance = nullptr;
    com::vennic::Data::theLoader = nullptr;
    com::vennic::models::GameModel::instance = nullptr;
}

// The fixture data set, loaded.
inline std::shared_ptr<com::vennic::Data> loadFixture() {
    useDataSet(dataDir());
    return com::vennic::Data::get();
}

}  // namespace fixture
