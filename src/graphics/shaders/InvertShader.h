#pragma once
// Inverts the screen's colours.

#include <optional>
#include <string>

#include "graphics/shaders/BasicShader.h"

namespace com::vennic::graphics::shaders {

class InvertShader : public BasicShader {
    RT_CLASS(InvertShader)
public:
    InvertShader();
};

}  // namespace com::vennic::graphics::shaders
