/*
 * Builds the colour adjustment from one program and sets its three uniforms; create picks which
 * one a single value drives. With all three at 1 the picture is unchanged.
 */
#include "graphics/shaders/CSBShader.h"

#include "rt/ClassInfo.h"

namespace com::vennic::graphics::shaders {

namespace {

// Order matters: brightness scales first, then saturation mixes with the luma of the brightened
// colour, and contrast stretches about 0.5 last. Saturation 0 gives grey; contrast 0 gives flat
// 0.5 grey.
const char* const kProgram = R"(
uniform float contrast;
uniform float brightness;
uniform float saturation;
void main() {
    vec3 b = texture2D(uImage0, vTexCoord).rgb * brightness;
    float l = dot(b, vec3(0.2125, 0.7154, 0.0721));
    vec3 s = vec3(l) + (b - vec3(l)) * saturation;
    gl_FragColor = vec4(vec3(0.5) + (s - vec3(0.5)) * contrast, 1.0);
}
)";

}  // namespace

CSBShader::CSBShader(std::optional<double> contrast, std::optional<double> brightness,
                     std::optional<double> saturation)
    : BasicShader(kProgram) {
    setContrast(contrast.value_or(1.0));
    setBrightness(brightness.value_or(1.0));
    setSaturation(saturation.value_or(1.0));
}

void CSBShader::setContrast(double x) {
    setProperty("contrast", x);
}

void CSBShader::setBrightness(double x) {
    setProperty("brightness", x);
}

void CSBShader::setSaturation(double x) {
    setProperty("saturation", x);
}

std::shared_ptr<CSBShader> CSBShader::create(std::optional<std::string> type,
                                             std::optional<double> value) {
    // Example: create("saturation", 0) gives contrast 1, brightness 1 and saturation 0. An
    // unrecognised type such as "x" sets the brightness.
    const std::string kind = type.value_or("contrast");
    const double v = value.value_or(1.0);
    if (kind == "contrast") return std::make_shared<CSBShader>(v, 1.0, 1.0);
    if (kind == "saturation") return std::make_shared<CSBShader>(1.0, 1.0, v);
    return std::make_shared<CSBShader>(1.0, v, 1.0);
}

RT_DEFINE_CLASS(CSBShader, "com.vennic.graphics.shaders.CSBShader", BasicShader) {
    c.ctor<std::optional<double>, std::optional<double>, std::optional<double>>();
    c.method("setContrast", &CSBShader::setContrast);
    c.method("setBrightness", &CSBShader::setBrightness);
    c.method("setSaturation", &CSBShader::setSaturation);
    c.staticMethod("create", &CSBShader::create);
}

}  // namespace com::vennic::graphics::shaders
