#pragma once
// Bloom: a box of neighbour samples, squared and weighted by the pixel's red level, is added to it.
// The box spans at most 16 samples each way from the pixel.

#include <optional>
#include <string>

#include "graphics/shaders/BasicShader.h"

namespace com::vennic::graphics::shaders {

class BloomShader : public BasicShader {
    RT_CLASS(BloomShader)
public:
    explicit BloomShader(std::optional<double> currPixelWeight = std::nullopt,
                         std::optional<double> neighborPixelWeight = std::nullopt,
                         std::optional<double> sampleX = std::nullopt,
                         std::optional<double> sampleY = std::nullopt,
                         std::optional<double> lowThreshold = std::nullopt,
                         std::optional<double> mediumThreshold = std::nullopt,
                         std::optional<double> lowMultiplier = std::nullopt,
                         std::optional<double> mediumMultiplier = std::nullopt,
                         std::optional<double> highMultiplier = std::nullopt);
};

}  // namespace com::vennic::graphics::shaders
