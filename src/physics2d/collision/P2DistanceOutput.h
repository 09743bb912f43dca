#pragma once
// Result of a distance query: the witness points on A and B (world) and their distance.

#include "physics2d/common/math/P2Vec2.h"

namespace physics2d::collision {

class P2DistanceOutput {
public:
    common::math::P2Vec2 pointA, pointB;
    double distance = 0;
    int iterations = 0;
};

}  // namespace physics2d::collision
