/*
 * Builds the bloom effect from one fragment program and sets its nine float uniforms through
 * setProperty, using a default wherever the caller passes nothing. The program body relies on the
 * declarations BasicShader places before it for uImage0 and vTexCoord.
 */
#include "graphics/shaders/BloomShader.h"

#include "rt/ClassInfo.h"

namespace com::vennic::graphics::shaders {

namespace {

// GLSL ES loops need constant bounds, so both loops run the fixed range -16..15 and skip indices
// outside [-n, n); sampleX and sampleY are cut to whole numbers. With the defaults 4 and 3 the box
// is 8 by 6 samples, each scaled by currPixelWeight and spaced neighborPixelWeight apart in
// texture units. The sum is squared, multiplied by the factor the red channel selects against the
// two thresholds, and added to the pixel.
const char* const kProgram = R"(
uniform float currPixelWeight;
uniform float neighborPixelWeight;
uniform float sampleX;
uniform float sampleY;
uniform float lowThreshold;
uniform float mediumThreshold;
uniform float lowMultiplier;
uniform float mediumMultiplier;
uniform float highMultiplier;
void main() {
    vec2 t = vTexCoord;
    vec4 c = texture2D(uImage0, t);
    float nx = float(int(sampleX));
    float ny = float(int(sampleY));
    vec4 sum = vec4(0.0);
    for (int ii = -16; ii < 16; ii++) {
        float i = float(ii);
        if (i < -nx || i >= nx) continue;
        for (int jj = -16; jj < 16; jj++) {
            float j = float(jj);
            if (j < -ny || j >= ny) continue;
            sum += texture2D(uImage0, t + vec2(j, i) * neighborPixelWeight) * currPixelWeight;
        }
    }
    float m = c.r < lowThreshold ? lowMultiplier : (c.r < mediumThreshold ? mediumMultiplier : highMultiplier);
    gl_FragColor = sum * sum * m + c;
}
)";

}  // namespace

BloomShader::BloomShader(std::optional<double> currPixelWeight,
                         std::optional<double> neighborPixelWeight, std::optional<double> sampleX,
                         std::optional<double> sampleY, std::optional<double> lowThreshold,
                         std::optional<double> mediumThreshold, std::optional<double> lowMultiplier,
                         std::optional<double> mediumMultiplier,
                         std::optional<double> highMultiplier)
    : BasicShader(kProgram) {
    setProperty("currPixelWeight", currPixelWeight.value_or(0.25));
    setProperty("neighborPixelWeight", neighborPixelWeight.value_or(0.004));
    setProperty("sampleX", sampleX.value_or(4.0));
    setProperty("sampleY", sampleY.value_or(3.0));
    // Example: red 0.5 lies in [0.4, 0.6), so mediumMultiplier 0.009 applies; red 0.7 gets
    // highMultiplier 0.0075.
    setProperty("lowThreshold", lowThreshold.value_or(0.4));
    setProperty("mediumThreshold", mediumThreshold.value_or(0.6));
    setProperty("lowMultiplier", lowMultiplier.value_or(0.012));
    setProperty("mediumMultiplier", mediumMultiplier.value_or(0.009));
    setProperty("highMultiplier", highMultiplier.value_or(0.0075));
}

RT_DEFINE_CLASS(BloomShader, "com.vennic.graphics.shaders.BloomShader", BasicShader) {
    c.ctor<std::optional<double>, std::optional<double>, std::optional<double>,
           std::optional<double>, std::optional<double>, std::optional<double>,
           std::optional<double>, std::optional<double>, std::optional<double>>();
}

}  // namespace com::vennic::graphics::shaders
