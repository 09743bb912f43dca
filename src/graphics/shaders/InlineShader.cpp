/*
 * Passes the text as literal: it is paired with the pass's vertex program, gets no added
 * declarations, and must declare its own inputs.
 */
#include "graphics/shaders/InlineShader.h"

#include "rt/ClassInfo.h"

namespace com::vennic::graphics::shaders {

InlineShader::InlineShader(const std::string& program) {
    model = std::make_shared<PostProcess>(program, true);
}

RT_DEFINE_CLASS(InlineShader, "com.vennic.graphics.shaders.InlineShader", BasicShader) {
    c.ctor<std::string>();
}

}  // namespace com::vennic::graphics::shaders
