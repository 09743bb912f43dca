#pragma once
// A vertex of the GJK simplex: support points of A and B, their difference and its weight.

#include "physics2d/common/math/P2Vec2.h"

namespace physics2d::collision {

class P2SimplexVertex {
public:
    common::math::P2Vec2 wA, wB, w;
    double a = 0;
    int indexA = 0, indexB = 0;

    void set(const P2SimplexVertex& other) { *this = other; }
};

}  // namespace physics2d::collision
