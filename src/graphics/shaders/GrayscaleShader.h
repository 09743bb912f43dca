#pragma once
// Turns the screen grey by its luma.

#include <optional>
#include <string>

#include "graphics/shaders/BasicShader.h"

namespace com::vennic::graphics::shaders {

class GrayscaleShader : public BasicShader {
    RT_CLASS(GrayscaleShader)
public:
    GrayscaleShader();
};

}  // namespace com::vennic::graphics::shaders
