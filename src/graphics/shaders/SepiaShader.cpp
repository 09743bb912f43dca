/*
 * Builds a sepia effect as a BasicShader from a fixed fragment program with no properties, and
 * registers its no-argument constructor for scripts.
 */
#include "graphics/shaders/SepiaShader.h"

#include "rt/ClassInfo.h"

namespace com::vennic::graphics::shaders {

namespace {

// Each output channel is a weighted sum of the input red, green and blue, and alpha passes through
// unchanged.
const char* const kProgram = R"(
void main() {
    vec4 c = texture2D(uImage0, vTexCoord);
    gl_FragColor = vec4(dot(c.rgb, vec3(0.393, 0.769, 0.189)), dot(c.rgb, vec3(0.349, 0.686, 0.168)),
                        dot(c.rgb, vec3(0.272, 0.534, 0.131)), c.a);
}
)";

}  // namespace

SepiaShader::SepiaShader() : BasicShader(kProgram) {}

RT_DEFINE_CLASS(SepiaShader, "com.vennic.graphics.shaders.SepiaShader", BasicShader) {
    c.ctor<>();
}

}  // namespace com::vennic::graphics::shaders
