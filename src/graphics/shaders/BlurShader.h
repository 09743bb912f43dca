#pragma once
// A nine-tap Gaussian blur along one direction (diagonal with the default directions).

#include <optional>
#include <string>

#include "graphics/shaders/BasicShader.h"

namespace com::vennic::graphics::shaders {

class BlurShader : public BasicShader {
    RT_CLASS(BlurShader)
public:
    explicit BlurShader(std::optional<double> radius = std::nullopt,
                        std::optional<double> directionX = std::nullopt,
                        std::optional<double> directionY = std::nullopt);
    virtual void setRadius(double x);
    virtual void setDirectionX(double x);
    virtual void setDirectionY(double x);
};

}  // namespace com::vennic::graphics::shaders
