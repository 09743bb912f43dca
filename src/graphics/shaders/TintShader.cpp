/*
 * Builds a tint effect as a BasicShader whose properties red, green, blue and amount drive a
 * linear mix in the fragment program; the constructor sets the colour first, then the amount,
 * which defaults to 1.
 */
#include "graphics/shaders/TintShader.h"

#include "rt/ClassInfo.h"

namespace com::vennic::graphics::shaders {

namespace {

// The output alpha is always 1, whatever the image's alpha.
const char* const kProgram = R"(
uniform float red;
uniform float green;
uniform float blue;
uniform float amount;
void main() {
    vec4 c = texture2D(uImage0, vTexCoord);
    gl_FragColor = vec4(c.rgb * (1.0 - amount) + vec3(red, green, blue) * amount, 1.0);
}
)";

}  // namespace

TintShader::TintShader(int32_t color, std::optional<double> amount) : BasicShader(kProgram) {
    setColor(color);
    setAmount(amount.value_or(1.0));
}

void TintShader::setAmount(double a) {
    setProperty("amount", a);
}

void TintShader::setColor(int32_t c) {
    // Splits an RGB integer into channels from 0 to 1 and ignores the top byte: 0xFF8000 gives red
    // 1, green 128/255 ≈ 0.502 and blue 0.
    setProperty("red", ((c >> 16) & 0xFF) / 255.0);
    setProperty("green", ((c >> 8) & 0xFF) / 255.0);
    setProperty("blue", (c & 0xFF) / 255.0);
}

RT_DEFINE_CLASS(TintShader, "com.vennic.graphics.shaders.TintShader", BasicShader) {
    c.ctor<int32_t, std::optional<double>>();
    c.method("setAmount", &TintShader::setAmount);
    c.method("setColor", &TintShader::setColor);
}

}  // namespace com::vennic::graphics::shaders
