/*
 * Solves a pin joint between two bodies, with an optional angle limit and motor.
 * initVelocityConstraints builds the 3x3 point-and-angle mass, the motor's angular mass and the
 * limit state, then warm starts. solveVelocityConstraints runs the motor first, then the point
 * rows, joined by the limit row while it is active. solvePositionConstraints corrects the angle
 * limit first and then the gap between the anchors. m_motorMass, 1/(i1+i2), also serves as the
 * angular mass in the position pass.
 */
#include "physics2d/dynamics/joints/P2RevoluteJoint.h"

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

P2RevoluteJoint::P2RevoluteJoint(const P2RevoluteJointDef& def)
    : P2Joint(def),
      m_localAnchor1(def.localAnchorA),
      m_localAnchor2(def.localAnchorB),
      m_enableMotor(def.enableMotor),
      m_maxMotorTorque(def.maxMotorTorque),
      m_motorSpeed(def.motorSpeed),
      m_enableLimit(def.enableLimit),
      m_referenceAngle(def.referenceAngle),
      m_lowerAngle(def.lowerAngle),
      m_upperAngle(def.upperAngle) {}

P2Vec2 P2RevoluteJoint::getAnchorA() const {
    return m_bodyA->getWorldPoint(m_localAnchor1);
}
P2Vec2 P2RevoluteJoint::getAnchorB() const {
    return m_bodyB->getWorldPoint(m_localAnchor2);
}

double P2RevoluteJoint::getJointAngle() const {
    // Relative sweep angle minus the reference, so it reads 0 at the pose the definition recorded.
    return m_bodyB->m_sweep.a - m_bodyA->m_sweep.a - m_referenceAngle;
}
double P2RevoluteJoint::getJointSpeed() const {
    return m_bodyB->m_angularVelocity - m_bodyA->m_angularVelocity;
}

bool P2RevoluteJoint::isMotorEnabled() {
    // Wakes both bodies before returning the flag.
    m_bodyA->setAwake(true);
    m_bodyB->setAwake(true);
    return m_enableMotor;
}

void P2RevoluteJoint::setMotorSpeed(double speed) {
    // Both bodies are woken so a sleeping pair starts following the new speed.
    m_bodyA->setAwake(true);
    m_bodyB->setAwake(true);
    m_motorSpeed = speed;
}

void P2RevoluteJoint::initVelocityConstraints(const P2TimeStep& step) {
    P2Body* bA = m_bodyA;
    P2Body* bB = m_bodyB;
    P2Vec2 r1 = anchorOffset(*bA, m_localAnchor1);
    P2Vec2 r2 = anchorOffset(*bB, m_localAnchor2);
    double m1 = bA->m_invMass, m2 = bB->m_invMass, i1 = bA->m_invI, i2 = bB->m_invI;
    // pointAngleMass fills m_mass, which is solved below both as a 3x3 with the angle row and as a
    // 2x2 for the point rows.
    pointAngleMass(m_mass, *bA, *bB, r1, r2);
    m_motorMass = i1 + i2;
    // Two bodies with no rotational inertia leave the motor mass at 0, so the motor applies
    // nothing.
    if (m_motorMass > 0) m_motorMass = 1.0 / m_motorMass;
    if (!m_enableMotor) m_motorImpulse = 0;
    // The joint angle is checked against the limits with a tolerance of twice the angular slop.
    m_limitState = updateLimitState(m_enableLimit, bB->m_sweep.a - bA->m_sweep.a - m_referenceAngle,
                                    m_lowerAngle, m_upperAngle, 2.0 * P2Settings::p2_angularSlop,
                                    m_limitState, m_impulse.z);
    if (step.warmStarting) {
        m_impulse.x *= step.dtRatio;
        m_impulse.y *= step.dtRatio;
        m_motorImpulse *= step.dtRatio;
        // The point impulse acts both linearly and through r×P; the motor and limit impulses are
        // pure torques added to both bodies.
        P2Vec2 P(m_impulse.x, m_impulse.y);
        bA->m_linearVelocity.x -= m1 * P.x;
        bA->m_linearVelocity.y -= m1 * P.y;
        bA->m_angularVelocity -= i1 * (cross(r1, P) + m_motorImpulse + m_impulse.z);
        bB->m_linearVelocity.x += m2 * P.x;
        bB->m_linearVelocity.y += m2 * P.y;
        bB->m_angularVelocity += i2 * (cross(r2, P) + m_motorImpulse + m_impulse.z);
    } else {
        m_impulse.setZero();
        m_motorImpulse = 0;
    }
}

