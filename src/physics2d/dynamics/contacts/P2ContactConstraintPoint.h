#pragma once
// One point of a contact constraint with its accumulated impulses and effective masses.

#include "physics2d/common/math/P2Vec2.h"

namespace physics2d::dynamics::contacts {

class P2ContactConstraintPoint {
public:
    // What the velocity passes read come first, together; the position pass's after.
    common::math::P2Vec2 rA, rB;
    double normalImpulse = 0, tangentImpulse = 0;
    double normalMass = 0, tangentMass = 0;
    double velocityBias = 0;
    double equalizedMass = 0;
    common::math::P2Vec2 localPoint;
};

}  // namespace physics2d::dynamics::contacts
