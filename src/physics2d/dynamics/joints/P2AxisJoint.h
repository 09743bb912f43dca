#pragma once
// Base of the joints whose bodyB slides along an axis fixed in bodyA (line and prismatic): the
// anchors and the axis, the translation limits and the motor, with the accessors that read and
// set them, and the position pass's limit; each joint keeps its own constraint matrix, impulses
// and solver.

#include "physics2d/common/P2Settings.h"
#include "physics2d/common/math/P2Mat22.h"
#include "physics2d/common/math/P2Math.h"
#include "physics2d/common/math/P2Vec2.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/joints/JointMath.h"
#include "physics2d/dynamics/joints/P2Joint.h"

namespace physics2d::dynamics::joints {

class P2AxisJoint : public P2Joint {
public:
    common::math::P2Vec2 m_localAnchor1, m_localAnchor2;
    common::math::P2Vec2 m_localXAxis1, m_localYAxis1;
    common::math::P2Vec2 m_axis, m_perp;
    double m_s1 = 0, m_s2 = 0, m_a1 = 0, m_a2 = 0;
    double m_motorMass = 0, m_motorImpulse = 0;
    double m_lowerTranslation, m_upperTranslation;
    double m_maxMotorForce, m_motorSpeed;
    bool m_enableLimit, m_enableMotor;
    int m_limitState = e_inactiveLimit;

    // Def is a line or prismatic joint definition: both name these fields alike.
    template <class Def>
    explicit P2AxisJoint(const Def& def)
        : P2Joint(def),
          m_localAnchor1(def.localAnchorA),
          m_localAnchor2(def.localAnchorB),
          m_localXAxis1(def.localAxisA),
          m_localYAxis1(-def.localAxisA.y, def.localAxisA.x),
          m_lowerTranslation(def.lowerTranslation),
          m_upperTranslation(def.upperTranslation),
          m_maxMotorForce(def.maxMotorForce),
          m_motorSpeed(def.motorSpeed),
          m_enableLimit(def.enableLimit),
          m_enableMotor(def.enableMotor) {}

    common::math::P2Vec2 getAnchorA() const override;
    common::math::P2Vec2 getAnchorB() const override;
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

protected:
    // Applies the impulse P with the angular impulses L1 to bodyA (negated) and L2 to bodyB,
    // through the masses the step's velocity constraints read. Inline: the solver calls it in
    // every iteration.
    void apply(const common::math::P2Vec2& P, double L1, double L2) {
        m_bodyA->m_linearVelocity.x -= m_invMassA * P.x;
        m_bodyA->m_linearVelocity.y -= m_invMassA * P.y;
        m_bodyA->m_angularVelocity -= m_invIA * L1;
        m_bodyB->m_linearVelocity.x += m_invMassB * P.x;
        m_bodyB->m_linearVelocity.y += m_invMassB * P.y;
        m_bodyB->m_angularVelocity += m_invIB * L2;
    }

    // The position pass's rotation R1 of body A, the anchor arms r1 and r2 from each body's
    // centre of mass at the bodies' current angles, and the separation d of the anchors. Inline:
    // it runs per iteration.
    void anchorArms(common::math::P2Mat22& R1, common::math::P2Vec2& r1, common::math::P2Vec2& r2,
                    common::math::P2Vec2& d) const {
        using common::math::P2Mat22;
        using common::math::P2Vec2;
        R1 = P2Mat22::fromAngle(m_bodyA->m_sweep.a);
        P2Mat22 R2 = P2Mat22::fromAngle(m_bodyB->m_sweep.a);
        r1 = R1.multiplyV(
            P2Vec2(m_localAnchor1.x - m_localCenterA.x, m_localAnchor1.y - m_localCenterA.y));
        r2 = R2.multiplyV(
            P2Vec2(m_localAnchor2.x - m_localCenterB.x, m_localAnchor2.y - m_localCenterB.y));
        d = P2Vec2(m_bodyB->m_sweep.c.x + r2.x - m_bodyA->m_sweep.c.x - r1.x,
                   m_bodyB->m_sweep.c.y + r2.y - m_bodyA->m_sweep.c.y - r1.y);
    }

    // The position pass's translation limit, when it is enabled: refreshes the axis and its arms
    // a1, a2 from R1 (dr1 = d + r1), and answers whether the limit acts, with the correction C2
    // (toward the limit, at most p2_maxLinearCorrection; below the lower limit and above the upper
    // one the slop is tolerated) and the linear error. C2 and linearError are left as they are
    // when the limit does not act. Inline: it runs per iteration.
    bool positionLimit(const common::math::P2Mat22& R1, const common::math::P2Vec2& dr1,
                       const common::math::P2Vec2& r2, const common::math::P2Vec2& d, double& C2,
                       double& linearError) {
        using common::P2Settings;
        using common::math::P2Math;
        if (!m_enableLimit) return false;
        m_axis = R1.multiplyV(m_localXAxis1);
        m_a1 = cross(dr1, m_axis);
        m_a2 = cross(r2, m_axis);
        double translation = m_axis.x * d.x + m_axis.y * d.y;
        const double slop = P2Settings::p2_linearSlop, maxC = P2Settings::p2_maxLinearCorrection;
        if (P2Math::abs(m_upperTranslation - m_lowerTranslation) < 2.0 * slop) {
            C2 = P2Math::clamp(translation, -maxC, maxC);
            linearError = P2Math::abs(translation);
        } else if (translation <= m_lowerTranslation) {
            C2 = P2Math::clamp(translation - m_lowerTranslation + slop, -maxC, 0);
            linearError = m_lowerTranslation - translation;
        } else if (translation >= m_upperTranslation) {
            // Mirror of the lower limit: the slop tolerates a little overshoot.
            C2 = P2Math::clamp(translation - m_upperTranslation - slop, 0, maxC);
            linearError = translation - m_upperTranslation;
        } else {
            return false;
        }
        return true;
    }

private:
    void wake();
};

}  // namespace physics2d::dynamics::joints
