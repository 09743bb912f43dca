#pragma once
// Definition of a revolute (hinge) joint: one shared point, optional angle limits and a motor.

#include "physics2d/common/math/P2Vec2.h"
#include "physics2d/dynamics/joints/P2JointDef.h"

namespace physics2d::dynamics::joints {

class P2RevoluteJointDef : public P2JointDef {
public:
    common::math::P2Vec2 localAnchorA, localAnchorB;
    double referenceAngle = 0;
    bool enableLimit = false;
    double lowerAngle = 0;
    double upperAngle = 0;
    bool enableMotor = false;
    double motorSpeed = 0;
    double maxMotorTorque = 0;

    P2RevoluteJointDef() { type = 1; }
    void initialize(P2Body* bA, P2Body* bB, const common::math::P2Vec2& anchor);
};

}  // namespace physics2d::dynamics::joints
