/*
 * Runs one island through a step. solve turns forces, gravity and damping into velocities,
 * iterates contacts and joints on them, integrates positions and corrects overlap. It then reports
 * impulses and puts the island to sleep once every body has rested long enough. solveTOI does the
 * same for a time-of-impact sub-step, without forces or sleep. initialize comes before any body is
 * added, and the contact solver it is given holds the working copies of velocities and positions
 * during a solve.
 */
#include "physics2d/dynamics/P2Island.h"

#include <cmath>

#include "physics2d/common/P2Growth.h"
#include "physics2d/common/P2Settings.h"
#include "physics2d/common/math/P2Math.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2ContactListener.h"
#include "physics2d/dynamics/contacts/P2Contact.h"
#include "physics2d/dynamics/contacts/P2ContactSolver.h"
#include "physics2d/dynamics/joints/P2Joint.h"

namespace physics2d::dynamics {

using common::growTo;
using common::P2Settings;
using common::math::P2Math;
using common::math::P2Vec2;

// Only grows the arrays; the counts stay as they are.
void P2Island::reserve(int bodyCount, int contactCount) {
    growTo(m_bodies, bodyCount);
    growTo(m_contacts, contactCount);
}

// The capacities bound the world's TOI island search. The arrays grow to them, but addBody,
// addContact and addJoint also grow past them.
void P2Island::initialize(int bodyCapacity, int contactCapacity, int jointCapacity,
                          P2ContactListener* listener, contacts::P2ContactSolver* contactSolver) {
    m_bodyCapacity = bodyCapacity;
    m_contactCapacity = contactCapacity;
    m_jointCapacity = jointCapacity;
    m_bodyCount = m_contactCount = m_jointCount = 0;
    m_listener = listener;
    m_contactSolver = contactSolver;
    growTo(m_bodies, bodyCapacity);
    growTo(m_contacts, contactCapacity);
    growTo(m_joints, jointCapacity);
}

void P2Island::integratePositions(const P2TimeStep& step) {
    for (int i = 0; i < m_bodyCount; ++i) {
        P2Body* b = m_bodies[i];
        // Static bodies keep their sweep; kinematic bodies still move by their set velocities.
        if (b->getType() == P2Body::p2_staticBody) continue;
        double translationX = step.dt * b->m_linearVelocity.x;
        double translationY = step.dt * b->m_linearVelocity.y;
        // When a body would move further than p2_maxTranslation in one step, its velocity is
        // rescaled so that dt times the new speed equals that limit exactly, with the direction
        // kept.
        if (translationX * translationX + translationY * translationY >
            P2Settings::p2_maxTranslationSquared) {
            b->m_linearVelocity.normalize();
            b->m_linearVelocity.x *= P2Settings::p2_maxTranslation * step.inv_dt;
            b->m_linearVelocity.y *= P2Settings::p2_maxTranslation * step.inv_dt;
        }
        double rotation = step.dt * b->m_angularVelocity;
        // The angular limit keeps the sign and sets the rate so that dt times it equals
        // p2_maxRotation.
        if (rotation * rotation > P2Settings::p2_maxRotationSquared) {
            b->m_angularVelocity = b->m_angularVelocity < 0
                                       ? -P2Settings::p2_maxRotation * step.inv_dt
                                       : P2Settings::p2_maxRotation * step.inv_dt;
        }
        // The sweep's centre and angle are advanced by dt times the velocities after startSweep,
        // and synchronizeTransform follows so the transform matches the new sweep.
        b->startSweep();
        b->m_sweep.c.x += step.dt * b->m_linearVelocity.x;
        b->m_sweep.c.y += step.dt * b->m_linearVelocity.y;
        b->m_sweep.a += step.dt * b->m_angularVelocity;
        b->synchronizeTransform();
    }
}

void P2Island::solve(const P2TimeStep& step, const P2Vec2& gravity, bool allowSleep) {
    for (int i = 0; i < m_bodyCount; ++i) {
        P2Body* b = m_bodies[i];
        // Only dynamic bodies gain velocity here. A body ignoring gravity gets only its force
        // times its inverse mass.
        if (b->getType() != P2Body::p2_dynamicBody) continue;
        if (b->isIgnoringGravity()) {
            b->m_linearVelocity.x += step.dt * (b->m_invMass * b->m_force.x);
            b->m_linearVelocity.y += step.dt * (b->m_invMass * b->m_force.y);
        } else {
            b->m_linearVelocity.x += step.dt * (gravity.x + b->m_invMass * b->m_force.x);
            b->m_linearVelocity.y += step.dt * (gravity.y + b->m_invMass * b->m_force.y);
        }
        b->m_angularVelocity += step.dt * b->m_invI * b->m_torque;
        // Damping multiplies the velocity by 1 - dt*damping, clamped to [0, 1]. With dt 1/60 and
        // damping 6 the factor is 0.9; with damping 120 it is -1, clamped to 0, which stops the
        // body.
        b->m_linearVelocity.multiply(P2Math::clamp(1.0 - step.dt * b->m_linearDamping, 0.0, 1.0));
        b->m_angularVelocity *= P2Math::clamp(1.0 - step.dt * b->m_angularDamping, 0.0, 1.0);
    }

    // The solver reads the island's contacts by index, so its constraint i matches m_contacts[i],
    // which report relies on.
    m_contactSolver->initialize(step, m_contacts.data(), m_contactCount);
    contacts::P2ContactSolver& contactSolver = *m_contactSolver;
    // The contacts work on the solver's dense copy of the velocities; the joints work on the
    // bodies, so the copy is handed back around each joint pass.
    P2Body* const* bodies = m_bodies.data();
    contactSolver.loadVelocities(bodies, m_bodyCount);
    contactSolver.initVelocityConstraints(step);
    if (m_jointCount > 0) {
        // The joints are set up on the body velocities, so the solver's copy goes back to the
        // bodies first.
        contactSolver.storeVelocities(bodies, m_bodyCount);
        for (int i = 0; i < m_jointCount; ++i) m_joints[i]->initVelocityConstraints(step);
    }
    for (int it = 0; it < step.velocityIterations; ++it) {
        if (m_jointCount > 0) {
            // On the first pass the bodies already hold the copy stored after the joints' setup,
            // so a store is needed only from the second pass on.
            if (it > 0) contactSolver.storeVelocities(bodies, m_bodyCount);
            for (int j = 0; j < m_jointCount; ++j) m_joints[j]->solveVelocityConstraints(step);
            contactSolver.loadVelocities(bodies, m_bodyCount);
        }
        contactSolver.solveVelocityConstraints();
    }
    // The final velocities go back to the bodies before integration, which reads them from the
    // bodies.
    contactSolver.storeVelocities(bodies, m_bodyCount);
    for (int i = 0; i < m_jointCount; ++i) m_joints[i]->finalizeVelocityConstraints();
    contactSolver.finalizeVelocityConstraints();

    integratePositions(step);
    // Uses the settings' Baumgarte factor, where the TOI path uses 0.75.
    solvePositions(step.positionIterations, P2Settings::p2_contactBaumgarte);

    report();

    if (allowSleep) {
        // The island's least rest time. Any body that moves faster than the tolerances, or may not
        // sleep, resets it to 0, so no body of the island sleeps this step.
        double minSleepTime = P2Math::MAX_VALUE;
        const double linTolSqr =
            P2Settings::p2_linearSleepTolerance * P2Settings::p2_linearSleepTolerance;
        const double angTolSqr =
            P2Settings::p2_angularSleepTolerance * P2Settings::p2_angularSleepTolerance;
        for (int i = 0; i < m_bodyCount; ++i) {
            P2Body* b = m_bodies[i];
            if (b->getType() == P2Body::p2_staticBody) continue;
            if (!b->hasFlag(P2Body::e_allowSleepFlag) ||
                b->m_angularVelocity * b->m_angularVelocity > angTolSqr ||
                P2Math::dot(b->m_linearVelocity, b->m_linearVelocity) > linTolSqr) {
                b->m_sleepTime = 0;
                minSleepTime = 0;
            } else {
                b->m_sleepTime += step.dt;
                minSleepTime = P2Math::min(minSleepTime, b->m_sleepTime);
            }
        }
        // The whole island sleeps together, and only once every non-static body has rested at
        // least p2_timeToSleep.
        if (minSleepTime >= P2Settings::p2_timeToSleep) {
            for (int i = 0; i < m_bodyCount; ++i) m_bodies[i]->setAwake(false);
        }
    }
}

// No forces, gravity or damping are applied; velocities come in as they are. Each pass hands the
// contacts' velocities back to the bodies before the joints run on them.
void P2Island::solveTOI(const P2TimeStep& subStep) {
    m_contactSolver->initialize(subStep, m_contacts.data(), m_contactCount);
    contacts::P2ContactSolver& contactSolver = *m_contactSolver;
    for (int i = 0; i < m_jointCount; ++i) m_joints[i]->initVelocityConstraints(subStep);
    P2Body* const* bodies = m_bodies.data();
    for (int it = 0; it < subStep.velocityIterations; ++it) {
        contactSolver.loadVelocities(bodies, m_bodyCount);
        contactSolver.solveVelocityConstraints();
        contactSolver.storeVelocities(bodies, m_bodyCount);
        for (int j = 0; j < m_jointCount; ++j) m_joints[j]->solveVelocityConstraints(subStep);
    }
    integratePositions(subStep);
    const double k_toiBaumgarte = 0.75;
    solvePositions(subStep.positionIterations, k_toiBaumgarte);
    report();
}

void P2Island::solvePositions(int iterations, double contactBaumgarte) {
    // The contacts work on the solver's dense copy of the positions; the joints work on the
    // bodies, so the copy is handed back around each joint pass.
    contacts::P2ContactSolver& contactSolver = *m_contactSolver;
    P2Body* const* bodies = m_bodies.data();
    // One load before the loop. Inside the loop, the copy goes to the bodies before the joints run
    // and is reloaded after them.
    contactSolver.loadPositions(bodies, m_bodyCount);
    for (int it = 0; it < iterations; ++it) {
        bool contactsOkay = contactSolver.solvePositionConstraints(contactBaumgarte);
        bool jointsOkay = true;
        if (m_jointCount > 0) {
            contactSolver.storePositions(bodies, m_bodyCount);
            for (int j = 0; j < m_jointCount; ++j) {
                bool jointOkay =
                    m_joints[j]->solvePositionConstraints(P2Settings::p2_contactBaumgarte);
                jointsOkay = jointsOkay && jointOkay;
            }
            contactSolver.loadPositions(bodies, m_bodyCount);
        }
        // Stops early once the contacts and every joint report they are within tolerance;
        // otherwise all iterations run.
        if (contactsOkay && jointsOkay) break;
    }
    contactSolver.storePositions(bodies, m_bodyCount);
}

void P2Island::report() {
    // The shared default listener's postSolve does nothing: the walk over every constraint is
    // skipped for it.
    if (!m_listener || m_listener == &P2ContactListener::p2_defaultListener) return;
    const contacts::P2ContactSolver& solver = *m_contactSolver;
    for (int i = 0; i < m_contactCount; ++i) {
        contacts::P2Contact* c = m_contacts[i];
        const contacts::P2ContactConstraint& cc = solver.m_constraints[i];
        // Only the first pointCount impulse slots are written for each contact.
        for (int j = 0; j < cc.pointCount; ++j) {
            m_impulse.normalImpulses[j] = cc.points[j].normalImpulse;
            m_impulse.tangentImpulses[j] = cc.points[j].tangentImpulse;
        }
        m_listener->postSolve(c, m_impulse);
    }
}

}  // namespace physics2d::dynamics
