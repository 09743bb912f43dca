#pragma once
// Rotates the screen's hue: the chrominance turns about the luma axis in the YIQ colour space.

#include <optional>
#include <string>

#include "graphics/shaders/BasicShader.h"

namespace com::vennic::graphics::shaders {

class HueShader : public BasicShader {
    RT_CLASS(HueShader)
public:
    explicit HueShader(std::optional<double> hue = std::nullopt,
                       std::optional<bool> inDegrees = std::nullopt);
    virtual void setHue(double h, std::optional<bool> inDegrees = std::nullopt);
};

}  // namespace com::vennic::graphics::shaders
