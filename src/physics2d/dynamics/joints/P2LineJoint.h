#pragma once
// bodyB slides along an axis fixed in bodyA and turns freely; optional translation limits and a
// motor.

#include "physics2d/common/math/P2Mat22.h"
#include "physics2d/dynamics/joints/P2AxisJoint.h"
#include "physics2d/dynamics/joints/P2LineJointDef.h"

namespace physics2d::dynamics::joints {

class P2LineJoint : public P2AxisJoint {
public:
    common::math::P2Mat22 m_K;
    common::math::P2Vec2 m_impulse;  // x: perpendicular, y: limit

    explicit P2LineJoint(const P2LineJointDef& def) : P2AxisJoint(def) {}

    common::math::P2Vec2 getReactionForce(double inv_dt) const override;
    double getReactionTorque(double inv_dt) const override { return inv_dt * m_impulse.y; }
    void initVelocityConstraints(const P2TimeStep& step) override;
    void solveVelocityConstraints(const P2TimeStep& step) override;
    bool solvePositionConstraints(double baumgarte) override;
};

}  // namespace physics2d::dynamics::joints
