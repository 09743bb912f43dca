#pragma once
// Blacks out every other band of `scale` rows, counted from the bottom.

#include <optional>
#include <string>

#include "graphics/shaders/BasicShader.h"

namespace com::vennic::graphics::shaders {

class ScanlineShader : public BasicShader {
    RT_CLASS(ScanlineShader)
public:
    explicit ScanlineShader(std::optional<double> scale = std::nullopt);
    virtual void setScale(double s);
};

}  // namespace com::vennic::graphics::shaders
