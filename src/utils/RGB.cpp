/*
 * Implements the colour class in two halves that share only the byte conversions: instances hold
 * fractional channels and turn them into bytes through byteRound, while the static methods work on
 * packed 24-bit integers by masking and shifting and never touch an instance. Fraction inputs to
 * the static setters pass through clampedByteRound first, and integer inputs are cut to their low
 * 8 bits. The class is registered with the runtime at the end, so scripts reach the fields,
 * constants and methods by name.
 */
#include "utils/RGB.h"

namespace com::vennic::utils {

namespace {
constexpr double kByteFraction = 0.00392156862745098;

// Packs three bytes, each already 0..255 or deliberately left wider, without signed overflow.
int32_t pack(uint32_t high, int32_t r, int32_t g, int32_t b) {
    return static_cast<int32_t>(high | (static_cast<uint32_t>(r) << 16) |
                                (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b));
}

// Clears the byte at shift and writes v's low 8 bits there, leaving every other bit of c as it
// was, top byte included; e.g. replaceByte(0x123456, 8, 0x1FF) gives 0x12FF56.
int32_t replaceByte(int32_t c, int shift, int32_t v) {
    uint32_t mask = 0xFFu << shift;
    return static_cast<int32_t>((static_cast<uint32_t>(c) & ~mask) |
                                ((static_cast<uint32_t>(v) & 0xFFu) << shift));
}
}  // namespace

int32_t byteRound(double v) {
    // Rounds half away from zero: 0.5 gives 127.5 + 0.5 = 128, -0.5 gives -128, and 2 gives 510, a
    // value wider than a byte.
    double p = v * 255;
    if (p > 0)
        p += 0.5;
    else if (p < 0)
        p -= 0.5;
    return rt::truncToInt(p);
}

// Clamping comes before rounding, so -3 gives 0 and 7 gives 255.
int32_t clampedByteRound(double v) {
    return byteRound(v < 0 ? 0 : v > 1 ? 1 : v);
}

double byteToFraction(int32_t byte) {
    return byte * kByteFraction;
}

const int32_t RGB::BLACK = 0x000000;
const int32_t RGB::WHITE = 0xFFFFFF;
const int32_t RGB::RED = 0xFF0000;
const int32_t RGB::GREEN = 0x00FF00;
const int32_t RGB::BLUE = 0x0000FF;
const int32_t RGB::CYAN = 0x00FFFF;
const int32_t RGB::MAGENTA = 0xFF00FF;
const int32_t RGB::YELLOW = 0xFFFF00;

void RGB::set(double r_, double g_, double b_) {
    r = r_;
    g = g_;
    b = b_;
}

// Nothing is written if either pointer is null. t is not clamped, so t = 2 extrapolates past
// other. target may be this or other, because each channel reads its inputs before its own write.
void RGB::lerp(const std::shared_ptr<RGB>& other, const std::shared_ptr<RGB>& target, double t) {
    if (!other || !target) return;
    target->r = r + (other->r - r) * t;
    target->g = g + (other->g - g) * t;
    target->b = b + (other->b - b) * t;
}

int32_t RGB::get24() const {
    // Unmasked: a channel byte outside 0..255 spills into the bits above it.
    return static_cast<int32_t>((static_cast<uint32_t>(getR8()) << 16) |
                                (static_cast<uint32_t>(getG8()) << 8) |
                                static_cast<uint32_t>(getB8()));
}

// For example, -1 & 0xFF is 255, so a channel of -1 becomes the full fraction.
void RGB::set24(int32_t r8, int32_t g8, int32_t b8) {
    r = byteToFraction(r8 & 0xFF);
    g = byteToFraction(g8 & 0xFF);
    b = byteToFraction(b8 & 0xFF);
}

// Returns target itself, null when it is null, so the call can be chained; this colour is not
// changed.
std::shared_ptr<RGB> RGB::copy(const std::shared_ptr<RGB>& target) const {
    if (target) target->set(r, g, b);
    return target;
}

// Returns a new packed value and writes no instance; setRGBi(0x1FF, 0, -1) gives 0xFF00FF.
int32_t RGB::setRGBi(int32_t r, int32_t g, int32_t b) {
    return pack(0, r & 0xFF, g & 0xFF, b & 0xFF);
}

// setRGBf(1, 0.5, -1) gives 0xFF8000: 0.5 rounds to 128 and -1 is clamped to 0.
int32_t RGB::setRGBf(double r, double g, double b) {
    return pack(0, clampedByteRound(r), clampedByteRound(g), clampedByteRound(b));
}

// These setters return a new packed value rather than changing c, so the caller must store the
// result.
int32_t RGB::setR(int32_t c, int32_t v) {
    return replaceByte(c, 16, v);
}
int32_t RGB::setG(int32_t c, int32_t v) {
    return replaceByte(c, 8, v);
}
int32_t RGB::setB(int32_t c, int32_t v) {
    return replaceByte(c, 0, v);
}
int32_t RGB::setRf(int32_t c, double f) {
    return replaceByte(c, 16, clampedByteRound(f));
}
int32_t RGB::setGf(int32_t c, double f) {
    return replaceByte(c, 8, clampedByteRound(f));
}
int32_t RGB::setBf(int32_t c, double f) {
    return replaceByte(c, 0, clampedByteRound(f));
}

// The runtime builds instances through a three-double constructor; the fields give scripts direct
// access to the instance's fractions.
RT_DEFINE_CLASS(RGB, "com.vennic.utils.RGB", rt::Object) {
    c.ctor<double, double, double>();
    c.field("r", &RGB::r);
    c.field("g", &RGB::g);
    c.field("b", &RGB::b);
    c.staticField("BLACK", &RGB::BLACK);
    c.staticField("WHITE", &RGB::WHITE);
    c.staticField("RED", &RGB::RED);
    c.staticField("GREEN", &RGB::GREEN);
    c.staticField("BLUE", &RGB::BLUE);
    c.staticField("CYAN", &RGB::CYAN);
    c.staticField("MAGENTA", &RGB::MAGENTA);
    c.staticField("YELLOW", &RGB::YELLOW);
    c.method("set", &RGB::set);
    c.method("lerp", &RGB::lerp);
    c.method("getR8", &RGB::getR8);
    c.method("getG8", &RGB::getG8);
    c.method("getB8", &RGB::getB8);
    c.method("get24", &RGB::get24);
    c.method("set24", &RGB::set24);
    c.method("copy", &RGB::copy);
    c.staticMethod("setRGBi", &RGB::setRGBi);
    c.staticMethod("setRGBf", &RGB::setRGBf);
    c.staticMethod("getR", &RGB::getR);
    c.staticMethod("getG", &RGB::getG);
    c.staticMethod("getB", &RGB::getB);
    c.staticMethod("getRf", &RGB::getRf);
    c.staticMethod("getGf", &RGB::getGf);
    c.staticMethod("getBf", &RGB::getBf);
    c.staticMethod("setR", &RGB::setR);
    c.staticMethod("setG", &RGB::setG);
    c.staticMethod("setB", &RGB::setB);
    c.staticMethod("setRf", &RGB::setRf);
    c.staticMethod("setGf", &RGB::setGf);
    c.staticMethod("setBf", &RGB::setBf);
}

}  // namespace com::vennic::utils
