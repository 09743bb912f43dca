#pragma once
// Result of a ray cast: the surface normal and the fraction along the ray of the hit.

#include "physics2d/common/math/P2Vec2.h"

namespace physics2d::collision {

class P2RayCastOutput {
public:
    common::math::P2Vec2 normal;
    double fraction = 0;
};

}  // namespace physics2d::collision
