#pragma once
// A debug-drawing colour: three channels stored as integers 0..255.

namespace physics2d::common {

class P2Color {
public:
    P2Color(double rr = 0, double gg = 0, double bb = 0) { set(rr, gg, bb); }
    // Each channel becomes the integer part of 255 * clamp(value, 0, 1).
    void set(double rr, double gg, double bb);
    double set_r(double v);
    double set_g(double v);
    double set_b(double v);
    // 24-bit packed RGB.
    int get_color() const { return (_r << 16) | (_g << 8) | _b; }

    int _r = 0, _g = 0, _b = 0;
};

}  // namespace physics2d::common
