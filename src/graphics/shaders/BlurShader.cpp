/*
 * Builds the directional blur from one program whose three float uniforms the setters write by
 * name. uResolution is not set here; PostProcess::draw sends it each frame.
 */
#include "graphics/shaders/BlurShader.h"

#include "rt/ClassInfo.h"

namespace com::vennic::graphics::shaders {

namespace {

// Nine samples lie along d, the direction scaled by radius over the pass width in pixels. The
// centre weight plus twice the four side weights sums to 1, so a flat area keeps its colour. Alpha
// is forced to 1.
const char* const kProgram = R"(
uniform vec2 uResolution;
uniform float radius;
uniform float dirx;
uniform float diry;
void main() {
    vec2 t = vTexCoord;
    vec2 d = vec2(dirx, diry) * (radius / uResolution.x);
    vec3 sum = texture2D(uImage0, t).rgb * 0.2270270270;
    sum += (texture2D(uImage0, t + d).rgb + texture2D(uImage0, t - d).rgb) * 0.1945945946;
    sum += (texture2D(uImage0, t + 2.0 * d).rgb + texture2D(uImage0, t - 2.0 * d).rgb) * 0.1216216216;
    sum += (texture2D(uImage0, t + 3.0 * d).rgb + texture2D(uImage0, t - 3.0 * d).rgb) * 0.0540540541;
    sum += (texture2D(uImage0, t + 4.0 * d).rgb + texture2D(uImage0, t - 4.0 * d).rgb) * 0.0162162162;
    gl_FragColor = vec4(sum, 1.0);
}
)";

}  // namespace

BlurShader::BlurShader(std::optional<double> radius, std::optional<double> directionX,
                       std::optional<double> directionY)
    : BasicShader(kProgram) {
    // With the defaults the direction is (1, 1) scaled by radius 2, a diagonal step.
    setRadius(radius.value_or(2.0));
    setDirectionX(directionX.value_or(1.0));
    setDirectionY(directionY.value_or(1.0));
}

void BlurShader::setRadius(double x) {
    setProperty("radius", x);
}

void BlurShader::setDirectionX(double x) {
    setProperty("dirx", x);
}

void BlurShader::setDirectionY(double x) {
    setProperty("diry", x);
}

RT_DEFINE_CLASS(BlurShader, "com.vennic.graphics.shaders.BlurShader", BasicShader) {
    c.ctor<std::optional<double>, std::optional<double>, std::optional<double>>();
    c.method("setRadius", &BlurShader::setRadius);
    c.method("setDirectionX", &BlurShader::setDirectionX);
    c.method("setDirectionY", &BlurShader::setDirectionY);
}

}  // namespace com::vennic::graphics::shaders
