/*
 * Solves a prismatic joint in three passes. initVelocityConstraints caches inverse masses, the
 * world axis and perpendicular with their lever arms, the 3x3 matrix m_K and the limit state, then
 * warm starts. solveVelocityConstraints drives the motor along the axis, then solves the
 * perpendicular and angular rows, with the axial limit row added while a limit is active.
 * solvePositionConstraints corrects the remaining offset and angle directly on the sweeps. The
 * motor impulse is kept apart from m_impulse, whose z row acts on the same axis, so the two are
 * summed wherever an axial impulse is applied or reported.
 */
#include "physics2d/dynamics/joints/P2PrismaticJoint.h"

#include "physics2d/common/P2Settings.h"
#include "physics2d/common/math/P2Math.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/joints/JointMath.h"

namespace physics2d::dynamics::joints {

using common::P2Settings;
using common::math::P2Mat22;
using common::math::P2Math;
using common::math::P2Vec2;
using common::math::P2Vec3;

P2Vec2 P2PrismaticJoint::getReactionForce(double inv_dt) const {
    // Motor and limit both act along the axis, so their impulses are summed before projecting;
    // multiplying by inv_dt turns impulse into force.
    double along = m_motorImpulse + m_impulse.z;
    return {inv_dt * (m_impulse.x * m_perp.x + along * m_axis.x),
            inv_dt * (m_impulse.x * m_perp.y + along * m_axis.y)};
}

void P2PrismaticJoint::initVelocityConstraints(const P2TimeStep& step) {
    P2Body* bA = m_bodyA;
    P2Body* bB = m_bodyB;
    m_localCenterA = bA->m_sweep.localCenter;
    m_localCenterB = bB->m_sweep.localCenter;
    P2Vec2 r1 = anchorOffset(*bA, m_localAnchor1);
    P2Vec2 r2 = anchorOffset(*bB, m_localAnchor2);
    // d runs from bodyA's anchor to bodyB's anchor in world space; its projection on the axis is
    // the joint translation.
    P2Vec2 d(bB->m_sweep.c.x + r2.x - bA->m_sweep.c.x - r1.x,
             bB->m_sweep.c.y + r2.y - bA->m_sweep.c.y - r1.y);
    m_invMassA = bA->m_invMass;
    m_invMassB = bB->m_invMass;
    m_invIA = bA->m_invI;
    m_invIB = bB->m_invI;
    double m1 = m_invMassA, m2 = m_invMassB, i1 = m_invIA, i2 = m_invIB;
    // bodyA's lever arm runs to bodyB's anchor (d + r1), so a1 and s1 use the sliding point, not
    // bodyA's own anchor.
    P2Vec2 dr1(d.x + r1.x, d.y + r1.y);
    m_axis = bA->m_xf.R.multiplyV(m_localXAxis1);
    m_a1 = cross(dr1, m_axis);
    m_a2 = cross(r2, m_axis);
    m_motorMass = m1 + m2 + i1 * m_a1 * m_a1 + i2 * m_a2 * m_a2;
    // The inverse is taken only when the axial mass exceeds MIN_VALUE.
    if (m_motorMass > P2Math::MIN_VALUE) m_motorMass = 1.0 / m_motorMass;
    m_perp = bA->m_xf.R.multiplyV(m_localYAxis1);
    m_s1 = cross(dr1, m_perp);
    m_s2 = cross(r2, m_perp);
    // m_K is symmetric with rows for the perpendicular, angular and axial directions; the
    // off-diagonal terms couple them through the arms s and a.
    m_K.col1.set(m1 + m2 + i1 * m_s1 * m_s1 + i2 * m_s2 * m_s2, i1 * m_s1 + i2 * m_s2,
                 i1 * m_s1 * m_a1 + i2 * m_s2 * m_a2);
    m_K.col2.set(m_K.col1.y, i1 + i2, i1 * m_a1 + i2 * m_a2);
    m_K.col3.set(m_K.col1.z, m_K.col2.z, m1 + m2 + i1 * m_a1 * m_a1 + i2 * m_a2 * m_a2);
    // The axial translation is compared with the limits using a tolerance of twice the linear
    // slop; the previous state and the limit impulse are passed along too.
    m_limitState = updateLimitState(m_enableLimit, m_axis.x * d.x + m_axis.y * d.y,
                                    m_lowerTranslation, m_upperTranslation,
                                    2.0 * P2Settings::p2_linearSlop, m_limitState, m_impulse.z);
    if (!m_enableMotor) m_motorImpulse = 0;
    // The perpendicular, angular and motor impulses are scaled by dtRatio, and the axial sum with
    // the limit impulse is projected as in getReactionForce.
    if (step.warmStarting) {
        m_impulse.x *= step.dtRatio;
        m_impulse.y *= step.dtRatio;
        m_motorImpulse *= step.dtRatio;
        double along = m_motorImpulse + m_impulse.z;
        P2Vec2 P(m_impulse.x * m_perp.x + along * m_axis.x,
                 m_impulse.x * m_perp.y + along * m_axis.y);
        apply(P, m_impulse.x * m_s1 + m_impulse.y + along * m_a1,
              m_impulse.x * m_s2 + m_impulse.y + along * m_a2);
    } else {
        m_impulse.setZero();
        m_motorImpulse = 0;
    }
}

void P2PrismaticJoint::solveVelocityConstraints(const P2TimeStep& step) {
    P2Body* bA = m_bodyA;
    P2Body* bB = m_bodyB;
    // Relative velocity along dir, with k1 and k2 as the lever-arm factors for each body's spin.
    auto relAlong = [&](const P2Vec2& dir, double k1, double k2) {
        return dir.x * (bB->m_linearVelocity.x - bA->m_linearVelocity.x) +
               dir.y * (bB->m_linearVelocity.y - bA->m_linearVelocity.y) +
               k2 * bB->m_angularVelocity - k1 * bA->m_angularVelocity;
    };
    // Equal limits lock the axis, so the motor has nothing to drive there.
    if (m_enableMotor && m_limitState != e_equalLimits) {
        double Cdot = relAlong(m_axis, m_a1, m_a2);
        double impulse = m_motorMass * (m_motorSpeed - Cdot);
        double oldImpulse = m_motorImpulse;
        double maxImpulse = step.dt * m_maxMotorForce;
        // Clamping the accumulated motor impulse to plus or minus dt*maxMotorForce bounds the
        // motor force; only the change is applied.
        m_motorImpulse = P2Math::clamp(m_motorImpulse + impulse, -maxImpulse, maxImpulse);
        impulse = m_motorImpulse - oldImpulse;
        apply(P2Vec2(impulse * m_axis.x, impulse * m_axis.y), impulse * m_a1, impulse * m_a2);
    }
    double Cdot1x = relAlong(m_perp, m_s1, m_s2);
    double Cdot1y = bB->m_angularVelocity - bA->m_angularVelocity;
    if (m_enableLimit && m_limitState != e_inactiveLimit) {
        double Cdot2 = relAlong(m_axis, m_a1, m_a2);
        P2Vec3 f1 = m_impulse;
        P2Vec3 df;
        // All three rows are solved together first; the limit impulse is then clamped so it pushes
        // only away from the limit that was reached.
        m_K.solve33(df, -Cdot1x, -Cdot1y, -Cdot2);
        m_impulse.add(df);
        if (m_limitState == e_atLowerLimit)
            m_impulse.z = P2Math::max(m_impulse.z, 0);
        else if (m_limitState == e_atUpperLimit)
            m_impulse.z = P2Math::min(m_impulse.z, 0);
        // After z is clamped, the first two rows are solved again with the coupling from the
        // change in z taken out, so the perpendicular and angular rows still hold.
        double bx = -Cdot1x - (m_impulse.z - f1.z) * m_K.col3.x;
        double by = -Cdot1y - (m_impulse.z - f1.z) * m_K.col3.y;
        P2Vec2 f2r;
        m_K.solve22(f2r, bx, by);
        m_impulse.x = f2r.x + f1.x;
        m_impulse.y = f2r.y + f1.y;
        df.set(m_impulse.x - f1.x, m_impulse.y - f1.y, m_impulse.z - f1.z);
        P2Vec2 P(df.x * m_perp.x + df.z * m_axis.x, df.x * m_perp.y + df.z * m_axis.y);
        // The applied impulse is the change in the accumulated totals over all three rows.
        apply(P, df.x * m_s1 + df.y + df.z * m_a1, df.x * m_s2 + df.y + df.z * m_a2);
    } else {
        P2Vec2 df;
        // Without an active limit only the perpendicular and angular rows are solved, and the axis
        // stays free.
        m_K.solve22(df, -Cdot1x, -Cdot1y);
        m_impulse.x += df.x;
        m_impulse.y += df.y;
        apply(P2Vec2(df.x * m_perp.x, df.x * m_perp.y), df.x * m_s1 + df.y, df.x * m_s2 + df.y);
    }
}

bool P2PrismaticJoint::solvePositionConstraints(double) {
    P2Body* bA = m_bodyA;
    P2Body* bB = m_bodyB;
    double m1 = m_invMassA, m2 = m_invMassB, i1 = m_invIA, i2 = m_invIB;
    P2Mat22 R1;
    P2Vec2 r1, r2, d;
    // anchorArms fills bodyA's rotation, both arms and the anchor separation from the current
    // sweeps.
    anchorArms(R1, r1, r2, d);
    P2Vec2 dr1(d.x + r1.x, d.y + r1.y);
    double C2 = 0, linearError = 0;
    // positionLimit reports whether a limit row is active and sets its error C2 and the linear
    // error so far.
    const bool active = positionLimit(R1, dr1, r2, d, C2, linearError);
    m_perp = R1.multiplyV(m_localYAxis1);
    m_s1 = cross(dr1, m_perp);
    m_s2 = cross(r2, m_perp);
    double C1x = m_perp.x * d.x + m_perp.y * d.y;
    // The angular error is the relative sweep angle minus the reference angle stored from the
    // definition.
    double C1y = bB->m_sweep.a - bA->m_sweep.a - m_refAngle;
    linearError = P2Math::max(linearError, P2Math::abs(C1x));
    double angularError = P2Math::abs(C1y);
    P2Vec3 impulse;
    if (active) {
        // The 3x3 uses m_a1 and m_a2 as cached by the velocity pass, together with the freshly
        // computed s1 and s2.
        m_K.col1.set(m1 + m2 + i1 * m_s1 * m_s1 + i2 * m_s2 * m_s2, i1 * m_s1 + i2 * m_s2,
                     i1 * m_s1 * m_a1 + i2 * m_s2 * m_a2);
        m_K.col2.set(m_K.col1.y, i1 + i2, i1 * m_a1 + i2 * m_a2);
        m_K.col3.set(m_K.col1.z, m_K.col2.z, m1 + m2 + i1 * m_a1 * m_a1 + i2 * m_a2 * m_a2);
        m_K.solve33(impulse, -C1x, -C1y, -C2);
    } else {
        // Without a limit the z column is left out, and only the 2x2 part is rebuilt and solved.
        double k11 = m1 + m2 + i1 * m_s1 * m_s1 + i2 * m_s2 * m_s2;
        double k12 = i1 * m_s1 + i2 * m_s2;
        double k22 = i1 + i2;
        m_K.col1.set(k11, k12, 0);
        m_K.col2.set(k12, k22, 0);
        P2Vec2 xy;
        m_K.solve22(xy, -C1x, -C1y);
        impulse.set(xy.x, xy.y, 0);
    }
    P2Vec2 P(impulse.x * m_perp.x + impulse.z * m_axis.x,
             impulse.x * m_perp.y + impulse.z * m_axis.y);
    double L1 = impulse.x * m_s1 + impulse.y + impulse.z * m_a1;
    double L2 = impulse.x * m_s2 + impulse.y + impulse.z * m_a2;
    // The bodies move in opposite directions through their sweeps, and their transforms are then
    // rebuilt from them.
    bA->m_sweep.c.x -= m1 * P.x;
    bA->m_sweep.c.y -= m1 * P.y;
    bA->m_sweep.a -= i1 * L1;
    bB->m_sweep.c.x += m2 * P.x;
    bB->m_sweep.c.y += m2 * P.y;
    bB->m_sweep.a += i2 * L2;
    bA->synchronizeTransform();
    bB->synchronizeTransform();
    // Reports convergence only when both errors are within their slop.
    return linearError <= P2Settings::p2_linearSlop && angularError <= P2Settings::p2_angularSlop;
}

}  // namespace physics2d::dynamics::joints
