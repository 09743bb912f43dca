/*
 * Holds two anchor points at a set distance, either rigidly or as a spring when m_frequencyHz is
 * above 0. initVelocityConstraints computes the unit direction m_u, the effective mass and, for a
 * spring, the softness m_gamma and bias m_bias, then warm starts from the previous impulse.
 * solveVelocityConstraints applies impulses along m_u using those values, so it must follow init
 * in the same step. solvePositionConstraints corrects the length only in the rigid case.
 */
#include "physics2d/dynamics/joints/P2DistanceJoint.h"

#include <cmath>

#include "physics2d/common/P2Settings.h"
#include "physics2d/common/math/P2Math.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/joints/JointMath.h"

namespace physics2d::dynamics::joints {

using common::P2Settings;
using common::math::P2Math;
using common::math::P2Vec2;

P2DistanceJoint::P2DistanceJoint(const P2DistanceJointDef& def)
    : P2Joint(def),
      m_localAnchor1(def.localAnchorA),
      m_localAnchor2(def.localAnchorB),
      m_frequencyHz(def.frequencyHz),
      m_dampingRatio(def.dampingRatio),
      m_length(def.length) {}

P2Vec2 P2DistanceJoint::getAnchorA() const {
    return m_bodyA->getWorldPoint(m_localAnchor1);
}
P2Vec2 P2DistanceJoint::getAnchorB() const {
    return m_bodyB->getWorldPoint(m_localAnchor2);
}

void P2DistanceJoint::initVelocityConstraints(const P2TimeStep& step) {
    P2Body* bA = m_bodyA;
    P2Body* bB = m_bodyB;
    // anchorOffset gives each anchor's arm from its body's centre of mass, and m_u starts as the
    // vector from anchor A to anchor B.
    P2Vec2 r1 = anchorOffset(*bA, m_localAnchor1);
    P2Vec2 r2 = anchorOffset(*bB, m_localAnchor2);
    m_u.set(bB->m_sweep.c.x + r2.x - bA->m_sweep.c.x - r1.x,
            bB->m_sweep.c.y + r2.y - bA->m_sweep.c.y - r1.y);
    double length = m_u.length();
    // When the anchors nearly coincide, m_u is zeroed: the cross terms drop to 0 and every impulse
    // along m_u is zero, so the joint applies nothing that step.
    if (length > P2Settings::p2_linearSlop)
        m_u.multiply(1.0 / length);
    else
        m_u.setZero();
    double cr1u = cross(r1, m_u), cr2u = cross(r2, m_u);
    double invMass =
        bA->m_invMass + bA->m_invI * cr1u * cr1u + bB->m_invMass + bB->m_invI * cr2u * cr2u;
    // A zero total inverse mass gives a mass of 0 instead of a division by zero.
    m_mass = invMass != 0 ? 1.0 / invMass : 0;
    if (m_frequencyHz > 0) {
        double C = length - m_length;
        // Example at 1 Hz with m_mass 1, damping 0.5 and dt 1/60: omega ≈ 6.283, d ≈ 6.283 and k ≈
        // 39.48. Then gamma = (1/60)(6.283 + 0.658) ≈ 0.1157, so m_gamma ≈ 8.64 and m_bias ≈ C ·
        // 5.69.
        double omega = 2.0 * P2Settings::p2_pi * m_frequencyHz;
        double d = 2.0 * m_mass * m_dampingRatio * omega;
        double k = m_mass * omega * omega;
        m_gamma = step.dt * (d + step.dt * k);
        m_gamma = m_gamma != 0 ? 1.0 / m_gamma : 0;
        m_bias = C * step.dt * k * m_gamma;
        // The spring's effective mass is softened by adding m_gamma to the inverse mass before
        // inverting.
        m_mass = invMass + m_gamma;
        m_mass = m_mass != 0 ? 1.0 / m_mass : 0;
    }
    if (step.warmStarting) {
        // The previous step's impulse is scaled by dtRatio so it stays consistent when the time
        // step changes.
        m_impulse *= step.dtRatio;
        applyImpulse(*bA, *bB, r1, r2, P2Vec2(m_impulse * m_u.x, m_impulse * m_u.y));
    } else {
        m_impulse = 0;
    }
}

void P2DistanceJoint::solveVelocityConstraints(const P2TimeStep&) {
    P2Body* bA = m_bodyA;
    P2Body* bB = m_bodyB;
    P2Vec2 r1 = anchorOffset(*bA, m_localAnchor1);
    P2Vec2 r2 = anchorOffset(*bB, m_localAnchor2);
    P2Vec2 v1 = pointVelocity(*bA, r1), v2 = pointVelocity(*bB, r2);
    double Cdot = m_u.x * (v2.x - v1.x) + m_u.y * (v2.y - v1.y);
    // The m_gamma * m_impulse term softens a spring by the impulse already accumulated this step.
    double impulse = -m_mass * (Cdot + m_bias + m_gamma * m_impulse);
    m_impulse += impulse;
    applyImpulse(*bA, *bB, r1, r2, P2Vec2(impulse * m_u.x, impulse * m_u.y));
}

bool P2DistanceJoint::solvePositionConstraints(double) {
    // A spring joint skips position correction and always reports itself solved.
    if (m_frequencyHz > 0) return true;
    P2Body* bA = m_bodyA;
    P2Body* bB = m_bodyB;
    P2Vec2 r1 = anchorOffset(*bA, m_localAnchor1);
    P2Vec2 r2 = anchorOffset(*bB, m_localAnchor2);
    P2Vec2 d(bB->m_sweep.c.x + r2.x - bA->m_sweep.c.x - r1.x,
             bB->m_sweep.c.y + r2.y - bA->m_sweep.c.y - r1.y);
    double length = d.length();
    // The length error is clamped to ±p2_maxLinearCorrection, and the result below compares the
    // clamped value with p2_linearSlop.
    double C = P2Math::clamp(length - m_length, -P2Settings::p2_maxLinearCorrection,
                             P2Settings::p2_maxLinearCorrection);
    double impulse = -m_mass * C;
    if (length != 0)
        m_u.set(d.x / length, d.y / length);
    else
        m_u.setZero();
    applyPositionImpulse(*bA, *bB, r1, r2, P2Vec2(impulse * m_u.x, impulse * m_u.y));
    return P2Math::abs(C) < P2Settings::p2_linearSlop;
}

}  // namespace physics2d::dynamics::joints
