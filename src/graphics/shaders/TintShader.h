#pragma once
// Mixes the screen with one colour: amount 0 leaves it, 1 paints it over.

#include <optional>
#include <string>

#include "graphics/shaders/BasicShader.h"

namespace com::vennic::graphics::shaders {

class TintShader : public BasicShader {
    RT_CLASS(TintShader)
public:
    TintShader(int32_t color, std::optional<double> amount = std::nullopt);
    virtual void setAmount(double a);
    virtual void setColor(int32_t c);
};

}  // namespace com::vennic::graphics::shaders
