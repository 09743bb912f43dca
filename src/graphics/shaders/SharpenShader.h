#pragma once
// Sharpens the screen: each pixel moves away from its four neighbours by `amount`.

#include <optional>
#include <string>

#include "graphics/shaders/BasicShader.h"

namespace com::vennic::graphics::shaders {

class SharpenShader : public BasicShader {
    RT_CLASS(SharpenShader)
public:
    explicit SharpenShader(std::optional<double> amount = std::nullopt);
    virtual void setAmount(double a);
};

}  // namespace com::vennic::graphics::shaders
