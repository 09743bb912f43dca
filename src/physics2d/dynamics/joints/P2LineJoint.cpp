/*
 * Implements the line joint's three solver phases. initVelocityConstraints caches centres, inverse
 * masses, the world axis and its perpendicular with their arm moments, the motor mass, the 2x2
 * matrix and the limit state, then warm starts. solveVelocityConstraints applies the motor first,
 * then the perpendicular row alone or together with the limit row. solvePositionConstraints reuses
 * the cached masses, so an init must precede it in the same step.
 */
#include "physics2d/dynamics/joints/P2LineJoint.h"

#include "physics2d/common/P2Settings.h"
#include "physics2d/common/math/P2Math.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/joints/JointMath.h"

namespace physics2d::dynamics::joints {

using common::P2Settings;
using common::math::P2Mat22;
using common::math::P2Math;
using common::math::P2Vec2;

// The perpendicular impulse acts along m_perp; the motor and limit impulses both act along the
// axis, so they are summed first.
P2Vec2 P2LineJoint::getReactionForce(double inv_dt) const {
    double along = m_motorImpulse + m_impulse.y;
    return {inv_dt * (m_impulse.x * m_perp.x + along * m_axis.x),
            inv_dt * (m_impulse.x * m_perp.y + along * m_axis.y)};
}

void P2LineJoint::initVelocityConstraints(const P2TimeStep& step) {
    P2Body* bA = m_bodyA;
    P2Body* bB = m_bodyB;
    m_localCenterA = bA->m_sweep.localCenter;
    m_localCenterB = bB->m_sweep.localCenter;
    P2Vec2 r1 = anchorOffset(*bA, m_localAnchor1);
    P2Vec2 r2 = anchorOffset(*bB, m_localAnchor2);
    P2Vec2 d(bB->m_sweep.c.x + r2.x - bA->m_sweep.c.x - r1.x,
             bB->m_sweep.c.y + r2.y - bA->m_sweep.c.y - r1.y);
    m_invMassA = bA->m_invMass;
    m_invMassB = bB->m_invMass;
    m_invIA = bA->m_invI;
    m_invIB = bB->m_invI;
    double m1 = m_invMassA, m2 = m_invMassB, i1 = m_invIA, i2 = m_invIB;
    // dr1 runs from bodyA's centre to bodyB's anchor, so bodyA's moments are taken at the point
    // that slides along the axis.
    P2Vec2 dr1(d.x + r1.x, d.y + r1.y);
    m_axis = bA->m_xf.R.multiplyV(m_localXAxis1);
    m_a1 = cross(dr1, m_axis);
    m_a2 = cross(r2, m_axis);
    m_motorMass = m1 + m2 + i1 * m_a1 * m_a1 + i2 * m_a2 * m_a2;
    // A motor mass too small to invert is set to 0, which turns off the motor impulse.
    m_motorMass = m_motorMass > P2Math::MIN_VALUE ? 1.0 / m_motorMass : 0;
    m_perp = bA->m_xf.R.multiplyV(m_localYAxis1);
    m_s1 = cross(dr1, m_perp);
    m_s2 = cross(r2, m_perp);
    // m_K couples the perpendicular row and the axis row; it is symmetric, so col2.x copies
    // col1.y.
    m_K.col1.x = m1 + m2 + i1 * m_s1 * m_s1 + i2 * m_s2 * m_s2;
    m_K.col1.y = i1 * m_s1 * m_a1 + i2 * m_s2 * m_a2;
    m_K.col2.x = m_K.col1.y;
    m_K.col2.y = m1 + m2 + i1 * m_a1 * m_a1 + i2 * m_a2 * m_a2;
    // The translation passed in is d projected onto the axis, with a tolerance of twice
    // p2_linearSlop.
    m_limitState = updateLimitState(m_enableLimit, m_axis.x * d.x + m_axis.y * d.y,
                                    m_lowerTranslation, m_upperTranslation,
                                    2.0 * P2Settings::p2_linearSlop, m_limitState, m_impulse.y);
    if (!m_enableMotor) m_motorImpulse = 0;
    if (step.warmStarting) {
        // The accumulated impulses are rescaled by dtRatio to the new step length and reapplied
        // along the current axes.
        m_impulse.multiply(step.dtRatio);
        m_motorImpulse *= step.dtRatio;
        double along = m_motorImpulse + m_impulse.y;
        P2Vec2 P(m_impulse.x * m_perp.x + along * m_axis.x,
                 m_impulse.x * m_perp.y + along * m_axis.y);
        double L1 = m_impulse.x * m_s1 + along * m_a1;
        double L2 = m_impulse.x * m_s2 + along * m_a2;
        apply(P, L1, L2);
    } else {
        m_impulse.setZero();
        m_motorImpulse = 0;
    }
}

void P2LineJoint::solveVelocityConstraints(const P2TimeStep& step) {
    P2Body* bA = m_bodyA;
    P2Body* bB = m_bodyB;
    // The motor is skipped at equal limits. Otherwise its impulse is clamped to plus or minus
    // dt*maxMotorForce; for example, 0.02 * 100 gives a cap of 2.
    if (m_enableMotor && m_limitState != e_equalLimits) {
        double Cdot = m_axis.x * (bB->m_linearVelocity.x - bA->m_linearVelocity.x) +
                      m_axis.y * (bB->m_linearVelocity.y - bA->m_linearVelocity.y) +
                      m_a2 * bB->m_angularVelocity - m_a1 * bA->m_angularVelocity;
        double impulse = m_motorMass * (m_motorSpeed - Cdot);
        double oldImpulse = m_motorImpulse;
        double maxImpulse = step.dt * m_maxMotorForce;
        m_motorImpulse = P2Math::clamp(m_motorImpulse + impulse, -maxImpulse, maxImpulse);
        impulse = m_motorImpulse - oldImpulse;
        apply(P2Vec2(impulse * m_axis.x, impulse * m_axis.y), impulse * m_a1, impulse * m_a2);
    }
    // Cdot1 is read after the motor impulse, so the perpendicular and limit rows also correct the
    // motor's side effects.
    double Cdot1 = m_perp.x * (bB->m_linearVelocity.x - bA->m_linearVelocity.x) +
                   m_perp.y * (bB->m_linearVelocity.y - bA->m_linearVelocity.y) +
                   m_s2 * bB->m_angularVelocity - m_s1 * bA->m_angularVelocity;
    if (m_enableLimit && m_limitState != e_inactiveLimit) {
        double Cdot2 = m_axis.x * (bB->m_linearVelocity.x - bA->m_linearVelocity.x) +
                       m_axis.y * (bB->m_linearVelocity.y - bA->m_linearVelocity.y) +
                       m_a2 * bB->m_angularVelocity - m_a1 * bA->m_angularVelocity;
        P2Vec2 f1 = m_impulse;
        P2Vec2 df;
        m_K.solve(df, -Cdot1, -Cdot2);
        m_impulse.add(df);
        // At the lower limit the accumulated axis impulse may only be 0 or above; at the upper
        // limit only 0 or below.
        if (m_limitState == e_atLowerLimit)
            m_impulse.y = P2Math::max(m_impulse.y, 0);
        else if (m_limitState == e_atUpperLimit)
            m_impulse.y = P2Math::min(m_impulse.y, 0);
        // After clamping, row 1 is solved again with the axis change held fixed. K11 = 2, K12 =
        // 0.5, Cdot1 = -1 and an axis change of 0.4 give b = 0.8 and a perpendicular change of
        // 0.4.
        double b = -Cdot1 - (m_impulse.y - f1.y) * m_K.col2.x;
        m_impulse.x = m_K.col1.x != 0 ? b / m_K.col1.x + f1.x : f1.x;
        df.set(m_impulse.x - f1.x, m_impulse.y - f1.y);
        P2Vec2 P(df.x * m_perp.x + df.y * m_axis.x, df.x * m_perp.y + df.y * m_axis.y);
        apply(P, df.x * m_s1 + df.y * m_a1, df.x * m_s2 + df.y * m_a2);
    } else {
        // Without an active limit only the perpendicular row is solved; a zero K11 gives no
        // impulse.
        double df = m_K.col1.x != 0 ? -Cdot1 / m_K.col1.x : 0;
        m_impulse.x += df;
        apply(P2Vec2(df * m_perp.x, df * m_perp.y), df * m_s1, df * m_s2);
    }
}

bool P2LineJoint::solvePositionConstraints(double) {
    P2Body* bA = m_bodyA;
    P2Body* bB = m_bodyB;
    double m1 = m_invMassA, m2 = m_invMassB, i1 = m_invIA, i2 = m_invIB;
    P2Mat22 R1;
    P2Vec2 r1, r2, d;
    anchorArms(R1, r1, r2, d);
    P2Vec2 dr1(d.x + r1.x, d.y + r1.y);
    double C2 = 0, linearError = 0;
    const bool active = positionLimit(R1, dr1, r2, d, C2, linearError);
    // The perpendicular direction and its arm moments are rebuilt from the current rotation before
    // C1 is measured.
    m_perp = R1.multiplyV(m_localYAxis1);
    m_s1 = cross(dr1, m_perp);
    m_s2 = cross(r2, m_perp);
    double C1 = m_perp.x * d.x + m_perp.y * d.y;
    // The reported error is the larger of the limit error and the perpendicular offset; the return
    // value compares it with p2_linearSlop.
    linearError = P2Math::max(linearError, P2Math::abs(C1));
    P2Vec2 impulse;
    if (active) {
        m_K.col1.x = m1 + m2 + i1 * m_s1 * m_s1 + i2 * m_s2 * m_s2;
        m_K.col1.y = i1 * m_s1 * m_a1 + i2 * m_s2 * m_a2;
        m_K.col2.x = m_K.col1.y;
        m_K.col2.y = m1 + m2 + i1 * m_a1 * m_a1 + i2 * m_a2 * m_a2;
        m_K.solve(impulse, -C1, -C2);
    } else {
        double k11 = m1 + m2 + i1 * m_s1 * m_s1 + i2 * m_s2 * m_s2;
        impulse.set(k11 != 0 ? -C1 / k11 : 0, 0);
    }
    P2Vec2 P(impulse.x * m_perp.x + impulse.y * m_axis.x,
             impulse.x * m_perp.y + impulse.y * m_axis.y);
    double L1 = impulse.x * m_s1 + impulse.y * m_a1;
    double L2 = impulse.x * m_s2 + impulse.y * m_a2;
    bA->m_sweep.c.x -= m1 * P.x;
    bA->m_sweep.c.y -= m1 * P.y;
    bA->m_sweep.a -= i1 * L1;
    bB->m_sweep.c.x += m2 * P.x;
    bB->m_sweep.c.y += m2 * P.y;
    bB->m_sweep.a += i2 * L2;
    bA->synchronizeTransform();
    bB->synchronizeTransform();
    return linearError <= P2Settings::p2_linearSlop;
}

}  // namespace physics2d::dynamics::joints
