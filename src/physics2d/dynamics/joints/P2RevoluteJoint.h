/*
 * Declares a hinge joint that holds one anchor of each body at a shared point, with an optional
 * angle range and a motor; the accessors read and tune that state, and the solver drives the joint
 * through the three constraint methods.
 */
#pragma once
// Pins two bodies together at one point; optional angle limits and a motor.

#include "physics2d/common/math/P2Mat33.h"
#include "physics2d/dynamics/joints/P2Joint.h"
#include "physics2d/dynamics/joints/P2RevoluteJointDef.h"

namespace physics2d::dynamics::joints {

class P2RevoluteJoint : public P2Joint {
public:
    common::math::P2Vec2 m_localAnchor1, m_localAnchor2;
    // x and y hold the accumulated point impulse and z the angular one; the reaction getters scale
    // them by inv_dt, e.g. an x of 0.5 with inv_dt 60 reports a force x of 30.
    common::math::P2Vec3 m_impulse;
    double m_motorImpulse = 0;
    common::math::P2Mat33 m_mass;
    double m_motorMass = 0;
    bool m_enableMotor;
    double m_maxMotorTorque, m_motorSpeed;
    bool m_enableLimit;
    double m_referenceAngle, m_lowerAngle, m_upperAngle;
    // Starts as e_inactiveLimit; the solving code is what sets it.
    int m_limitState = e_inactiveLimit;

    explicit P2RevoluteJoint(const P2RevoluteJointDef& def);

    common::math::P2Vec2 getAnchorA() const override;
    common::math::P2Vec2 getAnchorB() const override;
    common::math::P2Vec2 getReactionForce(double inv_dt) const override {
        return {inv_dt * m_impulse.x, inv_dt * m_impulse.y};
    }
    double getReactionTorque(double inv_dt) const override { return inv_dt * m_impulse.z; }
    double getJointAngle() const;
    double getJointSpeed() const;
    bool isLimitEnabled() const { return m_enableLimit; }
    void enableLimit(bool flag) { m_enableLimit = flag; }
    double getLowerLimit() const { return m_lowerAngle; }
    double getUpperLimit() const { return m_upperAngle; }
    // Stores both bounds as given, with no ordering check and without waking either body.
    void setLimits(double lower, double upper) {
        m_lowerAngle = lower;
        m_upperAngle = upper;
    }
    // Wakes both bodies (as the motor may be about to act) and answers.
    bool isMotorEnabled();
    void enableMotor(bool flag) { m_enableMotor = flag; }
    void setMotorSpeed(double speed);
    double getMotorSpeed() const { return m_motorSpeed; }
    void setMaxMotorTorque(double torque) { m_maxMotorTorque = torque; }
    // The maximum motor torque (not the torque applied).
    double getMotorTorque() const { return m_maxMotorTorque; }
    void initVelocityConstraints(const P2TimeStep& step) override;
    void solveVelocityConstraints(const P2TimeStep& step) override;
    bool solvePositionConstraints(double baumgarte) override;
};

}  // namespace physics2d::dynamics::joints
