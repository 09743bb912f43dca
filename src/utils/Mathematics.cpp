/*
 * Integer and floating clamping and half-away-from-zero rounding, registered with the runtime as
 * static methods.
 */
#include "utils/Mathematics.h"

namespace com::vennic::utils {

int32_t Mathematics::clamp(int32_t value, int32_t min, int32_t max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

// Follows the same rule as clamp, on doubles.
double Mathematics::fclamp(double value, double min, double max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

// Adds or subtracts 0.5, then truncates toward zero: -2.7 -> -3.2 -> -3.
int32_t Mathematics::round(double value) {
    if (value > 0) return rt::truncToInt(value + 0.5);
    if (value < 0) return rt::truncToInt(value - 0.5);
    return 0;
}

RT_DEFINE_CLASS(Mathematics, "com.vennic.utils.Mathematics", rt::Object) {
    c.staticMethod("clamp", &Mathematics::clamp);
    c.staticMethod("fclamp", &Mathematics::fclamp);
    c.staticMethod("round", &Mathematics::round);
}

}  // namespace com::vennic::utils
