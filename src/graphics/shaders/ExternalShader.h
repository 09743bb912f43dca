#pragma once
// An effect whose program is read from "assets/data/" + the file name: a plain fragment program, or
// a shader description when the name ends in ".glslx".

#include <optional>
#include <string>

#include "graphics/shaders/BasicShader.h"

namespace com::vennic::graphics::shaders {

class ExternalShader : public BasicShader {
    RT_CLASS(ExternalShader)
public:
    explicit ExternalShader(const std::string& fileName);
};

}  // namespace com::vennic::graphics::shaders
