/*
 * Builds a sharpen effect as a BasicShader from a fixed fragment program whose one property,
 * amount, defaults to 2 and can be changed with setAmount.
 */
#include "graphics/shaders/SharpenShader.h"

#include "rt/ClassInfo.h"

namespace com::vennic::graphics::shaders {

namespace {

// dx and dy are one texel; each neighbour difference pushes the pixel away from that neighbour, so
// a flat area gains 0 whatever the amount, and alpha is forced to 1.
const char* const kProgram = R"(
uniform vec2 uResolution;
uniform float amount;
void main() {
    vec2 t = vTexCoord;
    vec4 c = texture2D(uImage0, t);
    vec2 dx = vec2(1.0 / uResolution.x, 0.0);
    vec2 dy = vec2(0.0, 1.0 / uResolution.y);
    vec4 sum = c + amount * ((c - texture2D(uImage0, t + dx)) + (c - texture2D(uImage0, t - dx)) +
                             (c - texture2D(uImage0, t + dy)) + (c - texture2D(uImage0, t - dy)));
    gl_FragColor = vec4(sum.rgb, 1.0);
}
)";

}  // namespace

SharpenShader::SharpenShader(std::optional<double> amount) : BasicShader(kProgram) {
    setAmount(amount.value_or(2.0));
}

void SharpenShader::setAmount(double a) {
    setProperty("amount", a);
}

RT_DEFINE_CLASS(SharpenShader, "com.vennic.graphics.shaders.SharpenShader", BasicShader) {
    c.ctor<std::optional<double>>();
    c.method("setAmount", &SharpenShader::setAmount);
}

}  // namespace com::vennic::graphics::shaders
