/*
 * Builds the film grain from a noise program and forwards its five settings as float uniforms.
 * Colour is a flag of 1 or 0, and the program tests it for exactly 1. uTime and uResolution come
 * from the pass each frame, so the grain moves without any calls.
 */
#include "graphics/shaders/GrainShader.h"

#include "rt/ClassInfo.h"

namespace com::vennic::graphics::shaders {

namespace {

// rnd hashes a point plus the time into four values in [-1, 1). noise3 is gradient noise that
// blends eight corner dot products with the 6s^5 - 15s^4 + 10s^3 curve, so cells join smoothly.
// rotated turns the screen coordinate about the centre, correcting for the aspect ratio so the
// turn is not sheared. Larger grainsize means fewer noise cells across the screen. When colored,
// green and blue move toward other noise layers by coloramount, and red stays q.
const char* const kProgram = R"(
uniform float uTime;
uniform vec2 uResolution;
uniform float grainamount;
uniform float colored;
uniform float coloramount;
uniform float grainsize;
uniform float lumamount;
const float e = 1.0 / 256.0;
vec4 rnd(vec2 p) {
    float n = sin((p.x + uTime) * 12.9898 + (p.y + uTime) * 78.233) * 43758.5453;
    return vec4(fract(n), fract(n * 1.2154), fract(n * 1.3453), fract(n * 1.3647)) * 2.0 - 1.0;
}
float fade(float s) { return s * s * s * (s * (6.0 * s - 15.0) + 10.0); }
float corner(vec3 base, vec3 f, vec3 o) {
    float k = rnd(base.xy + e * o.xy).w;
    vec3 g = rnd(vec2(k, base.z + e * o.z)).xyz * 4.0 - 1.0;
    return dot(g, f - o);
}
float noise3(vec3 p) {
    vec3 base = e * floor(p) + e / 2.0;
    vec3 f = fract(p);
    float fx = fade(f.x);
    float x00 = mix(corner(base, f, vec3(0.0, 0.0, 0.0)), corner(base, f, vec3(1.0, 0.0, 0.0)), fx);
    float x10 = mix(corner(base, f, vec3(0.0, 1.0, 0.0)), corner(base, f, vec3(1.0, 1.0, 0.0)), fx);
    float x01 = mix(corner(base, f, vec3(0.0, 0.0, 1.0)), corner(base, f, vec3(1.0, 0.0, 1.0)), fx);
    float x11 = mix(corner(base, f, vec3(0.0, 1.0, 1.0)), corner(base, f, vec3(1.0, 1.0, 1.0)), fx);
    float fy = fade(f.y);
    return mix(mix(x00, x10, fy), mix(x01, x11, fy), fade(f.z));
}
vec2 rotated(float angle) {
    float a = uResolution.x / uResolution.y;
    float u = vTexCoord.x * 2.0 - 1.0;
    float v = vTexCoord.y * 2.0 - 1.0;
    float x = u * a * cos(angle) - v * sin(angle);
    float y = v * cos(angle) + u * a * sin(angle);
    return vec2(x / a * 0.5 + 0.5, y * 0.5 + 0.5);
}
void main() {
    vec3 c = texture2D(uImage0, vTexCoord).rgb;
    vec2 m = uResolution / grainsize;
    float q = noise3(vec3(rotated(uTime + 1.425) * m, 0.0));
    vec3 n = vec3(q);
    if (colored == 1.0) {
        n.g = q + (noise3(vec3(rotated(uTime + 3.892) * m, 1.0)) - q) * coloramount;
        n.b = q + (noise3(vec3(rotated(uTime + 5.835) * m, 2.0)) - q) * coloramount;
    }
    float l = lumamount * dot(c, vec3(0.299, 0.587, 0.114));
    float s = clamp((0.2 - l) / 0.2, 0.0, 1.0);
    float lambda = s * s * (3.0 - 2.0 * s) + l;
    n = n * (1.0 - pow(lambda, 4.0));
    gl_FragColor = vec4(c + n * grainamount, 1.0);
}
)";

}  // namespace

GrainShader::GrainShader(std::optional<double> grainAmount, std::optional<bool> colored,
                         std::optional<double> colorAmount, std::optional<double> grainSize,
                         std::optional<double> luminance)
    : BasicShader(kProgram) {
    setGrainAmount(grainAmount.value_or(0.05));
    setColorAmount(colorAmount.value_or(0.6));
    setGrainSize(grainSize.value_or(1.6));
    setLuminance(luminance.value_or(1.0));
    // The else branch writes 0 as well, so the colored uniform is stored and sent every frame
    // either way.
    if (colored.value_or(false))
        enableColor();
    else
        disableColor();
}

// Only 1.0 counts as on: a tween between 0 and 1 leaves the grain grey until it reaches exactly 1.
void GrainShader::enableColor() {
    setProperty("colored", 1.0);
}

void GrainShader::disableColor() {
    setProperty("colored", 0.0);
}

void GrainShader::setGrainAmount(double x) {
    setProperty("grainamount", x);
}

void GrainShader::setColorAmount(double x) {
    setProperty("coloramount", x);
}

void GrainShader::setGrainSize(double x) {
    setProperty("grainsize", x);
}

void GrainShader::setLuminance(double x) {
    setProperty("lumamount", x);
}

RT_DEFINE_CLASS(GrainShader, "com.vennic.graphics.shaders.GrainShader", BasicShader) {
    c.ctor<std::optional<double>, std::optional<bool>, std::optional<double>, std::optional<double>,
           std::optional<double>>();
    c.method("enableColor", &GrainShader::enableColor);
    c.method("disableColor", &GrainShader::disableColor);
    c.method("setGrainAmount", &GrainShader::setGrainAmount);
    c.method("setColorAmount", &GrainShader::setColorAmount);
    c.method("setGrainSize", &GrainShader::setGrainSize);
    c.method("setLuminance", &GrainShader::setLuminance);
}

}  // namespace com::vennic::graphics::shaders
