#pragma once
// bodyB slides along an axis fixed in bodyA and turns freely; optional translation limits and a
// motor.

#include "physics2d/common/math/P2Mat22.h"
#include "physics2d/dynamics/joints/P2Joint.h"
#include "physics2d/dynamics/joints/P2LineJointDef.h"

namespace physics2d::dynamics::joints {

class P2LineJoint : public P2Joint {
public:
    common::math::P2Vec2 m_localAnchor1, m_localAnchor2;
    common::math::P2Vec2 m_localXAxis1, m_localYAxis1;
    common::math::P2Vec2 m_axis, m_perp;
    double m_s1 = 0, m_s2 = 0, m_a1 = 0, m_a2 = 0;
    common::math::P2Mat22 m_K;
    common::math::P2Vec2 m_impulse;  // x: perpendicular, y: limit
    double m_motorMass = 0, m_motorImpulse = 0;
    double m_lowerTranslation, m_upperTranslation;
    double m_maxMotorForce, m_motorSpeed;
    bool m_enableLimit, m_enableMotor;
    int m_limitState = e_inactiveLimit;

    explicit P2LineJoint(const P2LineJointDef& def);

    common::math::P2Vec2 getAnchorA() const override;
    common::math::P2Vec2 getAnchorB() const override;
    common::math::P2Vec2 getReactionForce(double inv_dt) const override;
    double getReactionTorque(double inv_dt) const override { return inv_dt * m_impulse.y; }
    double getJointTranslation() const;
    double getJointSpeed() const;
    bool isLimitEnabled() const { return m_enableLimit; }
    void enableLimit(bool flag);
    double getLowerLimit() const { return m_lowerTranslation; }
    double getUpperLimit() const { return m_upperTranslation; }
    void setLimits(double lower, double upper);
    bool isMotorEnabled() const { return m_enableMotor; }
    void enableMotor(bool flag);
    void setMotorSpeed(double speed);
    double getMotorSpeed() const { return m_motorSpeed; }
    void setMaxMotorForce(double force);
    double getMaxMotorForce() const { return m_maxMotorForce; }
    // The accumulated motor impulse.
    double getMotorForce() const { return m_motorImpulse; }
    void initVelocityConstraints(const P2TimeStep& step) override;
    void solveVelocityConstraints(const P2TimeStep& step) override;
    bool solvePositionConstraints(double baumgarte) override;

private:
    void wake();
};

}  // namespace physics2d::dynamics::joints
