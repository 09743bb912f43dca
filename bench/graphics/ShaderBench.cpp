// The cost of screen effects per frame at 1280 x 720 on GL (SDL's offscreen driver with llvmpipe
// when SDL_VIDEODRIVER=offscreen): the engine's frame and the display list drawn and shown, with
// no effect ("None") and with Invert combined with Grayscale. The CPU column is the main thread's
// time (llvmpipe rasterises on its own threads as well), the Time column the wall time per
// frame; allocs/frame counts heap allocations in the steady state.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "AllocCounter.h"
#include "engine/Data.h"
#include "engine/DefaultAssetLibrary.h"
#include "engine/Engine.h"
#include "graphics/shaders/GrayscaleShader.h"
#include "graphics/shaders/InvertShader.h"
#include "kit/app/Lib.h"
#include "kit/assets/Assets.h"
#include "kit/backend/Backend.h"
#include "kit/backend/SdlBackend.h"
#include "kit/display/Bitmap.h"
#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"
#include "kit/render/Renderer.h"
#include "kit/tween/Tweener.h"
#include "models/GameModel.h"
#include "models/Scene.h"
#include "scripts/ClassList.h"
#include "scripts/MyAssets.h"

using com::vennic::Engine;
using namespace com::vennic::graphics::shaders;

namespace {

constexpr int kW = 1280, kH = 720, kSprites = 200;

struct World {
    std::shared_ptr<kit::Sprite> root = std::make_shared<kit::Sprite>();
    std::shared_ptr<Engine> engine;
    kit::Renderer renderer;
    int32_t clock = 0;
    std::string error;

    World() {
        scripts::MyAssets::configure();
        Engine::resetGameState();
        std::filesystem::current_path(std::filesystem::path(CLATTER_SOURCE_DIR) / "game");
        Engine::IMG_BASE = "1x";
        DefaultAssetLibrary::install();
        kit::Assets::unloadLibrary("default");
        com::vennic::Data::instance = nullptr;
        com::vennic::Data::theLoader = nullptr;
        com::vennic::models::GameModel::instance = nullptr;
        kit::Lib::useBackend(kit::makeSdlBackend());
        try {
            kit::Lib::open(kW, kH, 65, 0, 152, "bench");
        } catch (const rt::TextError& e) {
            error = e.text();
            return;
        }
        kit::Lib::setTimer([this] { return clock; });
        kit::Tweener::setClock([this] { return clock / 1000.0; });
        kit::Lib::current()->addChild(root);
        Engine::stage = kit::Lib::stage();
        engine = std::make_shared<Engine>(root);
        engine->cleanup();
        engine->scene = std::make_shared<com::vennic::models::Scene>(0, "Bench");
        engine->enter = nullptr;
        kit::Tweener::stopAll();
        buildScene();
    }
    ~World() {
        engine.reset();
        kit::Lib::shutdown();
        kit::Lib::setTimer({});
        kit::Tweener::setClock({});
        kit::Lib::useBackend(nullptr);
    }

    void buildScene() {
        auto g = engine->colorLayer->graphics;
        g->clear();
        g->beginFill(0x336699);
        g->drawRect(0, 0, kW, kH);
        g->endFill();
        auto image = std::make_shared<kit::BitmapData>(kW, kH, true, 0);
        for (int32_t y = 0; y < kH; ++y)
            for (int32_t x = 0; x < kW; ++x)
                image->pixels()[size_t(y) * kW + size_t(x)] =
                    0xFF000000u | uint32_t(x * 255 / kW) << 16 | uint32_t(y * 255 / kH) << 8 | 0x40;
        image->markChanged();
        engine->master->addChild(std::make_shared<kit::Bitmap>(image));
        auto sprite =
            std::make_shared<kit::BitmapData>(32, 32, true, static_cast<int32_t>(0xFFFFCC00u));
        for (int i = 0; i < kSprites; ++i) {
            auto s = std::make_shared<kit::Sprite>();
            s->addChild(std::make_shared<kit::Bitmap>(sprite));
            s->x = (i * 97) % (kW - 32);
            s->y = (i * 53) % (kH - 32);
            engine->master->addChild(s);
        }
    }

    // One display frame: the engine's frame, then the display list drawn and shown.
    void frame() {
        clock += 15;
        engine->onUpdate({});
        kit::Backend* b = kit::Lib::backend();
        renderer.renderStage(*kit::Lib::stage(), *b->device(), kW, kH);
        b->present();
    }
};

void runFrames(benchmark::State& state, bool chain) {
    World w;
    if (!w.engine) {
        state.SkipWithError(("no window: " + w.error).c_str());
        return;
    }
    if (chain)
        std::make_shared<InvertShader>()->combine(std::make_shared<GrayscaleShader>())->enable();
    if (chain && (w.engine->shaders.size() != 2 || !w.engine->shaders[0]->linked())) {
        state.SkipWithError("the effects did not build");
        return;
    }
    w.frame();  // warm up: textures uploaded, shapes tessellated
    w.frame();
    AllocCounter allocs;
    for (auto _ : state) w.frame();
    state.counters["allocs/frame"] = allocs.perIteration(state);
}

}  // namespace

BENCHMARK_CAPTURE(runFrames, GL_None, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runFrames, GL_InvertThenGrayscale, true)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    scripts::registerAllClasses();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
