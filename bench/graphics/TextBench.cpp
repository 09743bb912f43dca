// A drawing listener's text: one 1000-character drawString per frame in the engine's default
// font, the drawing cleared as the engine clears it, and the frame built by the renderer and
// handed to a device that does nothing. Reports the CPU time per frame, the draw calls of the
// frame and the heap allocations per frame (the target: one draw call, no allocation).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "AllocCounter.h"
#include "engine/DefaultAssetLibrary.h"
#include "engine/Engine.h"
#include "graphics/G.h"
#include "kit/display/Sprite.h"
#include "kit/render/RenderDevice.h"
#include "kit/render/Renderer.h"
#include "models/Font.h"
#include "scripts/MyAssets.h"

using com::vennic::Engine;
using com::vennic::graphics::G;

namespace {

void DrawString1000(benchmark::State& state) {
    scripts::MyAssets::configure();
    std::filesystem::current_path(std::filesystem::path(CLATTER_SOURCE_DIR) / "game");
    DefaultAssetLibrary::install();
    Engine::SCALE = 1;
    auto layer = std::make_shared<kit::Sprite>();
    auto images = std::make_shared<kit::Sprite>();
    auto root = std::make_shared<kit::Sprite>();
    root->addChild(layer);
    root->addChild(images);
    G g;
    g.graphics = layer->graphics;
    g.canvas = images;
    std::string text;
    for (int i = 0; i < 1000; ++i) text += static_cast<char>('!' + i % 94);
    kit::Renderer renderer;
    auto frame = [&] {
        g.graphics->clear();
        g.translateToScreen();
        g.resetGraphicsSettings();
        g.drawString(text, 0, 20);
        renderer.build(*root, kit::Affine{}, 1280, 720);
        benchmark::DoNotOptimize(renderer.frame().vertices.data());
    };
    frame();  // the first frame sizes the buffers
    AllocCounter allocs;
    for (auto _ : state) frame();
    state.counters["drawCalls/frame"] = renderer.stats().drawCalls;
    state.counters["vertices/frame"] = renderer.stats().vertices;
    state.counters["allocs/frame"] = allocs.perIteration(state);
    state.counters["glyphs"] = static_cast<double>(g.drawData.size() / 9);
}
BENCHMARK(DrawString1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
