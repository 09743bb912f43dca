/*
 * Defines P2Math's identity constants, finiteness test, distance and power-of-two rounding, plus
 * one seeded generator that backs both random helpers.
 */
#include "physics2d/common/math/P2Math.h"

#include <cmath>
#include <random>

namespace physics2d::common::math {

const P2Vec2 P2Math::p2Vec2_zero(0, 0);
const P2Mat22 P2Math::p2Mat22_identity = P2Mat22::fromVV(P2Vec2(1, 0), P2Vec2(0, 1));
const P2Transform P2Math::p2Transform_identity(P2Vec2(0, 0),
                                               P2Mat22::fromVV(P2Vec2(1, 0), P2Vec2(0, 1)));

bool P2Math::isValid(double x) {
    return std::isfinite(x);
}

double P2Math::distance(const P2Vec2& a, const P2Vec2& b) {
    return std::sqrt(distanceSquared(a, b));
}

namespace {
double uniform01() {
    // These function-local statics are built on first use and shared by random and randomRange;
    // the fixed seed repeats the same sequence on every run.
    static std::mt19937_64 gen(0x5eed);
    static std::uniform_real_distribution<double> dist(0.0, 1.0);
    return dist(gen);
}
}  // namespace

double P2Math::random() {
    return 2.0 * uniform01() - 1.0;
}
double P2Math::randomRange(double lo, double hi) {
    return lo + uniform01() * (hi - lo);
}

int P2Math::nextPowerOfTwo(int x) {
    auto u = static_cast<std::uint32_t>(x);
    u |= u >> 1;
    u |= u >> 2;
    u |= u >> 4;
    u |= u >> 8;
    u |= u >> 16;
    // The shifts copy the highest set bit into every lower bit, then 1 is added: 5 becomes 7 then
    // 8, while 8 becomes 15 then 16.
    return static_cast<int>(u + 1);
}

}  // namespace physics2d::common::math
