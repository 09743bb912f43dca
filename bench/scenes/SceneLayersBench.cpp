// A scene's layers redrawn every frame: a 1280 x 720 view of a layer of 32 x 32 tiles from two
// tilesets and three scrolling backgrounds, the camera moving by a tile and more each frame, so
// that every layer follows it and the tiles are redrawn. One frame is the layers following the
// camera, the tile redraw and the renderer's build of the frame (handed to a device that does
// nothing). Reports the draw calls (one per tileset and one per background are expected) and the
// heap allocations per frame (none are expected once running).
//
// Scene switching: two scenes of three 100 x 100 tile layers and three backgrounds each, with no
// actors or with 1000 placed actors each (of a type with a kinematic body, as every game actor
// type has), entered in turn through the engine's switchScene and frame loop. Reports the resident
// memory it grew by over the run, which should stay flat.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "AllocCounter.h"
#include "BenchScene.h"
#include "engine/Data.h"
#include "engine/DefaultAssetLibrary.h"
#include "engine/Engine.h"
#include "kit/app/Lib.h"
#include "kit/assets/Assets.h"
#include "kit/backend/HeadlessBackend.h"
#include "kit/display/Stage.h"
#include "kit/render/RenderDevice.h"
#include "kit/render/Renderer.h"
#include "kit/tween/Tweener.h"
#include "models/GameModel.h"
#include "models/Scene.h"
#include "models/background/ScrollingBackground.h"
#include "models/scene/Layer.h"
#include "models/scene/Tileset.h"
#include "models/scene/layers/BackgroundLayer.h"
#include "scripts/ClassList.h"

using bench::NullDevice;
using com::vennic::Data;
using com::vennic::Engine;
using namespace com::vennic::models;

namespace {

constexpr int kW = 1280, kH = 720, kTile = 32;

// A tileset of four tiles that no atlas loads, its sheet image made here.
scene::TilesetRef tileset(int32_t id, uint32_t colour) {
    auto set = std::make_shared<scene::Tileset>(id, 999, "Bench", 4, 1, kTile, kTile,
                                                std::vector<scene::TileRef>());
    for (int32_t i = 0; i < 4; ++i)
        set->tiles.push_back(std::make_shared<scene::Tile>(i, -1, "", i, std::vector<int32_t>{0},
                                                           nullptr, nullptr, set.get()));
    set->pixels =
        std::make_shared<kit::BitmapData>(4 * kTile, kTile, true, static_cast<int32_t>(colour));
    set->setupTilesheet();
    return set;
}

std::shared_ptr<scene::layers::BackgroundLayer> scrollingBackground(int32_t id, double velocity,
                                                                    double factor) {
    auto model = std::make_shared<background::ScrollingBackground>(
        id, 999, "", std::vector<int32_t>{}, factor, 0, true, velocity, 0);
    model->img =
        std::make_shared<kit::BitmapData>(300, 200, true, static_cast<int32_t>(0x80FFFFFF));
    model->frames = {model->img};
    auto layer = std::make_shared<scene::layers::BackgroundLayer>(id, "B", 0, factor, 0, 1,
                                                                  std::nullopt, id, false);
    layer->model = model;
    layer->load();
    return layer;
}

struct SceneLayers {
    std::filesystem::path previous = std::filesystem::current_path();
    static int prepare() {
        scripts::registerAllClasses();
        std::filesystem::current_path(std::filesystem::path(CLATTER_SOURCE_DIR) / "game");
        Engine::resetStatics();
        Engine::IMG_BASE = "1x";
        DefaultAssetLibrary::install();
        kit::Assets::unloadLibrary("default");
        Data::get();
        Engine::screenWidth = kW;
        Engine::screenHeight = kH;
        Engine::sceneWidth = 4 * kW;
        Engine::sceneHeight = kH;
        return 0;
    }
    int prepared = prepare();
    std::shared_ptr<kit::Stage> stage = std::make_shared<kit::Stage>(kW, kH);
    Scene scene{1, "Bench"};
    scene::TilesetRef ground = tileset(9001, 0xFF406080), water = tileset(9002, 0xFF2040C0);
    std::vector<std::shared_ptr<scene::layers::BackgroundLayer>> backgrounds;
    scene::LayerRef layer;
    double cameraX = 0;

    SceneLayers() {
        scene.tileWidth = scene.tileHeight = kTile;
        const int32_t cols = Engine::sceneWidth / kTile, rows = kH / kTile + 1;
        auto tiles = std::make_shared<scene::TileLayer>(0, 0, &scene, cols, rows);
        for (int32_t r = 0; r < rows; ++r)
            for (int32_t c = 0; c < cols; ++c)
                tiles->setTileAt(r, c, ((r + c) % 2 ? ground : water)->tile((r * 7 + c) % 4),
                                 false);
        for (int32_t i = 0; i < 3; ++i) {
            backgrounds.push_back(scrollingBackground(9100 + i, 10.0 * (i + 1), 0.25 * (i + 1)));
            stage->addChild(backgrounds.back());
        }
        layer = scene::Layer::create(0, "Tiles", 3, 1, 1, 1, std::nullopt, tiles);
        stage->addChild(layer);
    }
    ~SceneLayers() {
        Data::instance = nullptr;
        Data::theLoader = nullptr;
        com::vennic::models::GameModel::instance = nullptr;
        std::filesystem::current_path(previous);
    }

