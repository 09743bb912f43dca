// A scene's layers redrawn every frame: a 1280 x 720 view of a layer of 32 x 32 tiles from two
// tilesets and three scrolling backgrounds, the camera moving by a tile and more each frame, so
// that every layer follows it and the tiles are redrawn. One frame is the layers following the
// camera, the tile redraw and the renderer's build of the frame (handed to a device that does
// nothing). Reports the draw calls (one per tileset and one per background are expected) and the
// heap allocations per frame (none are expected once running).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "AllocCounter.h"
#include "engine/Data.h"
#include "engine/DefaultAssetLibrary.h"
#include "engine/Engine.h"
#include "kit/assets/Assets.h"
#include "kit/display/Stage.h"
#include "kit/render/RenderDevice.h"
#include "kit/render/Renderer.h"
#include "models/GameModel.h"
#include "models/Scene.h"
#include "models/background/ScrollingBackground.h"
#include "models/scene/Layer.h"
#include "models/scene/Tileset.h"
#include "models/scene/layers/BackgroundLayer.h"
#include "scripts/ClassList.h"

using com::vennic::Data;
using com::vennic::Engine;
using namespace com::vennic::models;

namespace {

constexpr int kW = 1280, kH = 720, kTile = 32;

class NullDevice : public kit::RenderDevice {
public:
    void begin(kit::BitmapData*, int32_t, int32_t, bool, uint32_t) override {}
    void draw(const kit::FrameData& f) override { benchmark::DoNotOptimize(f.vertices.data()); }
    void end() override {}
};

// A tileset of four tiles that no atlas loads, its sheet image made here.
scene::TilesetRef tileset(int32_t id, uint32_t colour) {
    auto set = std::make_shared<scene::Tileset>(id, 999, "Bench", 4, 1, kTile, kTile, std::vector<scene::TileRef>());
    for (int32_t i = 0; i < 4; ++i)
        set->tiles.push_back(
            std::make_shared<scene::Tile>(i, -1, "", i, std::vector<int32_t>{0}, nullptr, nullptr, set.get()));
    set->pixels = std::make_shared<kit::BitmapData>(4 * kTile, kTile, true, static_cast<int32_t>(colour));
    set->setupTilesheet();
    return set;
}

std::shared_ptr<scene::layers::BackgroundLayer> scrollingBackground(int32_t id, double velocity, double factor) {
    auto model = std::make_shared<background::ScrollingBackground>(id, 999, "", std::vector<int32_t>{}, factor, 0,
                                                                   true, velocity, 0);
    model->img = std::make_shared<kit::BitmapData>(300, 200, true, static_cast<int32_t>(0x80FFFFFF));
    model->frames = {model->img};
    auto layer = std::make_shared<scene::layers::BackgroundLayer>(id, "B", 0, factor, 0, 1, std::nullopt, id, false);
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
                tiles->setTileAt(r, c, ((r + c) % 2 ? ground : water)->tile((r * 7 + c) % 4), false);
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

}  // namespace

BENCHMARK_MAIN();
