/*
 * Builds a scanline effect as a BasicShader from a fixed fragment program with one property,
 * scale; the constructor sets it, defaulting to 1, and scripts can construct it and call setScale.
 */
#include "graphics/shaders/ScanlineShader.h"

#include "rt/ClassInfo.h"

namespace com::vennic::graphics::shaders {

namespace {

// k is the band number of the row; even bands become opaque black, so with scale 2 rows 0–1 are
// black and rows 2–3 show the image.
const char* const kProgram = R"(
uniform vec2 uResolution;
uniform float scale;
void main() {
    float k = floor(vTexCoord.y * uResolution.y / scale);
    if (mod(k, 2.0) < 0.5)
        gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0);
    else
        gl_FragColor = texture2D(uImage0, vTexCoord);
}
)";

}  // namespace

ScanlineShader::ScanlineShader(std::optional<double> scale) : BasicShader(kProgram) {
    setScale(scale.value_or(1.0));
}

void ScanlineShader::setScale(double s) {
    setProperty("scale", s);
}

RT_DEFINE_CLASS(ScanlineShader, "com.vennic.graphics.shaders.ScanlineShader", BasicShader) {
    c.ctor<std::optional<double>>();
    c.method("setScale", &ScanlineShader::setScale);
}

}  // namespace com::vennic::graphics::shaders
