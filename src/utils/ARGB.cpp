/*
 * Implements the ARGB colour. An instance holds four fractional channels and turns them into bytes
 * with the RGB rounding helpers when packing. The static operations work on packed ints by casting
 * to unsigned for every shift and mask, so bit 31 is handled without signed overflow, then cast
 * back to int32_t. The class description exposes the fields, the colour constants and every method
 * by name.
 */
#include "utils/ARGB.h"

namespace com::vennic::utils {

namespace {
// These only reinterpret the bits. For example, s(0xFF000000u) is negative.
uint32_t u(int32_t v) {
    return static_cast<uint32_t>(v);
}
int32_t s(uint32_t v) {
    return static_cast<int32_t>(v);
}
// For example, opaque(0xFFFFFF) yields 0xFFFFFFFF, which is -1.
int32_t opaque(int32_t rgb) {
    return s(0xFF000000u | u(rgb));
}
}  // namespace

const int32_t ARGB::BLACK = opaque(0x000000);
const int32_t ARGB::WHITE = opaque(0xFFFFFF);
const int32_t ARGB::RED = opaque(0xFF0000);
const int32_t ARGB::GREEN = opaque(0x00FF00);
const int32_t ARGB::BLUE = opaque(0x0000FF);
const int32_t ARGB::CYAN = opaque(0x00FFFF);
const int32_t ARGB::MAGENTA = opaque(0xFF00FF);
const int32_t ARGB::YELLOW = opaque(0xFFFF00);

void ARGB::set(double a_, double r_, double g_, double b_) {
    a = a_;
    r = r_;
    g = g_;
    b = b_;
}

// If either pointer is null, nothing is written.
void ARGB::lerp(const std::shared_ptr<ARGB>& other, double t, const std::shared_ptr<ARGB>& target) {
    if (!other || !target) return;
    target->a = a + (other->a - a) * t;
    target->r = r + (other->r - r) * t;
    target->g = g + (other->g - g) * t;
    target->b = b + (other->b - b) * t;
}

// Alpha is left out, so the result is always in the range 0 to 0xFFFFFF.
int32_t ARGB::get24() const {
    return s((u(getR8()) << 16) | (u(getG8()) << 8) | u(getB8()));
}

void ARGB::set24(int32_t r8, int32_t g8, int32_t b8) {
    // Only the low byte of each argument is used: 256 becomes 0 and 300 becomes 44.
    r = byteToFraction(r8 & 0xFF);
    g = byteToFraction(g8 & 0xFF);
    b = byteToFraction(b8 & 0xFF);
}

int32_t ARGB::get32() const {
    return s((u(getA8()) << 24) | (u(getR8()) << 16) | (u(getG8()) << 8) | u(getB8()));
}

void ARGB::set32(int32_t a8, int32_t r8, int32_t g8, int32_t b8) {
    a = byteToFraction(a8 & 0xFF);
    set24(r8, g8, b8);
}

// The target is returned so calls can be chained. A null target is returned unchanged, with
// nothing written.
std::shared_ptr<ARGB> ARGB::copy(const std::shared_ptr<ARGB>& target) const {
    if (target) target->set(a, r, g, b);
    return target;
}

// Alpha is not masked before the shift, but the shift into a 32-bit value drops every bit above
// its low byte. For example, a=0x1FF gives the top byte 0xFF.
int32_t ARGB::setARGBi(int32_t a, int32_t r, int32_t g, int32_t b) {
    return s((u(a) << 24) | (u(r & 0xFF) << 16) | (u(g & 0xFF) << 8) | u(b & 0xFF));
}

// Each fraction is turned into a byte by `clampedByteRound` before packing.
int32_t ARGB::setARGBf(double a, double r, double g, double b) {
    return setARGBi(clampedByteRound(a), clampedByteRound(r), clampedByteRound(g),
                    clampedByteRound(b));
}

// A new object is made on every call.
std::shared_ptr<ARGB> ARGB::toARGB(int32_t c) {
    return std::make_shared<ARGB>(getAf(c), getRf(c), getGf(c), getBf(c));
}

int32_t ARGB::setRGB(int32_t c, int32_t r, int32_t g, int32_t b) {
    // The alpha byte of c is kept and the rest of c is replaced.
    return s((u(c) & 0xFF000000u) | (u(r) << 16) | (u(g) << 8) | u(b));
}

// The low 24 bits of c are kept.
int32_t ARGB::setA(int32_t c, int32_t v) {
    return s((u(c) & 0x00FFFFFFu) | (u(v & 0xFF) << 24));
}

int32_t ARGB::setAf(int32_t c, double f) {
    return setA(c, clampedByteRound(f));
}

// Bits 8 to 15 are cleared before v is ORed in.
int32_t ARGB::setG(int32_t c, int32_t v) {
    return s((u(c) & ~0x0000FF00u) | (u(v) << 8));
}

// Bits 0 to 7 are cleared before v is ORed in.
int32_t ARGB::setB(int32_t c, int32_t v) {
    return s((u(c) & ~0x000000FFu) | u(v));
}

RT_DEFINE_CLASS(ARGB, "com.vennic.utils.ARGB", rt::Object) {
    c.ctor<double, double, double, double>();
    c.field("a", &ARGB::a);
    c.field("r", &ARGB::r);
    c.field("g", &ARGB::g);
    c.field("b", &ARGB::b);
    c.staticField("BLACK", &ARGB::BLACK);
    c.staticField("WHITE", &ARGB::WHITE);
    c.staticField("RED", &ARGB::RED);
    c.staticField("GREEN", &ARGB::GREEN);
    c.staticField("BLUE", &ARGB::BLUE);
    c.staticField("CYAN", &ARGB::CYAN);
    c.staticField("MAGENTA", &ARGB::MAGENTA);
    c.staticField("YELLOW", &ARGB::YELLOW);
    c.method("set", &ARGB::set);
    c.method("lerp", &ARGB::lerp);
    c.method("getA8", &ARGB::getA8);
    c.method("getR8", &ARGB::getR8);
    c.method("getG8", &ARGB::getG8);
    c.method("getB8", &ARGB::getB8);
    c.method("get24", &ARGB::get24);
    c.method("set24", &ARGB::set24);
    c.method("get32", &ARGB::get32);
    c.method("set32", &ARGB::set32);
    c.method("copy", &ARGB::copy);
    c.staticMethod("setARGBi", &ARGB::setARGBi);
    c.staticMethod("setARGBf", &ARGB::setARGBf);
    c.staticMethod("toARGB", &ARGB::toARGB);
    c.staticMethod("getRGB", &ARGB::getRGB);
    c.staticMethod("setRGB", &ARGB::setRGB);
    c.staticMethod("getA", &ARGB::getA);
    c.staticMethod("getAf", &ARGB::getAf);
    c.staticMethod("getR", &ARGB::getR);
    c.staticMethod("getRf", &ARGB::getRf);
    c.staticMethod("getG", &ARGB::getG);
    c.staticMethod("getGf", &ARGB::getGf);
    c.staticMethod("getB", &ARGB::getB);
    c.staticMethod("getBf", &ARGB::getBf);
    c.staticMethod("setA", &ARGB::setA);
    c.staticMethod("setAf", &ARGB::setAf);
    c.staticMethod("setR", &ARGB::setR);
    c.staticMethod("setRf", &ARGB::setRf);
    c.staticMethod("setGf", &ARGB::setGf);
    c.staticMethod("setBf", &ARGB::setBf);
    c.staticMethod("setG", &ARGB::setG);
    c.staticMethod("setB", &ARGB::setB);
}

}  // namespace com::vennic::utils
