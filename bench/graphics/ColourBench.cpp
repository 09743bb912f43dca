// Colour filters and the text form of images at the window's size (1280 x 720): a colour-matrix
// filter applied to an actor's picture, and an image turned into text and back.

#include <benchmark/benchmark.h>

#include "behavior/Script.h"
#include "graphics/SheetAnimation.h"
#include "kit/display/BitmapData.h"
#include "kit/display/Tilesheet.h"
#include "models/Actor.h"

namespace {

using com::vennic::behavior::Script;

constexpr int32_t kWidth = 1280, kHeight = 720;

// A picture with every channel varying, so that no pixel is trivially like its neighbour.
std::shared_ptr<kit::BitmapData> picture() {
    auto img = std::make_shared<kit::BitmapData>(kWidth, kHeight, true, 0);
    uint32_t* px = img->pixels();
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            px[size_t(y) * kWidth + x] = 0xFF000000u | uint32_t(x & 0xFF) << 16 |
                                         uint32_t(y & 0xFF) << 8 | uint32_t((x + y) & 0xFF);
    img->markChanged();
    return img;
}

void BM_ColourMatrixFilter(benchmark::State& state) {
    auto actor = std::make_shared<com::vennic::models::Actor>();
    auto sheet = std::make_shared<kit::Tilesheet>(picture());
    sheet->addTileRect(kit::Rectangle(0, 0, kWidth, kHeight));
    auto display = std::make_shared<com::vennic::graphics::SheetAnimation>(
        sheet, std::make_shared<const std::vector<int32_t>>(std::vector<int32_t>{1000}), kWidth,
        kHeight, false, nullptr);
    display->framesAcross = 1;
    actor->animationMap["0"] = display;
    auto filters = rt::List::make({rt::Value(Script::createSaturationFilter(50))});
    actor->setFilter(filters);  // the first call makes the actor's own copy
    for (auto _ : state) {
        actor->setFilter(filters);
        benchmark::DoNotOptimize(display->tilesheet->image()->pixels());
    }
}
BENCHMARK(BM_ColourMatrixFilter)->Unit(benchmark::kMillisecond);

void BM_ImageToText(benchmark::State& state) {
    auto img = picture();
    for (auto _ : state) {
        std::string text = Script::imageToText(img);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_ImageToText)->Unit(benchmark::kMillisecond);

void BM_ImageFromText(benchmark::State& state) {
    const std::string text = Script::imageToText(picture());
    for (auto _ : state) {
        auto img = Script::imageFromText(text);
        benchmark::DoNotOptimize(img.get());
    }
}
BENCHMARK(BM_ImageFromText)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
