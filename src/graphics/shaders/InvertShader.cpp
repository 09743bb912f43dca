/*
 * Builds the inverting effect from a program with no uniforms: each RGB channel becomes 1 minus
 * itself, and alpha is kept.
 */
#include "graphics/shaders/InvertShader.h"

#include "rt/ClassInfo.h"

namespace com::vennic::graphics::shaders {

namespace {

const char* const kProgram = R"(
void main() {
    vec4 c = texture2D(uImage0, vTexCoord);
    gl_FragColor = vec4(1.0 - c.rgb, c.a);
}
)";

}  // namespace

InvertShader::InvertShader() : BasicShader(kProgram) {}

RT_DEFINE_CLASS(InvertShader, "com.vennic.graphics.shaders.InvertShader", BasicShader) {
    c.ctor<>();
}

}  // namespace com::vennic::graphics::shaders
