/*
 * Changes a colour channel by channel, with each channel mapped as value * multiplier + offset.
 * apply runs one ARGB pixel through the transform, concat folds a second transform into this one,
 * and getColor/setColor read the offsets as one RGB tint or set them as one.
 */
#include "kit/geom/ColorTransform.h"

#include <algorithm>
#include <cmath>

namespace kit {

int32_t ColorTransform::getColor() const {
    // Each offset is clamped to 0..255 and then truncated; offsets of 300, 127.6 and -5 give
    // 0xFF7F00.
    auto ch = [](double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 255.0)); };
    return static_cast<int32_t>((ch(redOffset) << 16) | (ch(greenOffset) << 8) | ch(blueOffset));
}

void ColorTransform::setColor(int32_t rgb) {
    // With the multipliers at zero, every pixel's colour becomes exactly the offsets, which makes
    // a flat tint. Alpha is left as it was.
    redMultiplier = greenMultiplier = blueMultiplier = 0;
    redOffset = (rgb >> 16) & 0xFF;
    greenOffset = (rgb >> 8) & 0xFF;
    blueOffset = rgb & 0xFF;
}

void ColorTransform::concat(const ColorTransform& s) {
    // The offsets are updated before the multipliers, because the new offset needs this
    // transform's old multiplier: offset' = offset + multiplier * s.offset. For example, this
    // (m=2, o=10) after s (m=0.5, o=4) gives m=1, o=18. A channel of 100 becomes 54 through s and
    // then 118, which matches 100*1 + 18.
    redOffset += redMultiplier * s.redOffset;
    greenOffset += greenMultiplier * s.greenOffset;
    blueOffset += blueMultiplier * s.blueOffset;
    alphaOffset += alphaMultiplier * s.alphaOffset;
    redMultiplier *= s.redMultiplier;
    greenMultiplier *= s.greenMultiplier;
    blueMultiplier *= s.blueMultiplier;
    alphaMultiplier *= s.alphaMultiplier;
}

bool ColorTransform::isIdentity() const {
    // The test compares for exact equality, so a multiplier that is only close to 1 after
    // arithmetic does not count as identity.
    return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 &&
           alphaMultiplier == 1 && redOffset == 0 && greenOffset == 0 && blueOffset == 0 &&
           alphaOffset == 0;
}

uint32_t ColorTransform::apply(uint32_t argb) const {
    auto ch = [](double v) {
        // The test is written as !(v > 0), so NaN becomes 0 as well as negative values. Values of
        // 255 or more saturate to 255, and anything between is truncated; for example, 200 * 1.5 =
        // 300 becomes 255.
        if (!(v > 0)) return 0u;
        return v >= 255 ? 255u : static_cast<uint32_t>(v);
    };
    // Alpha goes through its own multiplier and offset; the colour channels are not scaled by
    // alpha.
    uint32_t a = ch(((argb >> 24) & 0xFF) * alphaMultiplier + alphaOffset);
    uint32_t r = ch(((argb >> 16) & 0xFF) * redMultiplier + redOffset);
    uint32_t g = ch(((argb >> 8) & 0xFF) * greenMultiplier + greenOffset);
    uint32_t b = ch((argb & 0xFF) * blueMultiplier + blueOffset);
    return (a << 24) | (r << 16) | (g << 8) | b;
}

std::shared_ptr<ColorTransform> ColorTransform::clone() const {
    // Returns a new object holding the same eight values.
    return std::make_shared<ColorTransform>(redMultiplier, greenMultiplier, blueMultiplier,
                                            alphaMultiplier, redOffset, greenOffset, blueOffset,
                                            alphaOffset);
}

std::string ColorTransform::toString() const {
    return "(redMultiplier=" + rt::floatText(redMultiplier) +
           ", greenMultiplier=" + rt::floatText(greenMultiplier) +
           ", blueMultiplier=" + rt::floatText(blueMultiplier) +
           ", alphaMultiplier=" + rt::floatText(alphaMultiplier) +
           ", redOffset=" + rt::floatText(redOffset) +
           ", greenOffset=" + rt::floatText(greenOffset) +
           ", blueOffset=" + rt::floatText(blueOffset) +
           ", alphaOffset=" + rt::floatText(alphaOffset) + ")";
}

RT_DEFINE_CLASS(ColorTransform, "kit.ColorTransform", rt::Object) {
    // The constructor arguments are the four multipliers, red, green, blue, alpha, followed by the
    // four offsets in the same order.
    c.ctor<double, double, double, double, double, double, double, double>();
    c.field("redMultiplier", &ColorTransform::redMultiplier);
    c.field("greenMultiplier", &ColorTransform::greenMultiplier);
    c.field("blueMultiplier", &ColorTransform::blueMultiplier);
    c.field("alphaMultiplier", &ColorTransform::alphaMultiplier);
    c.field("redOffset", &ColorTransform::redOffset);
    c.field("greenOffset", &ColorTransform::greenOffset);
    c.field("blueOffset", &ColorTransform::blueOffset);
    c.field("alphaOffset", &ColorTransform::alphaOffset);
}

}  // namespace kit
