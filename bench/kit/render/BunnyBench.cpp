// Bunnymark: 10 000 tinted, rotated 26 x 37 sprites from one texture, moving every frame.
// Reports the CPU time to build a frame and hand it to the device, the draw calls and vertices
// per frame and the heap allocations per frame.
//
//   Tiles:        one Tilesheet batch (TILE_ROTATION | TILE_RGB), the device does nothing (the
//                 kit's own CPU cost).
//   DisplayList:  10 000 Bitmap objects with rotation and a colour transform each.
//   TilesOnGL:    the Tiles frame submitted to GL and shown (SDL_VIDEODRIVER=offscreen uses
//                 llvmpipe, so this includes software rasterisation).

#include <benchmark/benchmark.h>

#include <random>

#include "AllocCounter.h"
#include "kit/app/Lib.h"
#include "kit/backend/Backend.h"
#include "kit/backend/SdlBackend.h"
#include "kit/display/Bitmap.h"
#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"
#include "kit/display/Tilesheet.h"
#include "kit/render/RenderDevice.h"
#include "kit/render/Renderer.h"

using namespace kit;

namespace {

constexpr int kCount = 10000;
constexpr int kW = 1280, kH = 720;

// Accepts frames and does nothing with them.
class NullDevice : public RenderDevice {
public:
    void begin(BitmapData*, int32_t, int32_t, bool, uint32_t) override {}
    void draw(const FrameData& f) override { benchmark::DoNotOptimize(f.vertices.data()); }
    void end() override {}
};

// Position and velocity in pixels per frame, rot in radians, spin in radians per frame, and r, g,
// b a tint from 0 to 1.
struct Bunny {
    double x, y, vx, vy, rot, spin, r, g, b;
};

std::vector<Bunny> makeBunnies() {
    // A fixed seed gives every variant and every run the same bunnies, so their frames can be
    // compared.
    std::mt19937 rng(1234);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<Bunny> out(kCount);
    for (auto& b : out)
        b = {u(rng) * kW,         u(rng) * kH, u(rng) * 4 - 2, u(rng) * 4 - 2, u(rng) * 6.28,
             u(rng) * 0.1 - 0.05, u(rng),      u(rng),         u(rng)};
    return out;
}

void move(Bunny& b) {
    b.x += b.vx;
    b.y += b.vy;
    // A bunny turns back only once it is past an edge, so it may overshoot by one step: x = 1279.5
    // with vx = 1 reaches 1280.5, vx becomes -1, and the next frame brings it back to 1279.5.
    if (b.x < 0 || b.x > kW) b.vx = -b.vx;
    if (b.y < 0 || b.y > kH) b.vy = -b.vy;
    b.rot += b.spin;
}

BitmapDataRef bunnyImage() {
    auto img = std::make_shared<BitmapData>(26, 37, true, static_cast<int32_t>(0xFFFFFFFFu));
    // The top four rows are filled with 0, so the image is not one flat colour.
    img->fillRect(Rectangle(0, 0, 26, 4), 0);
    return img;
}

// The renderer's stats are those of the last frame built, and allocations are averaged over the
// measured iterations only.
void report(benchmark::State& state, const Renderer& r, const AllocCounter& allocs) {
    state.counters["drawCalls/frame"] = r.stats().drawCalls;
    state.counters["vertices/frame"] = r.stats().vertices;
    state.counters["allocs/frame"] = allocs.perIteration(state);
}

// One frame of the tile variant: move, refill the record list, redraw the batch.
void tileFrame(std::vector<Bunny>& bunnies, std::vector<double>& data, Tilesheet& sheet,
               Graphics& g) {
    // Each bunny fills seven doubles in the order x, y, tile index 0, rotation and red, green and
    // blue, the layout that the flags TILE_ROTATION | TILE_RGB ask of drawTiles; data must
    // therefore hold kCount * 7 entries, as both callers allocate it.
    size_t k = 0;
    for (auto& b : bunnies) {
        move(b);
        data[k++] = b.x;
        data[k++] = b.y;
        data[k++] = 0;
        data[k++] = b.rot;
        data[k++] = b.r;
        data[k++] = b.g;
        data[k++] = b.b;
    }
    // Without clearing, each frame's batch would be added to the ones before it.
    g.clear();
    sheet.drawTiles(g, data, true, Tilesheet::TILE_ROTATION | Tilesheet::TILE_RGB);
}

void Tiles(benchmark::State& state) {
    auto stage = std::make_shared<Stage>(kW, kH);
    auto layer = std::make_shared<Sprite>();
    stage->addChild(layer);
    auto sheet = std::make_shared<Tilesheet>(bunnyImage());
    // The pivot (13, 18.5) is the centre of the 26 x 37 tile, so each bunny rotates about its
    // middle.
    sheet->addTileRect(Rectangle(0, 0, 26, 37), std::make_shared<Point>(13, 18.5));
    auto bunnies = makeBunnies();
    std::vector<double> data(kCount * 7);
    Renderer renderer;
    NullDevice device;
    // Warm-up frames size the renderer's buffers before allocations are counted.
    for (int warm = 0; warm < 3; ++warm) {
        tileFrame(bunnies, data, *sheet, *layer->graphics);
        renderer.renderStage(*stage, device, kW, kH);
    }
    AllocCounter allocs;
    for (auto _ : state) {
        tileFrame(bunnies, data, *sheet, *layer->graphics);
        renderer.renderStage(*stage, device, kW, kH);
    }
    report(state, renderer, allocs);
}
BENCHMARK(Tiles)->Unit(benchmark::kMillisecond);

void DisplayList(benchmark::State& state) {
    auto stage = std::make_shared<Stage>(kW, kH);
    auto image = bunnyImage();
    auto bunnies = makeBunnies();
    std::vector<BitmapRef> sprites;
    for (const auto& b : bunnies) {
        auto s = std::make_shared<Bitmap>(image, "auto", true);
        // Each Bitmap gets its own ColorTransform made from its bunny's tint.
        s->colorTransform = std::make_shared<ColorTransform>(b.r, b.g, b.b);
        stage->addChild(s);
        sprites.push_back(s);
    }
    Renderer renderer;
    NullDevice device;
    auto frame = [&] {
        for (size_t i = 0; i < bunnies.size(); ++i) {
            move(bunnies[i]);
            sprites[i]->x = bunnies[i].x;
            sprites[i]->y = bunnies[i].y;
            // Bitmaps take degrees: 57.29577951308232 is 180 / pi, so 3.14 radians becomes about
            // 180.
            sprites[i]->rotation = bunnies[i].rot * 57.29577951308232;
        }
        renderer.renderStage(*stage, device, kW, kH);
    };
    for (int warm = 0; warm < 3; ++warm) frame();
    AllocCounter allocs;
    for (auto _ : state) frame();
    report(state, renderer, allocs);
}
BENCHMARK(DisplayList)->Unit(benchmark::kMillisecond);

// If the window cannot open, the benchmark is skipped before any frame is drawn.
void TilesOnGL(benchmark::State& state) {
    Lib::useBackend(makeSdlBackend());
    try {
        Lib::open(kW, kH, 60, 0, 0, "bunnymark");
    } catch (const rt::TextError& e) {
        state.SkipWithError(e.text().c_str());
        return;
    }
    auto layer = std::make_shared<Sprite>();
    // The layer goes under Lib::current(), so rendering Lib::stage() below draws it.
    Lib::current()->addChild(layer);
    auto sheet = std::make_shared<Tilesheet>(bunnyImage());
    sheet->addTileRect(Rectangle(0, 0, 26, 37), std::make_shared<Point>(13, 18.5));
    auto bunnies = makeBunnies();
    std::vector<double> data(kCount * 7);
    Renderer renderer;
    Backend* backend = Lib::backend();
    for (int warm = 0; warm < 3; ++warm) {
        tileFrame(bunnies, data, *sheet, *layer->graphics);
        renderer.renderStage(*Lib::stage(), *backend->device(), kW, kH);
        // Presenting during warm-up also uploads the texture and starts the GL driver before
        // timing begins.
        backend->present();
    }
    AllocCounter allocs;
    for (auto _ : state) {
        tileFrame(bunnies, data, *sheet, *layer->graphics);
        renderer.renderStage(*Lib::stage(), *backend->device(), kW, kH);
        backend->present();
    }
    report(state, renderer, allocs);
    // Shutdown is reached only after a successful open, and it closes that window.
    Lib::shutdown();
}
BENCHMARK(TilesOnGL)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
