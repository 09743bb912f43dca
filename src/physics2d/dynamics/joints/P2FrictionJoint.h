/*
 * Declares the friction joint's solver state: masses built in initVelocityConstraints, impulses
 * accumulated across the velocity iterations and carried into the next step, and the force and
 * torque caps those impulses are clamped to.
 */
#pragma once
// Resists relative motion of two bodies up to a maximum force and torque.

#include "physics2d/common/math/P2Mat22.h"
#include "physics2d/dynamics/joints/P2FrictionJointDef.h"
#include "physics2d/dynamics/joints/P2Joint.h"

namespace physics2d::dynamics::joints {

class P2FrictionJoint : public P2Joint {
public:
    common::math::P2Vec2 m_localAnchorA, m_localAnchorB;
    // Inverse of the anchor point's 2x2 effective mass matrix, rebuilt in each init.
    common::math::P2Mat22 m_linearMass;
    double m_angularMass = 0;
    common::math::P2Vec2 m_linearImpulse;
    double m_angularImpulse = 0;
    double m_maxForce, m_maxTorque;

    explicit P2FrictionJoint(const P2FrictionJointDef& def);

    common::math::P2Vec2 getAnchorA() const override;
    common::math::P2Vec2 getAnchorB() const override;
    // Reaction force and torque are the accumulated impulses divided by the step time.
    common::math::P2Vec2 getReactionForce(double inv_dt) const override {
        return {inv_dt * m_linearImpulse.x, inv_dt * m_linearImpulse.y};
    }
    double getReactionTorque(double inv_dt) const override { return inv_dt * m_angularImpulse; }
    void setMaxForce(double f) { m_maxForce = f; }
    double getMaxForce() const { return m_maxForce; }
    void setMaxTorque(double t) { m_maxTorque = t; }
    double getMaxTorque() const { return m_maxTorque; }
    void initVelocityConstraints(const P2TimeStep& step) override;
    void solveVelocityConstraints(const P2TimeStep& step) override;
    // There is no position error to correct, so position solving always reports success.
    bool solvePositionConstraints(double) override { return true; }
};

}  // namespace physics2d::dynamics::joints
