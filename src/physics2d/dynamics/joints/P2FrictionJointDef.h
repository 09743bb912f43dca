#pragma once
// Definition of a friction joint: relative motion resisted up to a maximum force and torque.

#include "physics2d/common/math/P2Vec2.h"
#include "physics2d/dynamics/joints/P2JointDef.h"

namespace physics2d::dynamics::joints {

class P2FrictionJointDef : public P2JointDef {
public:
    common::math::P2Vec2 localAnchorA, localAnchorB;
    double maxForce = 0;
    double maxTorque = 0;

    P2FrictionJointDef() { type = 9; }
    void initialize(P2Body* bA, P2Body* bB, const common::math::P2Vec2& anchor);
};

}  // namespace physics2d::dynamics::joints
