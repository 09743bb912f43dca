#pragma once
// Definition of a mouse joint: bodyB is pulled towards a world target by a soft, bounded spring.

#include "physics2d/common/math/P2Vec2.h"
#include "physics2d/dynamics/joints/P2JointDef.h"

namespace physics2d::dynamics::joints {

class P2MouseJointDef : public P2JointDef {
public:
    common::math::P2Vec2 target;
    double maxForce = 0;
    double frequencyHz = 5.0;
    double dampingRatio = 0.7;

    P2MouseJointDef() { type = 5; }
};

}  // namespace physics2d::dynamics::joints
