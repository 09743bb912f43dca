#pragma once
// Helpers shared by the Actor sources (Actor*.cpp) and by nothing else: unit conversions; inline,
// so that a source using only some of them compiles without unused-function warnings.

#include <cmath>
#include <cstdint>

#include "engine/Engine.h"
#include "physics2d/dynamics/P2Body.h"

namespace com::vennic::models {

using physics2d::dynamics::P2Body;

namespace {
constexpr double RAD_TO_DEG = 57.29577951308402;
constexpr double DEG_TO_RAD = 0.01745329251994278;

inline double toPhysical(double v) {
    return Engine::toPhysicalUnits(v);
}
inline double toPixels(double v) {
    return Engine::toPixelUnits(v);
}
inline int32_t floorInt(double v) {
    return static_cast<int32_t>(std::floor(v));
}
inline double wholePixel(double v) {
    return std::floor(v + 0.5);
}

}  // namespace

}  // namespace com::vennic::models
