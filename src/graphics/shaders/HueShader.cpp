/*
 * Builds the hue rotation and stores its angle in radians. The constructor and setHue both take
 * degrees unless told otherwise.
 */
#include "graphics/shaders/HueShader.h"

#include <numbers>

#include "rt/ClassInfo.h"

namespace com::vennic::graphics::shaders {

namespace {

// i and q are the YIQ chroma. Their angle is turned by hue while chroma length and luma stay, then
// the colour goes back to RGB.
const char* const kProgram = R"(
uniform float hue;
void main() {
    vec3 c = texture2D(uImage0, vTexCoord).rgb;
    float y = dot(c, vec3(0.299, 0.587, 0.114));
    float i = dot(c, vec3(0.595716, -0.274453, -0.321263));
    float q = dot(c, vec3(0.211456, -0.522591, 0.311135));
    float angle = atan(q, i) + hue;
    float chroma = sqrt(i * i + q * q);
    float i2 = chroma * cos(angle);
    float q2 = chroma * sin(angle);
    gl_FragColor = vec4(y + 0.9563 * i2 + 0.6210 * q2, y - 0.2721 * i2 - 0.6474 * q2,
                        y - 1.1070 * i2 + 1.7046 * q2, 1.0);
}
)";

}  // namespace

HueShader::HueShader(std::optional<double> hue, std::optional<bool> inDegrees)
    : BasicShader(kProgram) {
    // The angle is converted here and passed with false so setHue does not convert it again; 90
    // degrees is stored as about 1.5708.
    setHue(
        inDegrees.value_or(true) ? hue.value_or(0.0) * std::numbers::pi / 180 : hue.value_or(0.0),
        false);
}

void HueShader::setHue(double h, std::optional<bool> inDegrees) {
    setProperty("hue", inDegrees.value_or(true) ? h * std::numbers::pi / 180 : h);
}

RT_DEFINE_CLASS(HueShader, "com.vennic.graphics.shaders.HueShader", BasicShader) {
    c.ctor<std::optional<double>, std::optional<bool>>();
    c.method("setHue", &HueShader::setHue);
}

}  // namespace com::vennic::graphics::shaders
