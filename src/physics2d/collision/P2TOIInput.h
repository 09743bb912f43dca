#pragma once
// Input of a time-of-impact query: two proxies, their sweeps over the step and the tolerance.

#include "physics2d/collision/P2DistanceProxy.h"
#include "physics2d/common/math/P2Sweep.h"

namespace physics2d::collision {

class P2TOIInput {
public:
    P2DistanceProxy proxyA, proxyB;
    common::math::P2Sweep sweepA, sweepB;
    double tolerance = 0;
};

}  // namespace physics2d::collision
