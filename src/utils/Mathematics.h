#pragma once
// Three number helpers: integer and float clamping, and rounding with halves away from zero.

#include <cstdint>

#include "rt/Runtime.h"

namespace com::vennic::utils {

class Mathematics : public rt::Object {
    RT_CLASS(Mathematics)
public:
    // min when value < min, else max when value > max, else value.
    static int32_t clamp(int32_t value, int32_t min, int32_t max);
    static double fclamp(double value, double min, double max);
    // Halves go away from zero: 2.5 -> 3, -2.5 -> -3.
    static int32_t round(double value);
};

}  // namespace com::vennic::utils
