#pragma once
// Tones the screen in sepia.

#include <optional>
#include <string>

#include "graphics/shaders/BasicShader.h"

namespace com::vennic::graphics::shaders {

class SepiaShader : public BasicShader {
    RT_CLASS(SepiaShader)
public:
    SepiaShader();
};

}  // namespace com::vennic::graphics::shaders
