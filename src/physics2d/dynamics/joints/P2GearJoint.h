#pragma once
// Couples the coordinates of two revolute or prismatic joints: coordinate1 + ratio * coordinate2
// stays at its value at creation.

#include "physics2d/dynamics/joints/P2GearJointDef.h"
#include "physics2d/dynamics/joints/P2Jacobian.h"
#include "physics2d/dynamics/joints/P2Joint.h"

namespace physics2d::dynamics::joints {

class P2RevoluteJoint;
class P2PrismaticJoint;

class P2GearJoint : public P2Joint {
public:
    P2Body* m_ground1 = nullptr;
    P2Body* m_ground2 = nullptr;
    P2RevoluteJoint* m_revolute1 = nullptr;
    P2PrismaticJoint* m_prismatic1 = nullptr;
    P2RevoluteJoint* m_revolute2 = nullptr;
    P2PrismaticJoint* m_prismatic2 = nullptr;
    common::math::P2Vec2 m_groundAnchor1, m_groundAnchor2, m_localAnchor1, m_localAnchor2;
    P2Jacobian m_J;
    double m_constant = 0;
    double m_ratio;
    double m_mass = 0;
    double m_impulse = 0;

    // Both coupled joints must be revolute or prismatic joints.
    explicit P2GearJoint(const P2GearJointDef& def);

    common::math::P2Vec2 getAnchorA() const override;
    common::math::P2Vec2 getAnchorB() const override;
    common::math::P2Vec2 getReactionForce(double inv_dt) const override {
        return {inv_dt * m_impulse * m_J.linearB.x, inv_dt * m_impulse * m_J.linearB.y};
    }
    double getReactionTorque(double inv_dt) const override;
    double getRatio() const { return m_ratio; }
    // Changes the factor only; the coupled value stays the one of creation.
    void setRatio(double ratio) { m_ratio = ratio; }
    void initVelocityConstraints(const P2TimeStep& step) override;
    void solveVelocityConstraints(const P2TimeStep& step) override;
    bool solvePositionConstraints(double baumgarte) override;
};

}  // namespace physics2d::dynamics::joints
