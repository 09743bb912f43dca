// The cost of screen effects per frame at 1280 x 720 on GL (SDL's offscreen driver with llvmpipe
// when SDL_VIDEODRIVER=offscreen): the engine's frame and the display list drawn and shown, with
// no effect ("None") and with Invert combined with Grayscale. The CPU column is the main thread's
// time (llvmpipe rasterises on its own threads as well), the Time column the wall time per
// frame; allocs/frame counts heap allocations in the steady state.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "AllocCounter.h"
#include "BenchScene.h"
#include "graphics/shaders/GrayscaleShader.h"
#include "graphics/shaders/InvertShader.h"
#include "kit/backend/SdlBackend.h"
#include "kit/display/Shape.h"
#include "kit/render/Renderer.h"

using com::vennic::Engine;
using namespace com::vennic::graphics::shaders;

namespace {

constexpr int kSquares = 200;

// The engine in an empty scene over a colour background and 200 squares, in a GL window.
struct World : bench::GameEngine {
    kit::Renderer renderer;

    World() : GameEngine(kit::makeSdlBackend()) {
        if (!engine) return;
        engine->cleanup();
        engine->scene = std::make_shared<com::vennic::models::Scene>(0, "Bench");
        auto g = engine->colorLayer->graphics;
        g->clear();
        g->beginFill(0x336699);
        g->drawRect(0, 0, bench::kWidth, bench::kHeight);
        g->endFill();
        auto squares = std::make_shared<kit::Shape>();
        for (int i = 0; i < kSquares; ++i) {
            squares->graphics->beginFill(0x10000 * (i % 256) + 0xCC00);
            squares->graphics->drawRect((i * 97) % (bench::kWidth - 32),
                                        (i * 53) % (bench::kHeight - 32), 32, 32);
        }
        squares->graphics->endFill();
        engine->master->addChild(squares);
    }

    // One display frame: the engine's frame, then the display list drawn and shown.
    void frame() {
        GameEngine::frame(15);
        kit::Backend* b = kit::Lib::backend();
        renderer.renderStage(*kit::Lib::stage(), *b->device(), bench::kWidth, bench::kHeight);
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
    // Warm up: textures uploaded, shapes tessellated, and the GL driver's programs for every
    // state of the frame made (llvmpipe compiles its variants on first use).
    for (int i = 0; i < 10; ++i) w.frame();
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
