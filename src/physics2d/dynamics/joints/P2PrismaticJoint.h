#pragma once
// bodyB slides along an axis fixed in bodyA without turning relative to it; optional limits and
// a motor.

#include "physics2d/common/math/P2Mat33.h"
#include "physics2d/dynamics/joints/P2AxisJoint.h"
#include "physics2d/dynamics/joints/P2PrismaticJointDef.h"

namespace physics2d::dynamics::joints {

class P2PrismaticJoint : public P2AxisJoint {
public:
    double m_refAngle;
    common::math::P2Mat33 m_K;
    common::math::P2Vec3 m_impulse;  // x: perpendicular, y: angular, z: limit

    explicit P2PrismaticJoint(const P2PrismaticJointDef& def)
        : P2AxisJoint(def), m_refAngle(def.referenceAngle) {}

    common::math::P2Vec2 getReactionForce(double inv_dt) const override;
    double getReactionTorque(double inv_dt) const override { return inv_dt * m_impulse.y; }
    void initVelocityConstraints(const P2TimeStep& step) override;
    void solveVelocityConstraints(const P2TimeStep& step) override;
    bool solvePositionConstraints(double baumgarte) override;
};

}  // namespace physics2d::dynamics::joints
