/*
 * Solves a weld as one 3x3 block, with two rows keeping the anchors together and one keeping the
 * angle difference at the reference angle. initVelocityConstraints builds the mass and warm-starts
 * or clears m_impulse. solveVelocityConstraints then adds the impulse that cancels the relative
 * motion. solvePositionConstraints moves the sweeps directly and reports whether the error was
 * within slop.
 */
#include "physics2d/dynamics/joints/P2WeldJoint.h"

#include "physics2d/common/P2Settings.h"
#include "physics2d/common/math/P2Math.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/joints/JointMath.h"

namespace physics2d::dynamics::joints {

using common::P2Settings;
using common::math::P2Math;
using common::math::P2Vec2;
using common::math::P2Vec3;

P2WeldJoint::P2WeldJoint(const P2WeldJointDef& def)
    : P2Joint(def),
      m_localAnchorA(def.localAnchorA),
      m_localAnchorB(def.localAnchorB),
      m_referenceAngle(def.referenceAngle) {}

P2Vec2 P2WeldJoint::getAnchorA() const {
    return m_bodyA->getWorldPoint(m_localAnchorA);
}
P2Vec2 P2WeldJoint::getAnchorB() const {
    return m_bodyB->getWorldPoint(m_localAnchorB);
}

void P2WeldJoint::buildMass(const P2Vec2& r1, const P2Vec2& r2) {
    pointAngleMass(m_mass, *m_bodyA, *m_bodyB, r1, r2);
}

// Opposite signs for the two bodies: A loses and B gains invMass times P, and invI times the lever
// torque cross(r,P) plus the angular part z.
void P2WeldJoint::apply(const P2Vec2& r1, const P2Vec2& r2, const P2Vec3& impulse) {
    P2Body* bA = m_bodyA;
    P2Body* bB = m_bodyB;
    P2Vec2 P(impulse.x, impulse.y);
    bA->m_linearVelocity.x -= bA->m_invMass * P.x;
    bA->m_linearVelocity.y -= bA->m_invMass * P.y;
    bA->m_angularVelocity -= bA->m_invI * (cross(r1, P) + impulse.z);
    bB->m_linearVelocity.x += bB->m_invMass * P.x;
    bB->m_linearVelocity.y += bB->m_invMass * P.y;
    bB->m_angularVelocity += bB->m_invI * (cross(r2, P) + impulse.z);
}

void P2WeldJoint::initVelocityConstraints(const P2TimeStep& step) {
    P2Vec2 r1 = anchorOffset(*m_bodyA, m_localAnchorA);
    P2Vec2 r2 = anchorOffset(*m_bodyB, m_localAnchorB);
    buildMass(r1, r2);
    if (step.warmStarting) {
        // The previous step's total is scaled by dtRatio before reuse, e.g. a ratio of 0.5 halves
        // it.
        m_impulse.multiply(step.dtRatio);
        apply(r1, r2, m_impulse);
    } else {
        m_impulse.setZero();
    }
}

void P2WeldJoint::solveVelocityConstraints(const P2TimeStep&) {
    P2Vec2 r1 = anchorOffset(*m_bodyA, m_localAnchorA);
    P2Vec2 r2 = anchorOffset(*m_bodyB, m_localAnchorB);
    P2Vec2 v1 = pointVelocity(*m_bodyA, r1), v2 = pointVelocity(*m_bodyB, r2);
    double Cdot2 = m_bodyB->m_angularVelocity - m_bodyA->m_angularVelocity;
    P2Vec3 impulse;
    // The right-hand side is the negated relative anchor velocity and angular speed, so the solved
    // impulse drives both to zero.
    m_mass.solve33(impulse, -(v2.x - v1.x), -(v2.y - v1.y), -Cdot2);
    m_impulse.add(impulse);
    apply(r1, r2, impulse);
}

bool P2WeldJoint::solvePositionConstraints(double) {
    P2Body* bA = m_bodyA;
    P2Body* bB = m_bodyB;
    P2Vec2 r1 = anchorOffset(*bA, m_localAnchorA);
    P2Vec2 r2 = anchorOffset(*bB, m_localAnchorB);
    P2Vec2 C1(bB->m_sweep.c.x + r2.x - bA->m_sweep.c.x - r1.x,
              bB->m_sweep.c.y + r2.y - bA->m_sweep.c.y - r1.y);
    // For example, sweep angles of 0.3 and 0.1 with a reference of 0.2 give C2 = 0.
    double C2 = bB->m_sweep.a - bA->m_sweep.a - m_referenceAngle;
    double positionError = C1.length();
    double angularError = P2Math::abs(C2);
    buildMass(r1, r2);
    P2Vec3 impulse;
    m_mass.solve33(impulse, -C1.x, -C1.y, -C2);
    P2Vec2 P(impulse.x, impulse.y);
    bA->m_sweep.c.x -= bA->m_invMass * P.x;
    bA->m_sweep.c.y -= bA->m_invMass * P.y;
    bA->m_sweep.a -= bA->m_invI * (cross(r1, P) + impulse.z);
    bB->m_sweep.c.x += bB->m_invMass * P.x;
    bB->m_sweep.c.y += bB->m_invMass * P.y;
    bB->m_sweep.a += bB->m_invI * (cross(r2, P) + impulse.z);
    bA->synchronizeTransform();
    bB->synchronizeTransform();
    // Both errors were measured before this correction, so true means the bodies were already
    // within slop.
    return positionError <= P2Settings::p2_linearSlop && angularError <= P2Settings::p2_angularSlop;
}

}  // namespace physics2d::dynamics::joints
