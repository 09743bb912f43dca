#pragma once
// An effect whose fragment program is the caller's text, handed to GL unchanged.

#include <optional>
#include <string>

#include "graphics/shaders/BasicShader.h"

namespace com::vennic::graphics::shaders {

class InlineShader : public BasicShader {
    RT_CLASS(InlineShader)
public:
    explicit InlineShader(const std::string& program);
};

}  // namespace com::vennic::graphics::shaders