    // One step's camera move and the layers following it, then the tile redraw the drawing pass
    // asks for.
    void frame() {
        cameraX -= kTile + 3;
        if (cameraX < -(Engine::sceneWidth - kW)) cameraX = 0;
        for (auto& b : backgrounds) b->updatePosition(cameraX, 0, Engine::STEP_SIZE);
        layer->updatePosition(cameraX, 0, Engine::STEP_SIZE);
        if (layer->cameraMoved) {
            layer->tiles->draw(rt::truncToInt(layer->scrollFactorX * cameraX), 0);
            layer->cameraMoved = false;
        }
    }
};

void BM_ScrollingSceneLayersFrame(benchmark::State& state) {
    SceneLayers s;
    kit::Renderer renderer;
    NullDevice device;
    for (int warm = 0; warm < 5; ++warm) {
        s.frame();
        renderer.renderStage(*s.stage, device, kW, kH);
    }
    AllocCounter allocs;
    for (auto _ : state) {
        s.frame();
        renderer.renderStage(*s.stage, device, kW, kH);
    }
    state.counters["drawCalls/frame"] = renderer.stats().drawCalls;
    state.counters["allocs/frame"] = allocs.perIteration(state);
}
BENCHMARK(BM_ScrollingSceneLayersFrame)->Unit(benchmark::kMicrosecond);

void putInt(std::vector<uint8_t>& out, int32_t v, int bytes) {
    for (int b = bytes - 1; b >= 0; --b)
        out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * b)));
}

// Three tile layers of 100 x 100 cells, each row one run of a tile of one of the two tilesets,
// three scrolling background layers, and `actors` placements of the actor type `typeID` spread
// over the scene's first actor layer.
std::shared_ptr<bench::MemoryScene> benchScene(int32_t id, int32_t actors, int32_t typeID) {
    constexpr int kCells = 100;
    std::string xml = "<scene depth='3' width='" + std::to_string(kCells * kTile) + "' height='" +
                      std::to_string(kCells * kTile) +
                      "' tilew='32' tileh='32' gravx='0' gravy='0'><actors>";
    for (int32_t i = 0; i < actors; ++i)
        xml += "<actor aid='" + std::to_string(i) + "' x='" +
               std::to_string((i * 97) % (kCells * kTile - 32)) + "' y='" +
               std::to_string((i * 61) % (kCells * kTile - 32)) +
               "' sx='1' sy='1' z='0' a='0' group='3' id='" + std::to_string(typeID) +
               "' c='false'/>";
    xml +=
        "</actors><snippets/><joints/><regions/><terrainRegions/><terrain/><layers>"
        "<color-bg red='10' green='20' blue='30'/>";
    for (int i = 0; i < 3; ++i)
        xml += "<background id='" + std::to_string(10 + i) + "' order='" + std::to_string(i) +
               "' name='B" + std::to_string(i) + "' rid='" + std::to_string(9100 + i) +
               "' scrollFactorX='1' scrollFactorY='1' opacity='100' blendMode='NORMAL' "
               "customScrollFactor='false'/>";
    for (int i = 0; i < 3; ++i)
        xml += "<layer id='" + std::to_string(i) + "' order='" + std::to_string(3 + i) +
               "' name='T" + std::to_string(i) +
               "' scrollFactorX='1' scrollFactorY='1' opacity='100' blendMode='NORMAL'/>";
    xml += "</layers></scene>";
    std::vector<uint8_t> tiles;
    const int32_t length = 8 + 8 * kCells;
    for (int i = 0; i < 3; ++i) putInt(tiles, length, 4);
    for (int i = 0; i < 3; ++i) {
        putInt(tiles, i, 4);
        putInt(tiles, 3 + i, 4);
        for (int r = 0; r < kCells; ++r) {
            putInt(tiles, 0, 2);
            putInt(tiles, r % 2 ? 9001 : 9002, 2);
            putInt(tiles, (r + i) % 4, 2);
            putInt(tiles, kCells, 2);
        }
    }
    return std::make_shared<bench::MemoryScene>(id, xml, tiles);
}

void BM_SceneSwitch(benchmark::State& state) {
    bench::GameEngine g;
    auto& resources = Data::get()->resources;
    resources[9001] = tileset(9001, 0xFF406080);
    resources[9002] = tileset(9002, 0xFF2040C0);
    for (int i = 0; i < 3; ++i) {
        auto model = std::make_shared<background::ScrollingBackground>(
            9100 + i, 999, "", std::vector<int32_t>{}, 0.5, 0, true, 10, 0);
        model->img =
            std::make_shared<kit::BitmapData>(300, 200, true, static_cast<int32_t>(0x80FFFFFF));
        model->frames = {model->img};
        resources[9100 + i] = model;
    }
    const auto actors = static_cast<int32_t>(state.range(0));
    auto type = bench::stripType(9400, 2, false, 0, GameModel::ACTOR_ID);
    GameModel::get()->scenes[60] = benchScene(60, actors, type->ID);
    GameModel::get()->scenes[61] = benchScene(61, actors, type->ID);
    int32_t next = 60;
    auto step = [&] {
        g.engine->switchScene(next);
        next = next == 60 ? 61 : 60;
        g.frame(15);
    };
    for (int warm = 0; warm < 4; ++warm) step();
    const long before = bench::residentKB();
    for (auto _ : state) step();
    state.counters["actors"] = static_cast<double>(g.engine->allActors.size());
    state.counters["residentGrowthKB"] = static_cast<double>(bench::residentKB() - before);
}
BENCHMARK(BM_SceneSwitch)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1000);

}  // namespace

BENCHMARK_MAIN();
