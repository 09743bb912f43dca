/*
 * Declares the distance joint's state: anchors kept in each body's own frame, the rest length, the
 * spring settings, and an impulse accumulated along the direction m_u. The solver methods update
 * that impulse and getReactionForce reads it.
 */
#pragma once
// Keeps two anchor points at a fixed distance, rigidly or as a damped spring.

#include "physics2d/dynamics/joints/P2DistanceJointDef.h"
#include "physics2d/dynamics/joints/P2Joint.h"

namespace physics2d::dynamics::joints {

class P2DistanceJoint : public P2Joint {
public:
    common::math::P2Vec2 m_localAnchor1, m_localAnchor2;
    common::math::P2Vec2 m_u;
    double m_frequencyHz, m_dampingRatio;
    double m_gamma = 0, m_bias = 0, m_impulse = 0, m_mass = 0;
    double m_length;

    explicit P2DistanceJoint(const P2DistanceJointDef& def);

    common::math::P2Vec2 getAnchorA() const override;
    common::math::P2Vec2 getAnchorB() const override;
    // The force is the accumulated impulse along m_u divided by the step time. For example,
    // impulse 0.5, inv_dt 60 and m_u (1, 0) give (30, 0).
    common::math::P2Vec2 getReactionForce(double inv_dt) const override {
        return {inv_dt * m_impulse * m_u.x, inv_dt * m_impulse * m_u.y};
    }
    double getLength() const { return m_length; }
    // The setters only store the value; nothing derived from it is recomputed here.
    void setLength(double l) { m_length = l; }
    double getFrequency() const { return m_frequencyHz; }
    void setFrequency(double hz) { m_frequencyHz = hz; }
    double getDampingRatio() const { return m_dampingRatio; }
    void setDampingRatio(double r) { m_dampingRatio = r; }
    void initVelocityConstraints(const P2TimeStep& step) override;
    void solveVelocityConstraints(const P2TimeStep& step) override;
    bool solvePositionConstraints(double baumgarte) override;
};

}  // namespace physics2d::dynamics::joints
