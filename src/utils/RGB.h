#pragma once
// A colour of red, green and blue fractions (nominally 0 to 1), with static operations on packed
// 24-bit colours (red in bits 16-23, green 8-15, blue 0-7). The instance getters round a fraction
// to a byte without clamping or masking, so a channel outside 0..1 spills into its neighbours of
// the packed form; the static setters taking a fraction clamp it first.

#include <cstdint>

#include "rt/Runtime.h"

namespace com::vennic::utils {

// v x 255 rounded half away from zero (0 stays 0), cut toward zero; no clamping.
int32_t byteRound(double v);
// v clamped to 0..1, then rounded as byteRound: 0..255.
int32_t clampedByteRound(double v);
// A byte as a fraction (times the double nearest 1/255).
double byteToFraction(int32_t byte);

class RGB : public rt::Object {
    RT_CLASS(RGB)
public:
    explicit RGB(double r = 0, double g = 0, double b = 0) : r(r), g(g), b(b) {}

    double r, g, b;

    static const int32_t BLACK, WHITE, RED, GREEN, BLUE, CYAN, MAGENTA, YELLOW;

    virtual void set(double r, double g, double b);
    // Writes this + (other - this) x t into target, field by field.
    virtual void lerp(const std::shared_ptr<RGB>& other, const std::shared_ptr<RGB>& target,
                      double t);
    virtual int32_t getR8() const { return byteRound(r); }
    virtual int32_t getG8() const { return byteRound(g); }
    virtual int32_t getB8() const { return byteRound(b); }
    virtual int32_t get24() const;
    // Each argument's low 8 bits as a fraction.
    virtual void set24(int32_t r8, int32_t g8, int32_t b8);
    virtual std::shared_ptr<RGB> copy(const std::shared_ptr<RGB>& target) const;

    static int32_t setRGBi(int32_t r, int32_t g, int32_t b);
    static int32_t setRGBf(double r, double g, double b);
    static int32_t getR(int32_t c) { return (c >> 16) & 0xFF; }
    static int32_t getG(int32_t c) { return (c >> 8) & 0xFF; }
    static int32_t getB(int32_t c) { return c & 0xFF; }
    static double getRf(int32_t c) { return byteToFraction(getR(c)); }
    static double getGf(int32_t c) { return byteToFraction(getG(c)); }
    static double getBf(int32_t c) { return byteToFraction(getB(c)); }
    static int32_t setR(int32_t c, int32_t v);
    static int32_t setG(int32_t c, int32_t v);
    static int32_t setB(int32_t c, int32_t v);
    static int32_t setRf(int32_t c, double f);
    static int32_t setGf(int32_t c, double f);
    static int32_t setBf(int32_t c, double f);
};

using RGBRef = std::shared_ptr<RGB>;

}  // namespace com::vennic::utils