void P2RevoluteJoint::solveVelocityConstraints(const P2TimeStep& step) {
    P2Body* bA = m_bodyA;
    P2Body* bB = m_bodyB;
    double m1 = bA->m_invMass, m2 = bB->m_invMass, i1 = bA->m_invI, i2 = bB->m_invI;
    // The motor runs first so the point and limit rows see its change; it is skipped when equal
    // limits lock the angle.
    if (m_enableMotor && m_limitState != e_equalLimits) {
        double Cdot = bB->m_angularVelocity - bA->m_angularVelocity - m_motorSpeed;
        double impulse = -m_motorMass * Cdot;
        double oldImpulse = m_motorImpulse;
        // The accumulated motor impulse is held between plus and minus dt*maxMotorTorque.
        double maxImpulse = step.dt * m_maxMotorTorque;
        m_motorImpulse = P2Math::clamp(m_motorImpulse + impulse, -maxImpulse, maxImpulse);
        impulse = m_motorImpulse - oldImpulse;
        bA->m_angularVelocity -= i1 * impulse;
        bB->m_angularVelocity += i2 * impulse;
    }
    P2Vec2 r1 = anchorOffset(*bA, m_localAnchor1);
    P2Vec2 r2 = anchorOffset(*bB, m_localAnchor2);
    P2Vec2 v1 = pointVelocity(*bA, r1), v2 = pointVelocity(*bB, r2);
    // Cdot1 is the relative velocity of the two anchor points, which the point rows drive to zero.
    P2Vec2 Cdot1(v2.x - v1.x, v2.y - v1.y);
    if (m_enableLimit && m_limitState != e_inactiveLimit) {
        double Cdot2 = bB->m_angularVelocity - bA->m_angularVelocity;
        P2Vec3 impulse3;
        m_mass.solve33(impulse3, -Cdot1.x, -Cdot1.y, -Cdot2);
        // Equal limits lock the angle in both directions, so the full 3x3 result is kept.
        if (m_limitState == e_equalLimits) {
            m_impulse.add(impulse3);
        } else if ((m_limitState == e_atLowerLimit && m_impulse.z + impulse3.z < 0) ||
                   (m_limitState == e_atUpperLimit && m_impulse.z + impulse3.z > 0)) {
            // If the step would leave the limit impulse pulling (below zero at the lower limit,
            // above zero at the upper), only the point rows are solved, and the accumulated limit
            // impulse is undone by applying its negation.
            P2Vec2 reduced;
            m_mass.solve22(reduced, -Cdot1.x, -Cdot1.y);
            impulse3.set(reduced.x, reduced.y, -m_impulse.z);
            m_impulse.x += reduced.x;
            m_impulse.y += reduced.y;
            m_impulse.z = 0;
        } else {
            // The limit pushes the right way: the impulse applied below is accumulated too, so
            // warm starting, clamping and the reaction see what was applied.
            m_impulse.add(impulse3);
        }
        // impulse3 carries, in the reduced case, the undoing of the old limit impulse in z.
        P2Vec2 P(impulse3.x, impulse3.y);
        bA->m_linearVelocity.x -= m1 * P.x;
        bA->m_linearVelocity.y -= m1 * P.y;
        bA->m_angularVelocity -= i1 * (cross(r1, P) + impulse3.z);
        bB->m_linearVelocity.x += m2 * P.x;
        bB->m_linearVelocity.y += m2 * P.y;
        bB->m_angularVelocity += i2 * (cross(r2, P) + impulse3.z);
    } else {
        P2Vec2 impulse2;
        // With no active limit only the 2x2 point rows are solved and applied.
        m_mass.solve22(impulse2, -Cdot1.x, -Cdot1.y);
        m_impulse.x += impulse2.x;
        m_impulse.y += impulse2.y;
        applyImpulse(*bA, *bB, r1, r2, impulse2);
    }
}

