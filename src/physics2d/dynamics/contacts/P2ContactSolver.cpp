#include "physics2d/dynamics/contacts/P2ContactSolver.h"

#include <cmath>

#include "physics2d/collision/P2WorldManifold.h"
#include "physics2d/common/P2Growth.h"
#include "physics2d/common/P2Settings.h"
#include "physics2d/common/math/P2Math.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2Fixture.h"
#include "physics2d/dynamics/contacts/P2Contact.h"
#include "physics2d/dynamics/contacts/P2PositionSolverManifold.h"

namespace physics2d::dynamics::contacts {

using common::growTo;
using common::P2Settings;
using common::math::P2Math;
using common::math::P2Vec2;

namespace {
// Brings a position's rotation to its moved angle. The position passes turn each body by a tiny
// angle per contact, thousands of times per step: such a turn is applied to the rotation as a
// product with the turn's own rotation, from short series that are exact to far below the last
// bit at these angles, instead of a new sine and cosine of the whole angle. The rotation then
// stays within a few units in the last place of the angle's; storePositions computes it afresh
// from the angle before the body sees it.
inline void turnFrame(P2ContactSolver::Position& p) {
    double turn = p.a - p.xfAngle;
    if (turn != 0) {
        if (std::fabs(turn) < 1.0 / 1024) {
            double t2 = turn * turn;
            double sinT = turn - turn * t2 * (1.0 / 6) * (1.0 - t2 * (1.0 / 20));
            double cosT = 1.0 - t2 * 0.5 * (1.0 - t2 * (1.0 / 12));
            double c = p.frame.R.col1.x, s = p.frame.R.col1.y;
            double c2 = c * cosT - s * sinT, s2 = s * cosT + c * sinT;
            p.frame.R.col1.set(c2, s2);
            p.frame.R.col2.set(-s2, c2);
            p.turned = true;
        } else {
            p.frame.R.set(p.a);
            p.turned = false;
        }
        p.xfAngle = p.a;
    }
}
}  // namespace

void P2ContactSolver::reserve(int constraintCount, int bodyCount) {
    growTo(m_constraints, constraintCount);
    growTo(m_velocities, bodyCount);
    growTo(m_positions, bodyCount);
}

void P2ContactSolver::initialize(const P2TimeStep& step, P2Contact* const* contacts,
                                 int contactCount) {
    m_step.set(step);
    m_constraintCount = contactCount;
    if (static_cast<int>(m_constraints.size()) < contactCount) m_constraints.resize(contactCount);
    collision::P2WorldManifold worldManifold;
    for (int i = 0; i < contactCount; ++i) {
        // Contacts a few places ahead are fetched while this one is set up (memory latency
        // bounds this loop otherwise); the values computed are untouched.
        if (i + 4 < contactCount)
            __builtin_prefetch(reinterpret_cast<const char*>(contacts[i + 4]) + 64);
        if (i + 2 < contactCount) {
            __builtin_prefetch(contacts[i + 2]->getManifold());
            __builtin_prefetch(contacts[i + 2]->m_fixtureA);
            __builtin_prefetch(contacts[i + 2]->m_fixtureB);
        }
        P2Contact* contact = contacts[i];
        P2Fixture* fixtureA = contact->m_fixtureA;
        P2Fixture* fixtureB = contact->m_fixtureB;
        double radiusA = fixtureA->getShape()->m_radius;
        double radiusB = fixtureB->getShape()->m_radius;
        P2Body* bodyA = fixtureA->m_body;
        P2Body* bodyB = fixtureB->m_body;
        collision::P2Manifold* manifold = contact->getManifold();
        double friction =
            P2Settings::p2MixFriction(fixtureA->getFriction(), fixtureB->getFriction());
        double restitution =
            P2Settings::p2MixRestitution(fixtureA->getRestitution(), fixtureB->getRestitution());
        const P2Vec2 vA = bodyA->m_linearVelocity;
        const P2Vec2 vB = bodyB->m_linearVelocity;
        double wA = bodyA->m_angularVelocity;
        double wB = bodyB->m_angularVelocity;
        P2Settings::p2Assert(manifold->m_pointCount > 0);
        worldManifold.initialize(*manifold, bodyA->m_xf, radiusA, bodyB->m_xf, radiusB);
        const P2Vec2 n = worldManifold.m_normal;
        const P2Vec2 t(n.y, -n.x);

        P2ContactConstraint& cc = m_constraints[i];
        cc.indexA = bodyA->m_islandIndex;
        cc.indexB = bodyB->m_islandIndex;
        cc.invMassA = bodyA->m_invMass;
        cc.invIA = bodyA->m_invI;
        cc.invMassB = bodyB->m_invMass;
        cc.invIB = bodyB->m_invI;
        cc.eqMassA = bodyA->m_mass * bodyA->m_invMass;
        cc.eqIA = bodyA->m_mass * bodyA->m_invI;
        cc.eqMassB = bodyB->m_mass * bodyB->m_invMass;
        cc.eqIB = bodyB->m_mass * bodyB->m_invI;
        cc.manifold = manifold;
        cc.normal = n;
        cc.pointCount = manifold->m_pointCount;
        cc.friction = friction;
        cc.moveA.set(bodyA->m_invMass * n.x, bodyA->m_invMass * n.y);
        cc.moveB.set(bodyB->m_invMass * n.x, bodyB->m_invMass * n.y);
        cc.restitution = restitution;
        cc.localPlaneNormal = manifold->m_localPlaneNormal;
        // The position passes place the manifold's local points from the bodies' centres of
        // mass: the plane point on the body carrying the face (A but for faceB), the points on
        // the other.
        const P2Vec2& centreA = bodyA->m_sweep.localCenter;
        const P2Vec2& centreB = bodyB->m_sweep.localCenter;
        bool faceB = manifold->m_type == collision::P2Manifold::e_faceB;
        const P2Vec2& planeCentre = faceB ? centreB : centreA;
        const P2Vec2& pointCentre = faceB ? centreA : centreB;
        cc.localPoint.set(manifold->m_localPoint.x - planeCentre.x,
                          manifold->m_localPoint.y - planeCentre.y);
        cc.radius = radiusA + radiusB;
        cc.type = manifold->m_type;

        for (int k = 0; k < cc.pointCount; ++k) {
            const collision::P2ManifoldPoint& cp = manifold->m_points[k];
            P2ContactConstraintPoint& ccp = cc.points[k];
            ccp.normalImpulse = cp.m_normalImpulse;
            ccp.tangentImpulse = cp.m_tangentImpulse;
            ccp.localPoint.set(cp.m_localPoint.x - pointCentre.x,
                               cp.m_localPoint.y - pointCentre.y);
            // The point relative to each body's centre of mass.
            const P2Vec2 rA(worldManifold.m_points[k].x - bodyA->m_sweep.c.x,
                            worldManifold.m_points[k].y - bodyA->m_sweep.c.y);
            const P2Vec2 rB(worldManifold.m_points[k].x - bodyB->m_sweep.c.x,
                            worldManifold.m_points[k].y - bodyB->m_sweep.c.y);
            // Along a direction d: the cross products rA x d and rB x d, the spins a unit
            // impulse along d gives each body, and the inverse of the effective mass.
            auto along = [&](const P2Vec2& d, double& crossA, double& crossB, double& spinA,
                             double& spinB) {
                crossA = rA.x * d.y - rA.y * d.x;
                crossB = rB.x * d.y - rB.y * d.x;
                spinA = bodyA->m_invI * crossA;
                spinB = bodyB->m_invI * crossB;
                return bodyA->m_invMass + bodyB->m_invMass + bodyA->m_invI * (crossA * crossA) +
                       bodyB->m_invI * (crossB * crossB);
            };
            ccp.normalMass = 1.0 / along(n, ccp.rnA, ccp.rnB, ccp.spinNA, ccp.spinNB);
            ccp.tangentMass = 1.0 / along(t, ccp.rtA, ccp.rtB, ccp.spinTA, ccp.spinTB);
            double rnA2 = ccp.rnA * ccp.rnA, rnB2 = ccp.rnB * ccp.rnB;
            double kEqualized =
                bodyA->m_mass * bodyA->m_invMass + bodyB->m_mass * bodyB->m_invMass +
                bodyA->m_mass * bodyA->m_invI * rnA2 + bodyB->m_mass * bodyB->m_invI * rnB2;
            ccp.equalizedMass = 1.0 / kEqualized;
            ccp.velocityBias = 0;
            if (cc.restitution != 0) {  // without restitution the bias stays 0
                double tX = vB.x + (-wB * rB.y) - vA.x - (-wA * rA.y);
                double tY = vB.y + (wB * rB.x) - vA.y - (wA * rA.x);
                double vRel = n.x * tX + n.y * tY;
                if (vRel < -P2Settings::p2_velocityThreshold)
                    ccp.velocityBias += -cc.restitution * vRel;
            }
        }

        if (cc.pointCount == 2) {
            const P2ContactConstraintPoint& ccp1 = cc.points[0];
            const P2ContactConstraintPoint& ccp2 = cc.points[1];
            double invMassA = bodyA->m_invMass, invIA = bodyA->m_invI;
            double invMassB = bodyB->m_invMass, invIB = bodyB->m_invI;
            double rn1A = ccp1.rnA, rn1B = ccp1.rnB;
            double rn2A = ccp2.rnA, rn2B = ccp2.rnB;
            double k11 = invMassA + invMassB + invIA * rn1A * rn1A + invIB * rn1B * rn1B;
            double k22 = invMassA + invMassB + invIA * rn2A * rn2A + invIB * rn2B * rn2B;
            double k12 = invMassA + invMassB + invIA * rn1A * rn2A + invIB * rn1B * rn2B;
            const double k_maxConditionNumber = 100.0;
            if (k11 * k11 < k_maxConditionNumber * (k11 * k22 - k12 * k12)) {
                cc.K.col1.set(k11, k12);
                cc.K.col2.set(k12, k22);
                cc.K.getInverse(cc.normalMass);
            } else {
                cc.pointCount = 1;
            }
        }
    }
}

void P2ContactSolver::loadVelocities(P2Body* const* bodies, int bodyCount) {
    if (m_constraintCount == 0) return;  // no constraint reads the copies
    growTo(m_velocities, bodyCount);
    for (int i = 0; i < bodyCount; ++i) {
        m_velocities[i].v = bodies[i]->m_linearVelocity;
        m_velocities[i].w = bodies[i]->m_angularVelocity;
    }
}

void P2ContactSolver::storeVelocities(P2Body* const* bodies, int bodyCount) const {
    if (m_constraintCount == 0) return;  // no constraint reads the copies
    for (int i = 0; i < bodyCount; ++i) {
        bodies[i]->m_linearVelocity = m_velocities[i].v;
        bodies[i]->m_angularVelocity = m_velocities[i].w;
    }
}

void P2ContactSolver::loadPositions(P2Body* const* bodies, int bodyCount) {
    if (m_constraintCount == 0) return;  // no constraint reads the copies
    growTo(m_positions, bodyCount);
    for (int i = 0; i < bodyCount; ++i) {
        const P2Body& b = *bodies[i];
        Position& p = m_positions[i];
        p.frame.R = b.m_xf.R;
        p.frame.position = b.m_sweep.c;
        p.a = b.m_sweep.a;
        p.xfAngle = b.m_xfAngle;
        p.turned = false;
    }
}

void P2ContactSolver::storePositions(P2Body* const* bodies, int bodyCount) const {
    if (m_constraintCount == 0) return;  // no constraint reads the copies
    for (int i = 0; i < bodyCount; ++i) {
        P2Body& b = *bodies[i];
        const Position& p = m_positions[i];
        b.m_sweep.c = p.frame.position;
        b.m_sweep.a = p.a;
        // A rotation that was only turned is computed afresh from the angle (the body's own is
        // still the one of the angle it had before the passes).
        if (!p.turned) {
            b.m_xf.R = p.frame.R;
            b.m_xfAngle = p.xfAngle;
        }
        b.synchronizeTransform();
    }
}

void P2ContactSolver::initVelocityConstraints(const P2TimeStep& step) {
    for (int i = 0; i < m_constraintCount; ++i) {
        P2ContactConstraint& c = m_constraints[i];
        Velocity& velA = m_velocities[c.indexA];
        Velocity& velB = m_velocities[c.indexB];
        double invMassA = c.invMassA, invIA = c.invIA;
        double invMassB = c.invMassB, invIB = c.invIB;
        const P2Vec2 n = c.normal;
        const P2Vec2 t(n.y, -n.x);
        if (step.warmStarting) {
            for (int j = 0; j < c.pointCount; ++j) {
                P2ContactConstraintPoint& ccp = c.points[j];
                ccp.normalImpulse *= step.dtRatio;
                ccp.tangentImpulse *= step.dtRatio;
                double PX = ccp.normalImpulse * n.x + ccp.tangentImpulse * t.x;
                double PY = ccp.normalImpulse * n.y + ccp.tangentImpulse * t.y;
                // r x P, with P = normalImpulse n + tangentImpulse t.
                velA.w -= invIA * (ccp.normalImpulse * ccp.rnA + ccp.tangentImpulse * ccp.rtA);
                velA.v.x -= invMassA * PX;
                velA.v.y -= invMassA * PY;
                velB.w += invIB * (ccp.normalImpulse * ccp.rnB + ccp.tangentImpulse * ccp.rtB);
                velB.v.x += invMassB * PX;
                velB.v.y += invMassB * PY;
            }
        } else {
            for (int j = 0; j < c.pointCount; ++j) {
                c.points[j].normalImpulse = 0;
                c.points[j].tangentImpulse = 0;
            }
        }
    }
}

void P2ContactSolver::solveVelocityConstraints() {
    // The relative velocity along a direction d at a point is (vB - vA).d + wB (rB x d) -
    // wA (rA x d), and an impulse lambda along d changes the spins by invI lambda (r x d): with
    // the cross products taken once in initialize, each impulse waits on fewer operations.
    for (int i = 0; i < m_constraintCount; ++i) {
        P2ContactConstraint& c = m_constraints[i];
        Velocity& velA = m_velocities[c.indexA];
        Velocity& velB = m_velocities[c.indexB];
        double wA = velA.w;
        double wB = velB.w;
        P2Vec2& vA = velA.v;
        P2Vec2& vB = velB.v;
        const P2Vec2 moveA = c.moveA, moveB = c.moveB;
        double normalX = c.normal.x, normalY = c.normal.y;
        double tangentX = normalY, tangentY = -normalX;
        double friction = c.friction;

        for (int j = 0; j < c.pointCount; ++j) {
            P2ContactConstraintPoint& ccp = c.points[j];
            double vt =
                (vB.x - vA.x) * tangentX + (vB.y - vA.y) * tangentY + (wB * ccp.rtB - wA * ccp.rtA);
            double lambda = ccp.tangentMass * -vt;
            double maxFriction = friction * ccp.normalImpulse;
            double newImpulse =
                P2Math::clamp(ccp.tangentImpulse + lambda, -maxFriction, maxFriction);
            lambda = newImpulse - ccp.tangentImpulse;
            // The tangent is the normal turned a quarter: (n.y, -n.x).
            vA.x -= moveA.y * lambda;
            vA.y += moveA.x * lambda;
            wA -= ccp.spinTA * lambda;
            vB.x += moveB.y * lambda;
            vB.y -= moveB.x * lambda;
            wB += ccp.spinTB * lambda;
            ccp.tangentImpulse = newImpulse;
        }

        if (c.pointCount == 1) {
            P2ContactConstraintPoint& ccp = c.points[0];
            double vn =
                (vB.x - vA.x) * normalX + (vB.y - vA.y) * normalY + (wB * ccp.rnB - wA * ccp.rnA);
            double lambda = -ccp.normalMass * (vn - ccp.velocityBias);
            double newImpulse = ccp.normalImpulse + lambda;
            newImpulse = newImpulse > 0 ? newImpulse : 0;
            lambda = newImpulse - ccp.normalImpulse;
            vA.x -= moveA.x * lambda;
            vA.y -= moveA.y * lambda;
            wA -= ccp.spinNA * lambda;
            vB.x += moveB.x * lambda;
            vB.y += moveB.y * lambda;
            wB += ccp.spinNB * lambda;
            ccp.normalImpulse = newImpulse;
        } else if (c.pointCount == 2) {
            P2ContactConstraintPoint& cp1 = c.points[0];
            P2ContactConstraintPoint& cp2 = c.points[1];
            double aX = cp1.normalImpulse, aY = cp2.normalImpulse;
            double dvn = (vB.x - vA.x) * normalX + (vB.y - vA.y) * normalY;
            double vn1 = dvn + (wB * cp1.rnB - wA * cp1.rnA);
            double vn2 = dvn + (wB * cp2.rnB - wA * cp2.rnA);
            // The bias and the accumulated impulses' share do not depend on the velocities:
            // they are summed aside, so that b waits on one subtraction after vn.
            double bX = vn1 - (cp1.velocityBias + (c.K.col1.x * aX + c.K.col2.x * aY));
            double bY = vn2 - (cp2.velocityBias + (c.K.col1.y * aX + c.K.col2.y * aY));

            double xX, xY;
            bool solved = false;
            // Case 1: both points active.
            xX = -(c.normalMass.col1.x * bX + c.normalMass.col2.x * bY);
            xY = -(c.normalMass.col1.y * bX + c.normalMass.col2.y * bY);
            if (xX >= 0 && xY >= 0) solved = true;
            // Case 2: only point 1.
            if (!solved) {
                xX = -cp1.normalMass * bX;
                xY = 0;
                double vn2b = c.K.col1.y * xX + bY;
                if (xX >= 0 && vn2b >= 0) solved = true;
            }
            // Case 3: only point 2.
            if (!solved) {
                xX = 0;
                xY = -cp2.normalMass * bY;
                double vn1b = c.K.col2.x * xY + bX;
                if (xY >= 0 && vn1b >= 0) solved = true;
            }
            // Case 4: neither.
            if (!solved) {
                xX = 0;
                xY = 0;
                if (bX >= 0 && bY >= 0) solved = true;
            }
            if (solved) {
                double dX = xX - aX, dY = xY - aY;
                double d = dX + dY;
                vA.x -= moveA.x * d;
                vA.y -= moveA.y * d;
                wA -= cp1.spinNA * dX + cp2.spinNA * dY;
                vB.x += moveB.x * d;
                vB.y += moveB.y * d;
                wB += cp1.spinNB * dX + cp2.spinNB * dY;
                cp1.normalImpulse = xX;
                cp2.normalImpulse = xY;
            }
        }
        velA.w = wA;
        velB.w = wB;
    }
}

void P2ContactSolver::finalizeVelocityConstraints() {
    for (int i = 0; i < m_constraintCount; ++i) {
        P2ContactConstraint& c = m_constraints[i];
        for (int j = 0; j < c.pointCount; ++j) {
            c.manifold->m_points[j].m_normalImpulse = c.points[j].normalImpulse;
            c.manifold->m_points[j].m_tangentImpulse = c.points[j].tangentImpulse;
        }
    }
}

bool P2ContactSolver::solvePositionConstraints(double baumgarte) {
    double minSeparation = 0;
    // The manifold is a local: the compiler keeps its normal and points in registers rather than
    // reloading them after every position written.
    P2PositionSolverManifold psm;
    for (int i = 0; i < m_constraintCount; ++i) {
        P2ContactConstraint& c = m_constraints[i];
        Position& posA = m_positions[c.indexA];
        Position& posB = m_positions[c.indexB];
        double invMassA = c.eqMassA, invIA = c.eqIA;
        double invMassB = c.eqMassB, invIB = c.eqIB;
        psm.initialize(c, posA.frame, posB.frame);
        const P2Vec2 normal = psm.m_normal;
        bool moved = false;
        for (int j = 0; j < c.pointCount; ++j) {
            P2ContactConstraintPoint& ccp = c.points[j];
            const P2Vec2& point = psm.m_points[j];
            double separation = psm.m_separations[j];
            minSeparation = minSeparation < separation ? minSeparation : separation;
            double C = P2Math::clamp(baumgarte * (separation + P2Settings::p2_linearSlop),
                                     -P2Settings::p2_maxLinearCorrection, 0.0);
            // A point within the allowed overlap takes no correction: the bodies stay put.
            if (!(C < 0)) continue;
            moved = true;
            P2Vec2& cA = posA.frame.position;
            P2Vec2& cB = posB.frame.position;
            double rAX = point.x - cA.x, rAY = point.y - cA.y;
            double rBX = point.x - cB.x, rBY = point.y - cB.y;
            double impulse = -ccp.equalizedMass * C;
            double PX = impulse * normal.x, PY = impulse * normal.y;
            cA.x -= invMassA * PX;
            cA.y -= invMassA * PY;
            posA.a -= invIA * (rAX * PY - rAY * PX);
            cB.x += invMassB * PX;
            cB.y += invMassB * PY;
            posB.a += invIB * (rBX * PY - rBY * PX);
        }
        // Nothing in the point loop reads the rotations (the points and the normal were taken
        // before it), so each body's rotation is brought up to date once per contact, not per
        // point, and not at all when no point moved the bodies.
        if (moved) {
            turnFrame(posA);
            turnFrame(posB);
        }
    }
    return minSeparation > -1.5 * P2Settings::p2_linearSlop;
}

}  // namespace physics2d::dynamics::contacts
