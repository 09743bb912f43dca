#pragma once
// A colour change applied per channel: value * multiplier + offset (offsets in 0..255 units).

#include <cstdint>
#include <string>

#include "rt/Runtime.h"

namespace kit {

class ColorTransform : public rt::Object {
    RT_CLASS(ColorTransform)
public:
    explicit ColorTransform(double redMultiplier = 1, double greenMultiplier = 1,
                            double blueMultiplier = 1, double alphaMultiplier = 1,
                            double redOffset = 0, double greenOffset = 0, double blueOffset = 0,
                            double alphaOffset = 0)
        : redMultiplier(redMultiplier),
          greenMultiplier(greenMultiplier),
          blueMultiplier(blueMultiplier),
          alphaMultiplier(alphaMultiplier),
          redOffset(redOffset),
          greenOffset(greenOffset),
          blueOffset(blueOffset),
          alphaOffset(alphaOffset) {}

    double redMultiplier, greenMultiplier, blueMultiplier, alphaMultiplier;
    double redOffset, greenOffset, blueOffset, alphaOffset;

    // The RGB of the offsets as 0xRRGGBB; setting it clears the colour multipliers.
    int32_t getColor() const;
    void setColor(int32_t rgb);
    // this := this applied after `second`.
    void concat(const ColorTransform& second);
    bool isIdentity() const;
    // An ARGB pixel (straight alpha) through the transform.
    uint32_t apply(uint32_t argb) const;
    std::shared_ptr<ColorTransform> clone() const;

    std::string toString() const override;
};

using ColorTransformRef = std::shared_ptr<ColorTransform>;

}  // namespace kit
