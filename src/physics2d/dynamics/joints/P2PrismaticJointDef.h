#pragma once
// Definition of a prismatic joint: bodyB slides along an axis fixed in bodyA without turning.

#include "physics2d/common/math/P2Vec2.h"
#include "physics2d/dynamics/joints/P2JointDef.h"

namespace physics2d::dynamics::joints {

class P2PrismaticJointDef : public P2JointDef {
public:
    common::math::P2Vec2 localAnchorA, localAnchorB;
    common::math::P2Vec2 localAxisA{1, 0};
    double referenceAngle = 0;
    bool enableLimit = false;
    double lowerTranslation = 0;
    double upperTranslation = 0;
    bool enableMotor = false;
    double maxMotorForce = 0;
    double motorSpeed = 0;

    P2PrismaticJointDef() { type = 2; }
    void initialize(P2Body* bA, P2Body* bB, const common::math::P2Vec2& anchor,
                    const common::math::P2Vec2& axis);
};

}  // namespace physics2d::dynamics::joints
