#pragma once
// Two bodies hang from two fixed ground points on one rope: length1 + ratio * length2 stays at
// most the rope constant, and each side stays within its maximum length.

#include "physics2d/dynamics/joints/P2Joint.h"
#include "physics2d/dynamics/joints/P2PulleyJointDef.h"

namespace physics2d::dynamics::joints {

class P2PulleyJoint : public P2Joint {
public:
    static constexpr double p2_minPulleyLength = 2.0;

    P2Body* m_ground;
    common::math::P2Vec2 m_groundAnchor1, m_groundAnchor2;
    common::math::P2Vec2 m_localAnchor1, m_localAnchor2;
    common::math::P2Vec2 m_u1, m_u2;
    double m_constant, m_ratio;
    double m_maxLength1, m_maxLength2;
    double m_pulleyMass = 0, m_limitMass1 = 0, m_limitMass2 = 0;
    double m_impulse = 0, m_limitImpulse1 = 0, m_limitImpulse2 = 0;
    int m_state = e_inactiveLimit, m_limitState1 = e_inactiveLimit, m_limitState2 = e_inactiveLimit;

    explicit P2PulleyJoint(const P2PulleyJointDef& def);

    common::math::P2Vec2 getAnchorA() const override;
    common::math::P2Vec2 getAnchorB() const override;
    common::math::P2Vec2 getReactionForce(double inv_dt) const override {
        return {inv_dt * m_impulse * m_u2.x, inv_dt * m_impulse * m_u2.y};
    }
    common::math::P2Vec2 getGroundAnchorA() const;
    common::math::P2Vec2 getGroundAnchorB() const;
    double getLength1() const;
    double getLength2() const;
    double getRatio() const { return m_ratio; }
    void initVelocityConstraints(const P2TimeStep& step) override;
    void solveVelocityConstraints(const P2TimeStep& step) override;
    bool solvePositionConstraints(double baumgarte) override;
};

}  // namespace physics2d::dynamics::joints