bool P2RevoluteJoint::solvePositionConstraints(double) {
    P2Body* bA = m_bodyA;
    P2Body* bB = m_bodyB;
    double angularError = 0;
    // The angle is corrected first and the transforms are rebuilt, so the anchor arms below use
    // the new rotations.
    if (m_enableLimit && m_limitState != e_inactiveLimit) {
        double angle = bB->m_sweep.a - bA->m_sweep.a - m_referenceAngle;
        double limitImpulse = 0;
        if (m_limitState == e_equalLimits) {
            // Equal limits pull the angle back to the lower one, clamped to the maximum angular
            // correction.
            double C = P2Math::clamp(angle - m_lowerAngle, -P2Settings::p2_maxAngularCorrection,
                                     P2Settings::p2_maxAngularCorrection);
            limitImpulse = -m_motorMass * C;
            angularError = P2Math::abs(C);
        } else if (m_limitState == e_atLowerLimit) {
            double C = angle - m_lowerAngle;
            angularError = -C;
            // At the lower limit, adding the slop leaves up to one slop of overlap, and only
            // negative errors are corrected: C = -3 slop gives a correction of -2 slop, capped by
            // maxAngularCorrection.
            C = P2Math::clamp(C + P2Settings::p2_angularSlop, -P2Settings::p2_maxAngularCorrection,
                              0);
            limitImpulse = -m_motorMass * C;
        } else if (m_limitState == e_atUpperLimit) {
            double C = angle - m_upperAngle;
            angularError = C;
            // Mirror of the lower case: only errors beyond the upper angle plus slop are
            // corrected.
            C = P2Math::clamp(C - P2Settings::p2_angularSlop, 0,
                              P2Settings::p2_maxAngularCorrection);
            limitImpulse = -m_motorMass * C;
        }
        bA->m_sweep.a -= bA->m_invI * limitImpulse;
        bB->m_sweep.a += bB->m_invI * limitImpulse;
        bA->synchronizeTransform();
        bB->synchronizeTransform();
    }

    P2Vec2 r1 = anchorOffset(*bA, m_localAnchor1);
    P2Vec2 r2 = anchorOffset(*bB, m_localAnchor2);
    P2Vec2 C(bB->m_sweep.c.x + r2.x - bA->m_sweep.c.x - r1.x,
             bB->m_sweep.c.y + r2.y - bA->m_sweep.c.y - r1.y);
    double positionError = C.length();
    double invMass1 = bA->m_invMass, invMass2 = bB->m_invMass;
    double invI1 = bA->m_invI, invI2 = bB->m_invI;
    const double k_allowedStretch = 10.0 * P2Settings::p2_linearSlop;
    double k = invMass1 + invMass2;
    // The translation-only pre-step needs a body that can move.
    if (C.lengthSquared() > k_allowedStretch * k_allowedStretch && k > 0) {
        // Half of the mass-weighted correction is applied: with equal inverse masses and a gap of
        // 1, each centre moves 0.25 towards the other, leaving a gap of 0.5.
        P2Vec2 impulse(-C.x / k, -C.y / k);
        bA->m_sweep.c.x -= 0.5 * invMass1 * impulse.x;
        bA->m_sweep.c.y -= 0.5 * invMass1 * impulse.y;
        bB->m_sweep.c.x += 0.5 * invMass2 * impulse.x;
        bB->m_sweep.c.y += 0.5 * invMass2 * impulse.y;
        // The gap is measured again with the same arms, since only the centres moved.
        C.set(bB->m_sweep.c.x + r2.x - bA->m_sweep.c.x - r1.x,
              bB->m_sweep.c.y + r2.y - bA->m_sweep.c.y - r1.y);
    }
    // K is the 2x2 point mass at the anchors with the current arms; solving it gives the impulse
    // that closes the gap.
    P2Mat22 K;
    K.col1.set(invMass1 + invMass2 + invI1 * r1.y * r1.y + invI2 * r2.y * r2.y,
               -invI1 * r1.x * r1.y - invI2 * r2.x * r2.y);
    K.col2.set(K.col1.y, invMass1 + invMass2 + invI1 * r1.x * r1.x + invI2 * r2.x * r2.x);
    P2Vec2 impulse;
    K.solve(impulse, -C.x, -C.y);
    applyPositionImpulse(*bA, *bB, r1, r2, impulse);
    // positionError is the gap measured before this call's corrections.
    return positionError <= P2Settings::p2_linearSlop && angularError <= P2Settings::p2_angularSlop;
}

}  // namespace physics2d::dynamics::joints
