/*
 * Builds the grey effect from a program with no uniforms. Each pixel becomes its luma, with
 * weights 0.299, 0.587 and 0.114 summing to 1, and alpha becomes 1.
 */
#include "graphics/shaders/GrayscaleShader.h"

#include "rt/ClassInfo.h"

namespace com::vennic::graphics::shaders {

namespace {

const char* const kProgram = R"(
void main() {
    float y = dot(texture2D(uImage0, vTexCoord).rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(y, y, y, 1.0);
}
)";

}  // namespace

GrayscaleShader::GrayscaleShader() : BasicShader(kProgram) {}

RT_DEFINE_CLASS(GrayscaleShader, "com.vennic.graphics.shaders.GrayscaleShader", BasicShader) {
    c.ctor<>();
}

}  // namespace com::vennic::graphics::shaders
