/*
 * Implements the friction joint's velocity solver. initVelocityConstraints builds a point mass
 * matrix and an angular mass from the two anchor arms, and can reapply last step's impulses. Each
 * solveVelocityConstraints call then removes relative spin and afterwards relative anchor
 * velocity, keeping the accumulated impulses within the per-step caps.
 */
#include "physics2d/dynamics/joints/P2FrictionJoint.h"

#include "physics2d/common/math/P2Math.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/joints/JointMath.h"

namespace physics2d::dynamics::joints {

using common::math::P2Mat22;
using common::math::P2Math;
using common::math::P2Vec2;

P2FrictionJoint::P2FrictionJoint(const P2FrictionJointDef& def)
    : P2Joint(def),
      m_localAnchorA(def.localAnchorA),
      m_localAnchorB(def.localAnchorB),
      m_maxForce(def.maxForce),
      m_maxTorque(def.maxTorque) {
    m_linearMass.setZero();
}

P2Vec2 P2FrictionJoint::getAnchorA() const {
    return m_bodyA->getWorldPoint(m_localAnchorA);
}
P2Vec2 P2FrictionJoint::getAnchorB() const {
    return m_bodyB->getWorldPoint(m_localAnchorB);
}

void P2FrictionJoint::initVelocityConstraints(const P2TimeStep& step) {
    P2Body* bA = m_bodyA;
    P2Body* bB = m_bodyB;
    P2Vec2 r1 = anchorOffset(*bA, m_localAnchorA);
    P2Vec2 r2 = anchorOffset(*bB, m_localAnchorB);
    double m1 = bA->m_invMass, m2 = bB->m_invMass, i1 = bA->m_invI, i2 = bB->m_invI;
    P2Mat22 K;
    // K is the 2x2 effective mass of the anchor point: inverse masses on the diagonal plus the
    // rotational terms of each arm. Its inverse maps a velocity error to the impulse that cancels
    // it.
    K.col1.set(m1 + m2 + i1 * r1.y * r1.y + i2 * r2.y * r2.y, -i1 * r1.x * r1.y - i2 * r2.x * r2.y);
    K.col2.set(K.col1.y, m1 + m2 + i1 * r1.x * r1.x + i2 * r2.x * r2.x);
    K.getInverse(m_linearMass);
    m_angularMass = i1 + i2;
    // When both inverse inertias are zero the angular mass stays 0, so the angular row applies no
    // impulse.
    if (m_angularMass > 0) m_angularMass = 1.0 / m_angularMass;
    if (step.warmStarting) {
        // Last step's impulses are scaled by dtRatio to the new step length and applied again,
        // with a minus sign on bodyA and a plus sign on bodyB.
        m_linearImpulse.multiply(step.dtRatio);
        m_angularImpulse *= step.dtRatio;
        const P2Vec2& P = m_linearImpulse;
        bA->m_linearVelocity.x -= m1 * P.x;
        bA->m_linearVelocity.y -= m1 * P.y;
        bA->m_angularVelocity -= i1 * (cross(r1, P) + m_angularImpulse);
        bB->m_linearVelocity.x += m2 * P.x;
        bB->m_linearVelocity.y += m2 * P.y;
        bB->m_angularVelocity += i2 * (cross(r2, P) + m_angularImpulse);
    } else {
        m_linearImpulse.setZero();
        m_angularImpulse = 0;
    }
}

void P2FrictionJoint::solveVelocityConstraints(const P2TimeStep& step) {
    P2Body* bA = m_bodyA;
    P2Body* bB = m_bodyB;
    double i1 = bA->m_invI, i2 = bB->m_invI;
    {
        double Cdot = bB->m_angularVelocity - bA->m_angularVelocity;
        double impulse = -m_angularMass * Cdot;
        double old = m_angularImpulse;
        double maxImpulse = step.dt * m_maxTorque;
        // The accumulated torque impulse is clamped to plus or minus dt*maxTorque, and only the
        // change is applied. For example, dt 0.02 and maxTorque 50 give a cap of 1.
        m_angularImpulse = P2Math::clamp(m_angularImpulse + impulse, -maxImpulse, maxImpulse);
        impulse = m_angularImpulse - old;
        bA->m_angularVelocity -= i1 * impulse;
        bB->m_angularVelocity += i2 * impulse;
    }
    P2Vec2 r1 = anchorOffset(*bA, m_localAnchorA);
    P2Vec2 r2 = anchorOffset(*bB, m_localAnchorB);
    P2Vec2 v1 = pointVelocity(*bA, r1), v2 = pointVelocity(*bB, r2);
    P2Vec2 impulse = m_linearMass.multiplyV(P2Vec2(-(v2.x - v1.x), -(v2.y - v1.y)));
    P2Vec2 old = m_linearImpulse;
    m_linearImpulse.add(impulse);
    double maxImpulse = step.dt * m_maxForce;
    // The linear cap is a circle: an accumulated (3, 4) with a cap of 2 is scaled to (1.2, 1.6),
    // keeping its direction.
    if (m_linearImpulse.lengthSquared() > maxImpulse * maxImpulse) {
        m_linearImpulse.normalize();
        m_linearImpulse.multiply(maxImpulse);
    }
    applyImpulse(*bA, *bB, r1, r2, P2Vec2(m_linearImpulse.x - old.x, m_linearImpulse.y - old.y));
}

}  // namespace physics2d::dynamics::joints
