#pragma once
// A ray from p1 towards p2, up to maxFraction of the way.

#include "physics2d/common/math/P2Vec2.h"

namespace physics2d::collision {

class P2RayCastInput {
public:
    common::math::P2Vec2 p1, p2;
    double maxFraction = 1;

    P2RayCastInput() = default;
    P2RayCastInput(const common::math::P2Vec2& a, const common::math::P2Vec2& b, double mf = 1)
        : p1(a), p2(b), maxFraction(mf) {}
};

}  // namespace physics2d::collision
