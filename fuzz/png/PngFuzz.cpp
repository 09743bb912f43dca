// PNG bytes through the kit's decoder, as images are loaded: a result is within the size bounds
// and every one of its pixels can be read.
#include <cstdlib>
#include <span>

#include "FuzzData.h"
#include "kit/display/BitmapData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzdata::quietly([&] {
        auto image =
            kit::BitmapData::loadFromBytes(std::span<const uint8_t>(data, size), "fuzz.png");
        if (!image) return;
        const int64_t w = image->width(), h = image->height();
        if (w < 1 || h < 1 || w > kit::BitmapData::kMaxSide || h > kit::BitmapData::kMaxSide ||
            w * h > kit::BitmapData::kMaxPixels)
            std::abort();  // a decoded image outside the bounds the kit promises
        uint32_t sum = 0;
        for (int32_t y = 0; y < h; y += std::max<int32_t>(1, int32_t(h / 8)))
            for (int32_t x = 0; x < w; ++x) sum += uint32_t(image->getPixel32(x, y));
        image->getPixel32(int32_t(w - 1), int32_t(h - 1));
        (void)sum;
    });
    return 0;
}
