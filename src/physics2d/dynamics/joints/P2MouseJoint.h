#pragma once
// Pulls a point of bodyB towards a world target with a soft spring of bounded force. The target
// is the joint's own vector: setTarget copies, getTarget gives the live one.

#include "physics2d/common/math/P2Mat22.h"
#include "physics2d/dynamics/joints/P2Joint.h"
#include "physics2d/dynamics/joints/P2MouseJointDef.h"

namespace physics2d::dynamics::joints {

class P2MouseJoint : public P2Joint {
public:
    common::math::P2Vec2 m_localAnchor;
    common::math::P2Vec2 m_target;
    common::math::P2Vec2 m_impulse;
    common::math::P2Mat22 m_mass;
    common::math::P2Vec2 m_C;
    double m_maxForce, m_frequencyHz, m_dampingRatio;
    double m_beta = 0, m_gamma = 0;

    explicit P2MouseJoint(const P2MouseJointDef& def);

    // The target itself.
    common::math::P2Vec2 getAnchorA() const override { return m_target; }
    common::math::P2Vec2 getAnchorB() const override;
    common::math::P2Vec2 getReactionForce(double inv_dt) const override {
        return {inv_dt * m_impulse.x, inv_dt * m_impulse.y};
    }
    common::math::P2Vec2& getTarget() { return m_target; }
    // Wakes bodyB when asleep and moves the target.
    void setTarget(const common::math::P2Vec2& target);
    double getMaxForce() const { return m_maxForce; }
    void setMaxForce(double f) { m_maxForce = f; }
    double getFrequency() const { return m_frequencyHz; }
    void setFrequency(double hz) { m_frequencyHz = hz; }
    double getDampingRatio() const { return m_dampingRatio; }
    void setDampingRatio(double r) { m_dampingRatio = r; }
    void initVelocityConstraints(const P2TimeStep& step) override;
    void solveVelocityConstraints(const P2TimeStep& step) override;
    bool solvePositionConstraints(double) override { return true; }
};

}  // namespace physics2d::dynamics::joints
