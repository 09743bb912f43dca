#pragma once
// The sine and cosine of one angle, computed together, for the rotations the solver builds every
// time a body's angle changes (thousands per step).
//
// The angle is reduced to r in [-pi/4, pi/4] by the nearest multiple k of pi/2, with pi/2 split in
// three parts so that the reduction stays exact to far below the result's last bit; sin(r) and
// cos(r) are then odd and even polynomials, and k's quadrant picks and signs them. Both results are
// within one unit in the last place of the true values. Every step is plain double arithmetic in a
// fixed order, so the same angle gives the same bits on every machine and C library (no library
// call, no rounding-mode switch). Angles beyond 2^19 radians, infinities and NaN go to the library
// functions.

#include <cmath>

namespace physics2d::common::math {

inline void sinCos(double angle, double& sinOut, double& cosOut) {
    constexpr double kPio4 = 7.85398163397448278999e-01;
    constexpr double kTwoOverPi = 6.36619772367581382433e-01;
    // pi/2 = kPio2a + kPio2b + kPio2c + kPio2d; the first three have 33 significant bits, so k
    // times any of them is exact for |k| < 2^20.
    constexpr double kPio2a = 1.57079632673412561417e+00;
    constexpr double kPio2b = 6.07710050630396597660e-11;
    constexpr double kPio2c = 2.02226624871116645580e-21;
    constexpr double kPio2d = 8.47842766036889956997e-32;
    // Adding and subtracting 1.5 * 2^52 rounds a double below 2^51 to the nearest integer.
    constexpr double kRound = 6755399441055744.0;
    if (!(std::fabs(angle) < 524288.0)) {
        sinOut = std::sin(angle);
        cosOut = std::cos(angle);
        return;
    }
    // Angles within pi/4 (every body that has not turned far) skip the reduction.
    double k = 0, hi = angle, lo = 0;
    if (!(std::fabs(angle) <= kPio4)) {
        k = angle * kTwoOverPi + kRound;
        k -= kRound;
        // r = angle - k pi/2 as an unevaluated sum hi + lo: k times the first part is subtracted
        // exactly, the second with its rounding error kept in lo, the small parts into lo.
        double t = angle - k * kPio2a;
        double u = k * kPio2b;
        double s = t - u;
        double back = s - t;
        lo = ((t - (s - back)) - (u + back)) - k * kPio2c - k * kPio2d;
        hi = s + lo;
        lo = (s - hi) + lo;
    }

    double z = hi * hi;
    double v = z * hi;
    double z2 = z * z;
    // sin r = r + r^3 (S1 + z S2 + ... + z^5 S6) on |r| <= pi/4, with lo's first-order term; the
    // polynomial is summed in pairs of terms so that fewer operations wait on each other.
    double sp = (8.33333333332248946124e-03 + z * -1.98412698298579493134e-04) +
                z2 * ((2.75573137070700676789e-06 + z * -2.50507602534068634195e-08) +
                      z2 * 1.58969099521155010221e-10);
    double sinR = hi - ((z * (0.5 * lo - v * sp) - lo) - v * -1.66666666666666324348e-01);
    // cos r = 1 - z/2 + z^2 (C1 + z C2 + ... + z^5 C6) - hi lo; the 1 - z/2 is formed so that
    // its rounding error is carried into the small terms.
    double cp = z * ((4.16666666666666019037e-02 + z * -1.38888888888741095749e-03) +
                     z2 * ((2.48015872894767294178e-05 + z * -2.75573143513906633035e-07) +
                           z2 * (2.08757232129817482790e-09 + z * -1.13596475577881948265e-11)));
    double hz = 0.5 * z;
    double w = 1.0 - hz;
    double cosR = w + (((1.0 - w) - hz) + (z * cp - hi * lo));

    switch (static_cast<int>(static_cast<long long>(k) & 3)) {
        case 0:
            sinOut = sinR;
            cosOut = cosR;
            break;
        case 1:
            sinOut = cosR;
            cosOut = -sinR;
            break;
        case 2:
            sinOut = -sinR;
            cosOut = -cosR;
            break;
        default:
            sinOut = -cosR;
            cosOut = sinR;
            break;
    }
}

}  // namespace physics2d::common::math
