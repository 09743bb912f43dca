#pragma once
// bodyB slides along an axis fixed in bodyA without turning relative to it; optional limits and
// a motor.

#include "physics2d/common/math/P2Mat33.h"
#include "physics2d/dynamics/joints/P2Joint.h"
#include "physics2d/dynamics/joints/P2PrismaticJointDef.h"

namespace physics2d::dynamics::joints {

class P2PrismaticJoint : public P2Joint {
public:
    common::math::P2Vec2 m_localAnchor1, m_localAnchor2;
    common::math::P2Vec2 m_localXAxis1, m_localYAxis1;
    double m_refAngle;
    common::math::P2Vec2 m_axis, m_perp;
    double m_s1 = 0, m_s2 = 0, m_a1 = 0, m_a2 = 0;
    common::math::P2Mat33 m_K;
    common::math::P2Vec3 m_impulse;  // x: perpendicular, y: angular, z: limit
    double m_motorMass = 0, m_motorImpulse = 0;
    double m_lowerTranslation, m_upperTranslation, m_maxMotorForce, m_motorSpeed;
    bool m_enableLimit, m_enableMotor;
    int m_limitState = e_inactiveLimit;

    explicit P2PrismaticJoint(const P2PrismaticJointDef& def);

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
    double getMotorForce() const { return m_motorImpulse; }
    void initVelocityConstraints(const P2TimeStep& step) override;
    void solveVelocityConstraints(const P2TimeStep& step) override;
    bool solvePositionConstraints(double baumgarte) override;

private:
    void wake();
    void apply(const common::math::P2Vec2& P, double L1, double L2);
};

}  // namespace physics2d::dynamics::joints
