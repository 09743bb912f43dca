#pragma once
// Display filters. The one the renderer applies is the colour matrix; any other filter is kept on
// the object and ignored when drawing.

#include <array>
#include <vector>

#include "rt/Runtime.h"

namespace kit {

class BitmapFilter : public rt::Object {
    RT_CLASS(BitmapFilter)
public:
    BitmapFilter() = default;
};

// A 4 x 5 colour matrix in row order (red, green, blue, alpha rows; the fifth column an offset in
// 0..255 units), applied to straight (not premultiplied) colour.
class ColorMatrixFilter : public BitmapFilter {
    RT_CLASS(ColorMatrixFilter)
public:
    ColorMatrixFilter();
    // A list of up to 20 numbers; missing entries come from the identity matrix.
    explicit ColorMatrixFilter(const std::vector<double>& matrix);

    std::array<double, 20> matrix;
    // A pixel (straight ARGB) through the matrix.
    uint32_t apply(uint32_t argb) const;
};

using BitmapFilterRef = std::shared_ptr<BitmapFilter>;
using ColorMatrixFilterRef = std::shared_ptr<ColorMatrixFilter>;

}  // namespace kit
