#pragma once
// Input of a distance query: two proxies, their transforms and whether radii count.

#include "physics2d/collision/P2DistanceProxy.h"
#include "physics2d/common/math/P2Transform.h"

namespace physics2d::collision {

class P2DistanceInput {
public:
    P2DistanceProxy proxyA, proxyB;
    common::math::P2Transform transformA, transformB;
    bool useRadii = false;
};

}  // namespace physics2d::collision
