/*
 * Solves a rope over two fixed pulleys. A rope row keeps length1 + ratio*length2 from exceeding
 * the constant, and two one-sided rows cap each side at its maximum length.
 * initVelocityConstraints measures both ropes, decides which rows are tight, caches their
 * effective masses and warm starts. The velocity and position solvers then act only on the tight
 * rows. Ground anchors are stored relative to the world's ground body, and each row can only pull,
 * so every accumulated impulse stays at zero or above.
 */
#include "physics2d/dynamics/joints/P2PulleyJoint.h"

#include "physics2d/common/P2Settings.h"
#include "physics2d/common/math/P2Math.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2World.h"
#include "physics2d/dynamics/joints/JointMath.h"

namespace physics2d::dynamics::joints {

using common::P2Settings;
using common::math::P2Math;
using common::math::P2Vec2;

namespace {
// Returns 1/k for positive k and 0 otherwise.
double invertOrZero(double k) {
    return k > 0 ? 1.0 / k : 0;
}
// Unit direction from s to p and the distance; directions of ropes shorter than the slop are 0.
double rope(const P2Vec2& p, const P2Vec2& s, P2Vec2& u) {
    u.set(p.x - s.x, p.y - s.y);
    double length = u.length();
    if (length > P2Settings::p2_linearSlop)
        u.multiply(1.0 / length);
    else
        u.setZero();
    // The raw length is returned even when the direction was zeroed.
    return length;
}
// Position counterpart of pushBody: shifts the centre and angle at once and rebuilds the
// transform, so the rows that follow see the move.
void moveBody(P2Body& b, const P2Vec2& r, const P2Vec2& P) {
    b.m_sweep.c.x += b.m_invMass * P.x;
    b.m_sweep.c.y += b.m_invMass * P.y;
    b.m_sweep.a += b.m_invI * cross(r, P);
    b.synchronizeTransform();
}
// Adds the impulse over the mass to the linear velocity and the torque r×P over the inertia to the
// spin.
void pushBody(P2Body& b, const P2Vec2& r, const P2Vec2& P) {
    b.m_linearVelocity.x += b.m_invMass * P.x;
    b.m_linearVelocity.y += b.m_invMass * P.y;
    b.m_angularVelocity += b.m_invI * cross(r, P);
}
}  // namespace

P2PulleyJoint::P2PulleyJoint(const P2PulleyJointDef& def)
    : P2Joint(def),
      m_ground(def.bodyA->getWorld()->getGroundBody()),
      m_localAnchor1(def.localAnchorA),
      m_localAnchor2(def.localAnchorB),
      m_ratio(def.ratio) {
    // Ground anchors are kept as offsets from the ground body's position; getGroundAnchorA and
    // getGroundAnchorB add it back.
    const P2Vec2& g = m_ground->m_xf.position;
    m_groundAnchor1.set(def.groundAnchorA.x - g.x, def.groundAnchorA.y - g.y);
    m_groundAnchor2.set(def.groundAnchorB.x - g.x, def.groundAnchorB.y - g.y);
    // The rope constant: with lengths 3 and 4 and ratio 1 it is 7.
    m_constant = def.lengthA + m_ratio * def.lengthB;
    // Each maximum is also capped so the other side keeps at least p2_minPulleyLength: with
    // constant 7 and ratio 1, both length1 and length2 are held at 5 or less.
    m_maxLength1 = P2Math::min(def.maxLengthA, m_constant - m_ratio * p2_minPulleyLength);
    m_maxLength2 = P2Math::min(def.maxLengthB, (m_constant - p2_minPulleyLength) / m_ratio);
}

P2Vec2 P2PulleyJoint::getAnchorA() const {
    return m_bodyA->getWorldPoint(m_localAnchor1);
}
P2Vec2 P2PulleyJoint::getAnchorB() const {
    return m_bodyB->getWorldPoint(m_localAnchor2);
}
P2Vec2 P2PulleyJoint::getGroundAnchorA() const {
    return P2Math::addVV(m_ground->m_xf.position, m_groundAnchor1);
}
P2Vec2 P2PulleyJoint::getGroundAnchorB() const {
    return P2Math::addVV(m_ground->m_xf.position, m_groundAnchor2);
}
double P2PulleyJoint::getLength1() const {
    return P2Math::distance(getAnchorA(), getGroundAnchorA());
}
double P2PulleyJoint::getLength2() const {
    return P2Math::distance(getAnchorB(), getGroundAnchorB());
}

void P2PulleyJoint::initVelocityConstraints(const P2TimeStep& step) {
    P2Body* bA = m_bodyA;
    P2Body* bB = m_bodyB;
    P2Vec2 r1 = anchorOffset(*bA, m_localAnchor1);
    P2Vec2 r2 = anchorOffset(*bB, m_localAnchor2);
    P2Vec2 p1(bA->m_sweep.c.x + r1.x, bA->m_sweep.c.y + r1.y);
    P2Vec2 p2(bB->m_sweep.c.x + r2.x, bB->m_sweep.c.y + r2.y);
    double length1 = rope(p1, getGroundAnchorA(), m_u1);
    double length2 = rope(p2, getGroundAnchorB(), m_u2);
    // C > 0 means the rope is slack, so the rope row is off and its impulse is dropped; C at or
    // below 0 makes it tight.
    double C = m_constant - length1 - m_ratio * length2;
    if (C > 0) {
        m_state = e_inactiveLimit;
        m_impulse = 0;
    } else {
        m_state = e_atUpperLimit;
    }
    // A side that has reached its maximum length turns its own limit row on; otherwise its impulse
    // is cleared.
    if (length1 < m_maxLength1) {
        m_limitState1 = e_inactiveLimit;
        m_limitImpulse1 = 0;
    } else {
        m_limitState1 = e_atUpperLimit;
    }
    if (length2 < m_maxLength2) {
        m_limitState2 = e_inactiveLimit;
        m_limitImpulse2 = 0;
    } else {
        m_limitState2 = e_atUpperLimit;
    }
    // Inverse effective mass of each side along its rope; the rope row weights side B by ratio
    // squared because that side moves ratio times as far.
    double cr1u1 = cross(r1, m_u1), cr2u2 = cross(r2, m_u2);
    m_limitMass1 = bA->m_invMass + bA->m_invI * cr1u1 * cr1u1;
    m_limitMass2 = bB->m_invMass + bB->m_invI * cr2u2 * cr2u2;
    m_pulleyMass = m_limitMass1 + m_ratio * m_ratio * m_limitMass2;
    // A side that cannot move along its rope gets no effective mass instead of an infinite one.
    m_limitMass1 = invertOrZero(m_limitMass1);
    m_limitMass2 = invertOrZero(m_limitMass2);
    m_pulleyMass = invertOrZero(m_pulleyMass);
    if (step.warmStarting) {
        m_impulse *= step.dtRatio;
        m_limitImpulse1 *= step.dtRatio;
        m_limitImpulse2 *= step.dtRatio;
        // Rope and limit impulses pull each body towards its ground anchor, so they enter negated
        // along u1 and u2; side B receives the rope impulse times ratio.
        double k1 = -(m_impulse + m_limitImpulse1), k2 = -m_ratio * m_impulse - m_limitImpulse2;
        pushBody(*bA, r1, P2Vec2(k1 * m_u1.x, k1 * m_u1.y));
        pushBody(*bB, r2, P2Vec2(k2 * m_u2.x, k2 * m_u2.y));
    } else {
        m_impulse = m_limitImpulse1 = m_limitImpulse2 = 0;
    }
}

void P2PulleyJoint::solveVelocityConstraints(const P2TimeStep&) {
    P2Body* bA = m_bodyA;
    P2Body* bB = m_bodyB;
    P2Vec2 r1 = anchorOffset(*bA, m_localAnchor1);
    P2Vec2 r2 = anchorOffset(*bB, m_localAnchor2);
    if (m_state == e_atUpperLimit) {
        P2Vec2 v1 = pointVelocity(*bA, r1), v2 = pointVelocity(*bB, r2);
        // Cdot is the rate of change of C: minus each rope's lengthening speed, with side B
        // weighted by ratio.
        double Cdot = -P2Math::dot(m_u1, v1) - m_ratio * P2Math::dot(m_u2, v2);
        double impulse = -m_pulleyMass * Cdot;
        double old = m_impulse;
        // The accumulated impulse is kept at zero or above, so the rope can pull but never push.
        m_impulse = P2Math::max(0, m_impulse + impulse);
        impulse = m_impulse - old;
        pushBody(*bA, r1, P2Vec2(-impulse * m_u1.x, -impulse * m_u1.y));
        pushBody(*bB, r2, P2Vec2(-m_ratio * impulse * m_u2.x, -m_ratio * impulse * m_u2.y));
    }
    if (m_limitState1 == e_atUpperLimit) {
        // A limit row works like the rope row on one side only, resisting that rope's lengthening.
        double Cdot = -P2Math::dot(m_u1, pointVelocity(*bA, r1));
        double impulse = -m_limitMass1 * Cdot;
        double old = m_limitImpulse1;
        m_limitImpulse1 = P2Math::max(0, m_limitImpulse1 + impulse);
        impulse = m_limitImpulse1 - old;
        pushBody(*bA, r1, P2Vec2(-impulse * m_u1.x, -impulse * m_u1.y));
    }
    if (m_limitState2 == e_atUpperLimit) {
        double Cdot = -P2Math::dot(m_u2, pointVelocity(*bB, r2));
        double impulse = -m_limitMass2 * Cdot;
        double old = m_limitImpulse2;
        m_limitImpulse2 = P2Math::max(0, m_limitImpulse2 + impulse);
        impulse = m_limitImpulse2 - old;
        pushBody(*bB, r2, P2Vec2(-impulse * m_u2.x, -impulse * m_u2.y));
    }
}

bool P2PulleyJoint::solvePositionConstraints(double) {
    P2Body* bA = m_bodyA;
    P2Body* bB = m_bodyB;
    P2Vec2 s1 = getGroundAnchorA(), s2 = getGroundAnchorB();
    double linearError = 0;
    const double slop = P2Settings::p2_linearSlop, maxC = P2Settings::p2_maxLinearCorrection;
    if (m_state == e_atUpperLimit) {
        P2Vec2 r1 = anchorOffset(*bA, m_localAnchor1);
        P2Vec2 r2 = anchorOffset(*bB, m_localAnchor2);
        // Rope lengths and directions are measured again from the current sweeps; m_u1 and m_u2
        // are overwritten for the rows that follow.
        double length1 = rope(P2Vec2(bA->m_sweep.c.x + r1.x, bA->m_sweep.c.y + r1.y), s1, m_u1);
        double length2 = rope(P2Vec2(bB->m_sweep.c.x + r2.x, bB->m_sweep.c.y + r2.y), s2, m_u2);
        double C = m_constant - length1 - m_ratio * length2;
        linearError = P2Math::max(linearError, -C);
        // Only stretch is corrected: C + slop is clamped to the range from -maxC to 0, so an error
        // within slop moves nothing and a large one is cut to maxC per call.
        C = P2Math::clamp(C + slop, -maxC, 0);
        double impulse = -m_pulleyMass * C;
        moveBody(*bA, r1, P2Vec2(-impulse * m_u1.x, -impulse * m_u1.y));
        moveBody(*bB, r2, P2Vec2(-m_ratio * impulse * m_u2.x, -m_ratio * impulse * m_u2.y));
    }
    if (m_limitState1 == e_atUpperLimit) {
        P2Vec2 r1 = anchorOffset(*bA, m_localAnchor1);
        double length1 = rope(P2Vec2(bA->m_sweep.c.x + r1.x, bA->m_sweep.c.y + r1.y), s1, m_u1);
        // The side limit error turns negative once length1 passes m_maxLength1.
        double C = m_maxLength1 - length1;
        linearError = P2Math::max(linearError, -C);
        C = P2Math::clamp(C + slop, -maxC, 0);
        double impulse = -m_limitMass1 * C;
        moveBody(*bA, r1, P2Vec2(-impulse * m_u1.x, -impulse * m_u1.y));
    }
    if (m_limitState2 == e_atUpperLimit) {
        P2Vec2 r2 = anchorOffset(*bB, m_localAnchor2);
        double length2 = rope(P2Vec2(bB->m_sweep.c.x + r2.x, bB->m_sweep.c.y + r2.y), s2, m_u2);
        double C = m_maxLength2 - length2;
        linearError = P2Math::max(linearError, -C);
        C = P2Math::clamp(C + slop, -maxC, 0);
        double impulse = -m_limitMass2 * C;
        moveBody(*bB, r2, P2Vec2(-impulse * m_u2.x, -impulse * m_u2.y));
    }
    // Converged when the worst stretch of any tight row is below slop; with no tight row the error
    // is 0.
    return linearError < slop;
}

}  // namespace physics2d::dynamics::joints
