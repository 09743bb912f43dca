/*
 * Converts 0..1 channel values into the stored 0..255 integers; set writes all three, and each
 * single setter answers what it stored.
 */
#include "physics2d/common/P2Color.h"

namespace physics2d::common {

namespace {
int channel(double v) {
    if (!(v >= 0)) v = 0;  // also maps NaN to 0
    if (v > 1) v = 1;
    // Truncates: 0.5 gives 127.
    return static_cast<int>(255.0 * v);
}
}  // namespace

void P2Color::set(double rr, double gg, double bb) {
    _r = channel(rr);
    _g = channel(gg);
    _b = channel(bb);
}

double P2Color::set_r(double v) {
    return _r = channel(v);
}
double P2Color::set_g(double v) {
    return _g = channel(v);
}
double P2Color::set_b(double v) {
    return _b = channel(v);
}

}  // namespace physics2d::common
