/*
 * Ties two existing revolute or prismatic joints together. The constructor takes each joint's
 * bodyB as a gear body and its bodyA as ground, and records coordinate1 + ratio*coordinate2.
 * initVelocityConstraints builds a one-row Jacobian and its effective mass.
 * solveVelocityConstraints drives the Jacobian velocity to zero with an unclamped accumulated
 * impulse. solvePositionConstraints rereads both joint coordinates and pushes their sum back to
 * the recorded value.
 */
#include "physics2d/dynamics/joints/P2GearJoint.h"

#include "physics2d/common/P2Settings.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/joints/JointMath.h"
#include "physics2d/dynamics/joints/P2PrismaticJoint.h"
#include "physics2d/dynamics/joints/P2RevoluteJoint.h"

namespace physics2d::dynamics::joints {

using common::P2Settings;
using common::math::P2Vec2;

P2GearJoint::P2GearJoint(const P2GearJointDef& def) : P2Joint(def), m_ratio(def.ratio) {
    P2Joint* j1 = def.joint1;
    P2Joint* j2 = def.joint2;
    // Only revolute and prismatic joints expose the single coordinate read below, and the
    // static_casts rely on these checks.
    P2Settings::p2Assert(j1 && j2);
    P2Settings::p2Assert(j1->getType() == e_revoluteJoint || j1->getType() == e_prismaticJoint);
    P2Settings::p2Assert(j2->getType() == e_revoluteJoint || j2->getType() == e_prismaticJoint);
    double coordinate1, coordinate2;
    m_ground1 = j1->getBodyA();
    // This replaces the bodies P2Joint took from the definition; the gear acts on the coupled
    // joints' second bodies.
    m_bodyA = j1->getBodyB();
    if (j1->getType() == e_revoluteJoint) {
        m_revolute1 = static_cast<P2RevoluteJoint*>(j1);
        m_groundAnchor1 = m_revolute1->m_localAnchor1;
        m_localAnchor1 = m_revolute1->m_localAnchor2;
        coordinate1 = m_revolute1->getJointAngle();
    } else {
        m_prismatic1 = static_cast<P2PrismaticJoint*>(j1);
        m_groundAnchor1 = m_prismatic1->m_localAnchor1;
        m_localAnchor1 = m_prismatic1->m_localAnchor2;
        coordinate1 = m_prismatic1->getJointTranslation();
    }
    m_ground2 = j2->getBodyA();
    m_bodyB = j2->getBodyB();
    if (j2->getType() == e_revoluteJoint) {
        m_revolute2 = static_cast<P2RevoluteJoint*>(j2);
        m_groundAnchor2 = m_revolute2->m_localAnchor1;
        m_localAnchor2 = m_revolute2->m_localAnchor2;
        coordinate2 = m_revolute2->getJointAngle();
    } else {
        m_prismatic2 = static_cast<P2PrismaticJoint*>(j2);
        m_groundAnchor2 = m_prismatic2->m_localAnchor1;
        m_localAnchor2 = m_prismatic2->m_localAnchor2;
        coordinate2 = m_prismatic2->getJointTranslation();
    }
    // For example, angle 0.5, ratio 2 and translation 0.25 give a constant of 1.0, which every
    // position solve tries to restore.
    m_constant = coordinate1 + m_ratio * coordinate2;
}

P2Vec2 P2GearJoint::getAnchorA() const {
    return m_bodyA->getWorldPoint(m_localAnchor1);
}
P2Vec2 P2GearJoint::getAnchorB() const {
    return m_bodyB->getWorldPoint(m_localAnchor2);
}

double P2GearJoint::getReactionTorque(double inv_dt) const {
    // The lever arm is bodyB's own anchor.
    P2Vec2 r = anchorOffset(*m_bodyB, m_localAnchor2);
    P2Vec2 P(m_impulse * m_J.linearB.x, m_impulse * m_J.linearB.y);
    // The moment of the linear part about bodyB's anchor arm is subtracted from the angular
    // impulse before dividing by the step time.
    return inv_dt * (m_impulse * m_J.angularB - r.x * P.y + r.y * P.x);
}

void P2GearJoint::initVelocityConstraints(const P2TimeStep& step) {
    P2Body* g1 = m_ground1;
    P2Body* g2 = m_ground2;
    P2Body* bA = m_bodyA;
    P2Body* bB = m_bodyB;
    double K = 0;
    m_J.setZero();
    // For a revolute joint the coordinate is the angle, so the row is just -1 on bodyA's spin and
    // adds bodyA's inverse inertia to K.
    if (m_revolute1) {
        m_J.angularA = -1;
        K += bA->m_invI;
    } else {
        // For a prismatic joint the row is the axis, turned into world space by the ground body's
        // rotation, plus the axis moment of bodyA's arm.
        P2Vec2 ug = g1->m_xf.R.multiplyV(m_prismatic1->m_localXAxis1);
        P2Vec2 r = anchorOffset(*bA, m_localAnchor1);
        double crug = cross(r, ug);
        m_J.linearA.set(-ug.x, -ug.y);
        m_J.angularA = -crug;
        K += bA->m_invMass + bA->m_invI * crug * crug;
    }
    if (m_revolute2) {
        // The second row is scaled by ratio, so its K term grows with ratio squared. Two revolutes
        // with inverse inertias 1 and 0.5 and ratio 2 give K = 3 and a mass of 1/3.
        m_J.angularB = -m_ratio;
        K += m_ratio * m_ratio * bB->m_invI;
    } else {
        P2Vec2 ug = g2->m_xf.R.multiplyV(m_prismatic2->m_localXAxis1);
        P2Vec2 r = anchorOffset(*bB, m_localAnchor2);
        double crug = cross(r, ug);
        m_J.linearB.set(-m_ratio * ug.x, -m_ratio * ug.y);
        m_J.angularB = -m_ratio * crug;
        K += m_ratio * m_ratio * (bB->m_invMass + bB->m_invI * crug * crug);
    }
    // K is 0 when neither body can move; the mass is then 0 and no impulse results.
    m_mass = K > 0 ? 1.0 / K : 0;
    if (step.warmStarting) {
        // The stored impulse is applied as it is, along the freshly built Jacobian.
        bA->m_linearVelocity.x += bA->m_invMass * m_impulse * m_J.linearA.x;
        bA->m_linearVelocity.y += bA->m_invMass * m_impulse * m_J.linearA.y;
        bA->m_angularVelocity += bA->m_invI * m_impulse * m_J.angularA;
        bB->m_linearVelocity.x += bB->m_invMass * m_impulse * m_J.linearB.x;
        bB->m_linearVelocity.y += bB->m_invMass * m_impulse * m_J.linearB.y;
        bB->m_angularVelocity += bB->m_invI * m_impulse * m_J.angularB;
    } else {
        m_impulse = 0;
    }
}

void P2GearJoint::solveVelocityConstraints(const P2TimeStep&) {
    P2Body* bA = m_bodyA;
    P2Body* bB = m_bodyB;
    double Cdot = m_J.compute(bA->m_linearVelocity, bA->m_angularVelocity, bB->m_linearVelocity,
                              bB->m_angularVelocity);
    // No bound is applied, so the gear passes on whatever impulse the row needs.
    double impulse = -m_mass * Cdot;
    m_impulse += impulse;
    bA->m_linearVelocity.x += bA->m_invMass * impulse * m_J.linearA.x;
    bA->m_linearVelocity.y += bA->m_invMass * impulse * m_J.linearA.y;
    bA->m_angularVelocity += bA->m_invI * impulse * m_J.angularA;
    bB->m_linearVelocity.x += bB->m_invMass * impulse * m_J.linearB.x;
    bB->m_linearVelocity.y += bB->m_invMass * impulse * m_J.linearB.y;
    bB->m_angularVelocity += bB->m_invI * impulse * m_J.angularB;
}

bool P2GearJoint::solvePositionConstraints(double) {
    P2Body* bA = m_bodyA;
    P2Body* bB = m_bodyB;
    // The coordinates are reread from the coupled joints, while m_mass and m_J stay as built in
    // initVelocityConstraints.
    double coordinate1 =
        m_revolute1 ? m_revolute1->getJointAngle() : m_prismatic1->getJointTranslation();
    double coordinate2 =
        m_revolute2 ? m_revolute2->getJointAngle() : m_prismatic2->getJointTranslation();
    double C = m_constant - (coordinate1 + m_ratio * coordinate2);
    double impulse = -m_mass * C;
    bA->m_sweep.c.x += bA->m_invMass * impulse * m_J.linearA.x;
    bA->m_sweep.c.y += bA->m_invMass * impulse * m_J.linearA.y;
    bA->m_sweep.a += bA->m_invI * impulse * m_J.angularA;
    bB->m_sweep.c.x += bB->m_invMass * impulse * m_J.linearB.x;
    bB->m_sweep.c.y += bB->m_invMass * impulse * m_J.linearB.y;
    bB->m_sweep.a += bB->m_invI * impulse * m_J.angularB;
    // Transforms are refreshed so later constraints see the corrected positions; the method always
    // reports success.
    bA->synchronizeTransform();
    bB->synchronizeTransform();
    return true;
}

}  // namespace physics2d::dynamics::joints
