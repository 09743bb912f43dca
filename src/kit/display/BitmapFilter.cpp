/*
 * Stores a 4 x 5 colour matrix and maps one straight ARGB pixel through it. Both filter classes
 * are registered with the runtime, each with only its no-argument constructor.
 */
#include "kit/display/BitmapFilter.h"

#include <algorithm>

namespace kit {

namespace {
constexpr std::array<double, 20> kIdentity = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0,
                                              0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
}

ColorMatrixFilter::ColorMatrixFilter() : matrix(kIdentity) {}

ColorMatrixFilter::ColorMatrixFilter(const std::vector<double>& m) : matrix(kIdentity) {
    // A list longer than 20 has its extra entries ignored, and a shorter one overrides only the
    // leading entries.
    for (size_t i = 0; i < m.size() && i < matrix.size(); ++i) matrix[i] = m[i];
}

uint32_t ColorMatrixFilter::apply(uint32_t argb) const {
    double in[4] = {double((argb >> 16) & 0xFF), double((argb >> 8) & 0xFF), double(argb & 0xFF),
                    double(argb >> 24)};
    uint32_t out[4];
    for (int row = 0; row < 4; ++row) {
        const double* m = &matrix[row * 5];
        // Example: the red row {0.5, 0, 0, 0, 10} turns red 200 into 110; each result is clamped
        // to 0..255 and then truncated.
        double v = m[0] * in[0] + m[1] * in[1] + m[2] * in[2] + m[3] * in[3] + m[4];
        out[row] = static_cast<uint32_t>(std::clamp(v, 0.0, 255.0));
    }
    return (out[3] << 24) | (out[0] << 16) | (out[1] << 8) | out[2];
}

RT_DEFINE_CLASS(BitmapFilter, "kit.BitmapFilter", rt::Object) {
    c.ctor<>();
}

RT_DEFINE_CLASS(ColorMatrixFilter, "kit.ColorMatrixFilter", BitmapFilter) {
    c.ctor<>();
}

}  // namespace kit
