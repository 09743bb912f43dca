/*
 * Declares the weld joint, which keeps both anchors together and the relative angle at
 * m_referenceAngle. initVelocityConstraints runs before solveVelocityConstraints, which adds into
 * m_impulse. m_mass is rebuilt through buildMass before each use, and the reaction getters read
 * m_impulse.
 */
#pragma once
// Glues two bodies together at a point with a fixed relative angle.

#include "physics2d/common/math/P2Mat33.h"
#include "physics2d/dynamics/joints/P2Joint.h"
#include "physics2d/dynamics/joints/P2WeldJointDef.h"

namespace physics2d::dynamics::joints {

class P2WeldJoint : public P2Joint {
public:
    common::math::P2Vec2 m_localAnchorA, m_localAnchorB;
    double m_referenceAngle;
    common::math::P2Vec3 m_impulse;
    common::math::P2Mat33 m_mass;

    explicit P2WeldJoint(const P2WeldJointDef& def);

    common::math::P2Vec2 getAnchorA() const override;
    common::math::P2Vec2 getAnchorB() const override;
    common::math::P2Vec2 getReactionForce(double inv_dt) const override {
        return {inv_dt * m_impulse.x, inv_dt * m_impulse.y};
    }
    // Reads the angular part z of the accumulated impulse, turned into a torque by inv_dt.
    double getReactionTorque(double inv_dt) const override { return inv_dt * m_impulse.z; }
    void initVelocityConstraints(const P2TimeStep& step) override;
    void solveVelocityConstraints(const P2TimeStep& step) override;
    bool solvePositionConstraints(double baumgarte) override;

private:
    void buildMass(const common::math::P2Vec2& r1, const common::math::P2Vec2& r2);
    void apply(const common::math::P2Vec2& r1, const common::math::P2Vec2& r2,
               const common::math::P2Vec3& impulse);
};

}  // namespace physics2d::dynamics::joints
