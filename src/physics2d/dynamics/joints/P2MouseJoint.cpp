/*
 * Drives a point of bodyB towards a world target with a soft spring. The constructor fixes the
 * grabbed point in bodyB's frame. initVelocityConstraints turns frequency and damping into the
 * softness gamma and the bias beta, builds the 2x2 effective mass and warm starts.
 * solveVelocityConstraints then applies impulses whose running total is capped at dt times
 * maxForce.
 */
#include "physics2d/dynamics/joints/P2MouseJoint.h"

#include <cmath>

#include "physics2d/common/P2Settings.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/joints/JointMath.h"

namespace physics2d::dynamics::joints {

using common::P2Settings;
using common::math::P2Mat22;
using common::math::P2Vec2;

P2MouseJoint::P2MouseJoint(const P2MouseJointDef& def)
    : P2Joint(def),
      m_target(def.target),
      m_maxForce(def.maxForce),
      m_frequencyHz(def.frequencyHz),
      m_dampingRatio(def.dampingRatio) {
    // The target at construction is the grabbed point; multiplyT takes it into bodyB's local
    // frame, so getAnchorB follows the body as it moves.
    m_localAnchor = m_bodyB->m_xf.multiplyT(m_target);
}

P2Vec2 P2MouseJoint::getAnchorB() const {
    return m_bodyB->getWorldPoint(m_localAnchor);
}

void P2MouseJoint::setTarget(const P2Vec2& target) {
    if (!m_bodyB->isAwake()) m_bodyB->setAwake(true);
    m_target = target;
}

void P2MouseJoint::initVelocityConstraints(const P2TimeStep& step) {
    P2Body* b = m_bodyB;
    double mass = b->getMass();
    // Spring constants from frequency: for mass 1, 5 Hz, damping 0.7 and dt 1/60, omega is about
    // 31.4, d about 44 and k about 987, which gives gamma about 0.99 and beta about 16.3.
    double omega = 2.0 * P2Settings::p2_pi * m_frequencyHz;
    double d = 2.0 * mass * m_dampingRatio * omega;
    double k = mass * omega * omega;
    m_gamma = step.dt * (d + step.dt * k);
    // A body with zero mass gives d = k = 0; gamma then stays 0 instead of being divided by.
    m_gamma = m_gamma != 0 ? 1.0 / m_gamma : 0;
    m_beta = step.dt * k * m_gamma;
    P2Vec2 r = anchorOffset(*b, m_localAnchor);
    double invMass = b->m_invMass, invI = b->m_invI;
    P2Mat22 K;
    // K is the point mass seen at the anchor, invMass plus the inertia term from the arm r; adding
    // gamma to its diagonal makes the constraint soft.
    K.col1.set(invMass + invI * r.y * r.y, -invI * r.x * r.y);
    K.col2.set(-invI * r.x * r.y, invMass + invI * r.x * r.x);
    K.col1.x += m_gamma;
    K.col2.y += m_gamma;
    K.getInverse(m_mass);
    // The position error is the anchor's world point minus the target; beta turns it into a
    // velocity bias in the solve.
    m_C.set(b->m_sweep.c.x + r.x - m_target.x, b->m_sweep.c.y + r.y - m_target.y);
    // Angular velocity is also damped by 2% each step, apart from the spring.
    b->m_angularVelocity *= 0.98;
    // Warm starting by the step ratio whatever the world's warm-starting switch says.
    m_impulse.multiply(step.dtRatio);
    b->m_linearVelocity.x += invMass * m_impulse.x;
    b->m_linearVelocity.y += invMass * m_impulse.y;
    b->m_angularVelocity += invI * cross(r, m_impulse);
}

void P2MouseJoint::solveVelocityConstraints(const P2TimeStep& step) {
    P2Body* b = m_bodyB;
    P2Vec2 r = anchorOffset(*b, m_localAnchor);
    P2Vec2 Cdot = pointVelocity(*b, r);
    P2Vec2 old = m_impulse;
    P2Vec2 rhs(Cdot.x + m_beta * m_C.x + m_gamma * old.x,
               Cdot.y + m_beta * m_C.y + m_gamma * old.y);
    // Solves for the impulse that cancels the point velocity, the bias and the softness term gamma
    // times the accumulated impulse.
    P2Vec2 impulse = m_mass.multiplyV(rhs);
    m_impulse.x -= impulse.x;
    m_impulse.y -= impulse.y;
    // The accumulated impulse is scaled back to length dt*maxForce; with maxForce 0 the joint
    // applies nothing.
    double maxImpulse = step.dt * m_maxForce;
    if (m_impulse.lengthSquared() > maxImpulse * maxImpulse)
        m_impulse.multiply(maxImpulse / m_impulse.length());
    // Only the change in the clamped total is applied, so impulses from earlier iterations are not
    // applied twice.
    P2Vec2 change(m_impulse.x - old.x, m_impulse.y - old.y);
    b->m_linearVelocity.x += b->m_invMass * change.x;
    b->m_linearVelocity.y += b->m_invMass * change.y;
    b->m_angularVelocity += b->m_invI * cross(r, change);
}

}  // namespace physics2d::dynamics::joints
