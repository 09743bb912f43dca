#pragma once
// Scene-building pieces on the game's own data: the shipped game folder is the working directory
// and its data files are loaded, so tilesets, layers and backgrounds made here find the data
// loader and the game model. Tests set the view size, asset scale and configuration switches they
// rely on; everything is put back after each case.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Data.h"
#include "engine/DefaultAssetLibrary.h"
#include "engine/Engine.h"
#include "engine/GameConfig.h"
#include "engine/data/FreshData.h"
#include "kit/assets/Assets.h"
#include "kit/display/BitmapData.h"
#include "kit/display/Graphics.h"
#include "models/GameModel.h"
#include "scripts/ClassList.h"

namespace scenetest {

using com::vennic::Data;
using com::vennic::Engine;
using com::vennic::models::GameModel;

class GameData : public ::testing::Test {
protected:
    std::filesystem::path previous = std::filesystem::current_path();
    com::vennic::GameConfig config = com::vennic::GameConfig::current();

    void SetUp() override {
        scripts::registerAllClasses();  // as the process entry does
        std::filesystem::current_path(std::filesystem::path(CLATTER_SOURCE_DIR) / "game");
        Engine::resetStatics();
        Engine::IMG_BASE = "1x";
        DefaultAssetLibrary::install();
        kit::Assets::unloadLibrary("default");
        testdata::freshData();
        Data::get();
    }

    void TearDown() override {
        com::vennic::GameConfig::current() = config;
        testdata::freshData();
        Engine::resetStatics();
        std::filesystem::current_path(previous);
    }

    // The asset scale and the view in game pixels.
    static void view(double scale, int32_t width, int32_t height) {
        Engine::SCALE = scale;
        Engine::screenWidth = width;
        Engine::screenHeight = height;
    }
};

// Pixels that tell where they came from: red x, green y, opaque.
inline int32_t coord(int32_t x, int32_t y) {
    return static_cast<int32_t>(0xFF000000u | (x << 16) | (y << 8));
}

inline kit::BitmapDataRef coordinateImage(int32_t width, int32_t height) {
    auto image = std::make_shared<kit::BitmapData>(width, height, true, 0);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) image->setPixel32(x, y, coord(x, y));
    return image;
}

// The tile batches in the order they were drawn.
inline std::vector<const kit::GraphicsCommand*> tileBatches(const kit::Graphics& g) {
    std::vector<const kit::GraphicsCommand*> out;
    for (const kit::GraphicsCommand& c : g.commands())
        if (c.op == kit::GraphicsOp::DrawTiles) out.push_back(&c);
    return out;
}

}  // namespace scenetest
