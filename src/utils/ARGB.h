#pragma once
// A colour of alpha, red, green and blue fractions (nominally 0 to 1), with static operations on
// packed 32-bit colours (alpha in bits 24-31 above the 24-bit layout of RGB). Rounding as in RGB.
// setG, setB and setRGB put their values in without masking them to a byte, so a value above 255
// reaches the neighbouring channel; setA and setR mask.

#include <cstdint>

#include "rt/Runtime.h"
#include "utils/RGB.h"

namespace com::vennic::utils {

class ARGB : public rt::Object {
    RT_CLASS(ARGB)
public:
    explicit ARGB(double a = 0, double r = 0, double g = 0, double b = 0)
        : a(a), r(r), g(g), b(b) {}

    double a, r, g, b;

    // Opaque: ARGB::WHITE has all 32 bits set (-1).
    static const int32_t BLACK, WHITE, RED, GREEN, BLUE, CYAN, MAGENTA, YELLOW;

    virtual void set(double a, double r, double g, double b);
    // Writes this + (other - this) x t into target, field by field (t before target, unlike RGB).
    virtual void lerp(const std::shared_ptr<ARGB>& other, double t,
                      const std::shared_ptr<ARGB>& target);
    virtual int32_t getA8() const { return byteRound(a); }
    virtual int32_t getR8() const { return byteRound(r); }
    virtual int32_t getG8() const { return byteRound(g); }
    virtual int32_t getB8() const { return byteRound(b); }
    virtual int32_t get24() const;
    // Leaves a as it is.
    virtual void set24(int32_t r8, int32_t g8, int32_t b8);
    virtual int32_t get32() const;
    virtual void set32(int32_t a8, int32_t r8, int32_t g8, int32_t b8);
    virtual std::shared_ptr<ARGB> copy(const std::shared_ptr<ARGB>& target) const;

    static int32_t setARGBi(int32_t a, int32_t r, int32_t g, int32_t b);
    static int32_t setARGBf(double a, double r, double g, double b);
    static std::shared_ptr<ARGB> toARGB(int32_t c);
    static int32_t getRGB(int32_t c) { return c & 0x00FFFFFF; }
    static int32_t setRGB(int32_t c, int32_t r, int32_t g, int32_t b);
    static int32_t getA(int32_t c) { return static_cast<int32_t>(static_cast<uint32_t>(c) >> 24); }
    static double getAf(int32_t c) { return byteToFraction(getA(c)); }
    static int32_t getR(int32_t c) { return RGB::getR(c); }
    static double getRf(int32_t c) { return RGB::getRf(c); }
    static int32_t getG(int32_t c) { return RGB::getG(c); }
    static double getGf(int32_t c) { return RGB::getGf(c); }
    static int32_t getB(int32_t c) { return RGB::getB(c); }
    static double getBf(int32_t c) { return RGB::getBf(c); }
    static int32_t setA(int32_t c, int32_t v);
    static int32_t setAf(int32_t c, double f);
    static int32_t setR(int32_t c, int32_t v) { return RGB::setR(c, v); }
    static int32_t setRf(int32_t c, double f) { return RGB::setRf(c, f); }
    static int32_t setGf(int32_t c, double f) { return RGB::setGf(c, f); }
    static int32_t setBf(int32_t c, double f) { return RGB::setBf(c, f); }
    static int32_t setG(int32_t c, int32_t v);
    static int32_t setB(int32_t c, int32_t v);
};

using ARGBRef = std::shared_ptr<ARGB>;

}  // namespace com::vennic::utils
