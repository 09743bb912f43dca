/*
 * A rigid body of the 2D world: it is built from a definition, owns a singly linked list of
 * fixtures, and derives its mass, centre and inertia from them. Its pose is kept twice: m_xf for
 * the transform, and m_sweep for the centre and angle at both ends of a step (c0/a0 and c/a).
 * Operations that change fixtures or the pose are refused while the world is locked. After
 * fixtures change, resetMassData recomputes the mass, and after the pose changes the fixtures are
 * synchronized so their broad-phase proxies follow.
 */
#include "physics2d/dynamics/P2Body.h"

#include <cmath>

#include "physics2d/common/P2Settings.h"
#include "physics2d/common/math/P2Math.h"
#include "physics2d/dynamics/P2Fixture.h"
#include "physics2d/dynamics/P2World.h"
#include "physics2d/dynamics/contacts/P2Contact.h"
#include "physics2d/dynamics/contacts/P2ContactEdge.h"
#include "physics2d/dynamics/joints/P2Joint.h"
#include "physics2d/dynamics/joints/P2JointEdge.h"

namespace physics2d::dynamics {

using collision::shapes::P2EdgeShape;
using collision::shapes::P2MassData;
using common::P2Settings;
using common::math::P2Math;
using common::math::P2Transform;
using common::math::P2Vec2;

// Both ends of the sweep start at the definition's pose, so the first synchronizeFixtures covers
// no motion.
P2Body::P2Body(const P2BodyDef& bd, P2World* world) {
    // Room for as many contacts as a box in a crowded heap has, taken now rather than in a step.
    m_contactEdges.reserve(16);
    // Each of six definition booleans sets one bit; alwaysActive and paused are never set from a
    // definition.
    m_flags = 0;
    if (bd.bullet) m_flags |= e_bulletFlag;
    if (bd.fixedRotation) m_flags |= e_fixedRotationFlag;
    if (bd.allowSleep) m_flags |= e_allowSleepFlag;
    if (bd.awake) m_flags |= e_awakeFlag;
    if (bd.active) m_flags |= e_activeFlag;
    if (bd.ignoreGravity) m_flags |= e_ignoreGravityFlag;
    m_world = world;
    m_xf.position = bd.position;
    m_xf.R.set(bd.angle);
    m_xfAngle = bd.angle;
    // With a zero local centre the sweep centre equals the position until resetMassData or
    // setMassData moves it.
    m_sweep.localCenter.setZero();
    m_sweep.t0 = 1.0;
    m_sweep.a0 = m_sweep.a = bd.angle;
    m_sweep.c = m_xf.multiply(m_sweep.localCenter);
    m_sweep.c0 = m_sweep.c;
    m_linearVelocity = bd.linearVelocity;
    m_angularVelocity = bd.angularVelocity;
    m_linearDamping = bd.linearDamping;
    m_angularDamping = bd.angularDamping;
    m_type = bd.type;
    // A dynamic body starts at unit mass, so its inverse mass is usable before any fixture with
    // density arrives.
    if (m_type == p2_dynamicBody) {
        m_mass = 1;
        m_invMass = 1;
    }
    m_inertiaScale = bd.inertiaScale;
    m_userData = bd.userData;
    groupID = bd.groupID;
}

// The next link is read before delete, because the fixture's memory is gone afterwards.
P2Body::~P2Body() {
    P2Fixture* f = m_fixtureList;
    while (f) {
        P2Fixture* next = f->m_next;
        delete f;
        f = next;
    }
}

// A body without a world is never treated as locked.
bool P2Body::worldLocked() const {
    return m_world && m_world->isLocked();
}

// Links two edge shapes at s2's first vertex. Example: angle1 = 0 and s2 pointing along (0,1) give
// angle2 = π/2 and coreOffset = tan(π/4) = 1, so the core vertex is that vertex plus
// p2_toiSlop·(dir2 − n2). Returning angle2 lets a caller chain the next edge by passing it back as
// angle1.
double P2Body::connectEdges(P2EdgeShape& s1, P2EdgeShape& s2, double angle1) {
    double angle2 = std::atan2(s2.getDirectionVector().y, s2.getDirectionVector().x);
    double coreOffset = std::tan((angle2 - angle1) * 0.5);
    const P2Vec2& dir2 = s2.getDirectionVector();
    const P2Vec2& n2 = s2.getNormalVector();
    P2Vec2 core(s2.getVertex1().x + P2Settings::p2_toiSlop * (coreOffset * dir2.x - n2.x),
                s2.getVertex1().y + P2Settings::p2_toiSlop * (coreOffset * dir2.y - n2.y));
    // The corner direction is the normalized sum of the two directions, which bisects them.
    P2Vec2 cornerDir(s1.getDirectionVector().x + dir2.x, s1.getDirectionVector().y + dir2.y);
    cornerDir.normalize();
    bool convex = P2Math::dot(s1.getDirectionVector(), n2) > 0.0;
    s1.setNextEdge(&s2, core, cornerDir, convex);
    s2.setPrevEdge(&s1, core, cornerDir, convex);
    return angle2;
}

// Returns null while the world steps or when the definition has no shape; otherwise the new
// fixture joins this body.
P2Fixture* P2Body::createFixture(const P2FixtureDef& def) {
    if (worldLocked() || !def.shape) return nullptr;
    auto* fixture = new P2Fixture();
    fixture->create(this, m_xf, def);
    // An inactive body gets no proxy now; setActive(true) creates it later.
    if (hasFlag(e_activeFlag)) {
        fixture->createProxy(*m_world->m_contactManager.m_broadPhase, m_xf);
        // Contact storage is sized from the broad phase's proxy count, which now includes this
        // fixture.
        m_world->m_contactManager.reserveFor(
            m_world->m_contactManager.m_broadPhase->getProxyCount());
    }
    // New fixtures go to the head, so the list runs from newest to oldest.
    fixture->m_next = m_fixtureList;
    m_fixtureList = fixture;
    ++m_fixtureCount;
    fixture->m_body = this;
    // A zero-density fixture adds no mass, and resetMassData skips such fixtures anyway.
    if (fixture->m_density > 0) resetMassData();
    m_world->m_flags |= P2World::e_newFixture;
    return fixture;
}

// The definition holds only the shape's address and the density, with every other field at its
// default.
P2Fixture* P2Body::createFixture2(const collision::shapes::P2Shape& shape, double density) {
    P2FixtureDef def;
    def.shape = &shape;
    def.density = density;
    return createFixture(def);
}

// Unlinks through a pointer to the link, so removing the head needs no special case. A fixture not
// in this list is left untouched.
void P2Body::DestroyFixture(P2Fixture* fixture) {
    if (worldLocked() || !fixture) return;
    P2Fixture** node = &m_fixtureList;
    bool found = false;
    while (*node) {
        if (*node == fixture) {
            *node = fixture->m_next;
            found = true;
            break;
        }
        node = &(*node)->m_next;
    }
    if (!found) return;  // not this body's fixture: nothing to destroy
    contacts::P2ContactEdge* edge = m_contactList;
    while (edge) {
        contacts::P2Contact* c = edge->contact;
        // The next edge is read first, because destroying the contact can remove this edge.
        edge = edge->next;
        if (fixture == c->getFixtureA() || fixture == c->getFixtureB())
            m_world->m_contactManager.destroy(c);
    }
    if (hasFlag(e_activeFlag)) fixture->destroyProxy(*m_world->m_contactManager.m_broadPhase);
    fixture->destroy();
    fixture->m_body = nullptr;
    fixture->m_next = nullptr;
    --m_fixtureCount;
    delete fixture;
    resetMassData();
}

// Both ends of the sweep are set to the new pose, so the proxies are synchronized with no swept
// motion. findNewContacts then pairs new overlaps at once instead of at the next step.
void P2Body::setPositionAndAngle(const P2Vec2& position, double angle) {
    if (worldLocked()) return;
    m_xf.R.set(angle);
    m_xfAngle = angle;
    m_xf.position = position;
    m_sweep.c = m_xf.multiply(m_sweep.localCenter);
    m_sweep.c0 = m_sweep.c;
    m_sweep.a0 = m_sweep.a = angle;
    collision::IBroadPhase& broadPhase = *m_world->m_contactManager.m_broadPhase;
    for (P2Fixture* f = m_fixtureList; f; f = f->m_next) f->synchronize(broadPhase, m_xf, m_xf);
    m_world->m_contactManager.findNewContacts();
}

// Only the position and the sweep centre move; the rotation and the proxies stay as they were
// until the next synchronizeFixtures.
void P2Body::setPositionFast(const P2Vec2& position) {
    if (worldLocked()) return;
    m_xf.position = position;
    m_sweep.c = m_xf.multiply(m_sweep.localCenter);
    m_sweep.c0 = m_sweep.c;
}

// Static bodies keep zero velocity.
void P2Body::setLinearVelocity(const P2Vec2& v) {
    if (m_type == p2_staticBody) return;
    m_linearVelocity = v;
}

void P2Body::setAngularVelocity(double omega) {
    if (m_type == p2_staticBody) return;
    m_angularVelocity = omega;
}

// Fields not copied here (active, ignoreGravity, inertiaScale, groupID and the others) keep
// P2BodyDef's defaults in the result.
P2BodyDef P2Body::getDefinition() const {
    P2BodyDef bd;
    bd.type = m_type;
    bd.allowSleep = hasFlag(e_allowSleepFlag);
    bd.angle = getAngle();
    bd.angularDamping = m_angularDamping;
    bd.angularVelocity = m_angularVelocity;
    bd.fixedRotation = hasFlag(e_fixedRotationFlag);
    bd.bullet = hasFlag(e_bulletFlag);
    bd.awake = hasFlag(e_awakeFlag);
    bd.linearDamping = m_linearDamping;
    bd.linearVelocity = m_linearVelocity;
    bd.position = getPosition();
    bd.userData = m_userData;
    return bd;
}

// Torque is the 2D cross product of (point − centre) and force. Example: with the centre at (0,0),
// point (1,0) and force (0,2), the torque grows by 1·2 − 0·0 = 2.
void P2Body::applyForce(const P2Vec2& force, const P2Vec2& point) {
    if (m_type != p2_dynamicBody) return;
    if (!isAwake()) setAwake(true);
    m_force.add(force);
    m_torque += (point.x - m_sweep.c.x) * force.y - (point.y - m_sweep.c.y) * force.x;
}

void P2Body::applyTorque(double torque) {
    if (m_type != p2_dynamicBody) return;
    if (!isAwake()) setAwake(true);
    m_torque += torque;
}

// An impulse changes the velocities at once instead of being accumulated. Example: invMass 0.5 and
// impulse (4,0) add 2 to vx.
void P2Body::applyImpulse(const P2Vec2& impulse, const P2Vec2& point) {
    if (m_type != p2_dynamicBody) return;
    if (!isAwake()) setAwake(true);
    m_linearVelocity.x += m_invMass * impulse.x;
    m_linearVelocity.y += m_invMass * impulse.y;
    m_angularVelocity +=
        m_invI * ((point.x - m_sweep.c.x) * impulse.y - (point.y - m_sweep.c.y) * impulse.x);
}

// Fixtures that the callback accepts move to a new body made from this body's definition; null
// comes back if the world makes no body. Each body then keeps the old rigid motion at its own
// centre: v + ω × (newCentre − oldCentre). Example: ω = 1 with the centre moving from (0,0) to
// (2,0) leaves vx unchanged and adds 2 to vy.
P2Body* P2Body::split(const std::function<bool(P2Fixture*)>& callback) {
    P2Vec2 linearVelocity = m_linearVelocity;
    double angularVelocity = m_angularVelocity;
    // Both pieces keep the rigid motion about the centre before the split.
    const P2Vec2 center = m_sweep.c;
    P2Body* body2 = m_world->createBody(getDefinition());
    if (!body2) return nullptr;
    P2Fixture* prev = nullptr;
    // prev trails the last fixture kept, so a moved fixture is unlinked from it or from the head.
    for (P2Fixture* f = m_fixtureList; f;) {
        P2Fixture* next = f->m_next;
        if (callback(f)) {
            if (prev)
                prev->m_next = next;
            else
                m_fixtureList = next;
            --m_fixtureCount;
            f->m_next = body2->m_fixtureList;
            body2->m_fixtureList = f;
            ++body2->m_fixtureCount;
            f->m_body = body2;
        } else {
            prev = f;
        }
        f = next;
    }
    // Masses are reset before the centres are read, because resetMassData moves each centre.
    resetMassData();
    body2->resetMassData();
    P2Vec2 center1 = getWorldCenter();
    P2Vec2 center2 = body2->getWorldCenter();
    m_linearVelocity.set(linearVelocity.x - angularVelocity * (center1.y - center.y),
                         linearVelocity.y + angularVelocity * (center1.x - center.x));
    body2->m_linearVelocity.set(linearVelocity.x - angularVelocity * (center2.y - center.y),
                                linearVelocity.y + angularVelocity * (center2.x - center.x));
    m_angularVelocity = angularVelocity;
    body2->m_angularVelocity = angularVelocity;
    // Both bodies' proxies are moved to their new fixture sets.
    synchronizeFixtures();
    body2->synchronizeFixtures();
    return body2;
}

// Every fixture of other is prepended to this body, so their order reverses; other ends with an
// empty list and a count of zero.
void P2Body::merge(P2Body* other) {
    if (!other || other == this) return;
    for (P2Fixture* f = other->m_fixtureList; f;) {
        P2Fixture* next = f->m_next;
        --other->m_fixtureCount;
        f->m_next = m_fixtureList;
        m_fixtureList = f;
        ++m_fixtureCount;
        f->m_body = this;
        f = next;
    }
    other->m_fixtureList = nullptr;
    resetMassData();
    synchronizeFixtures();
}

// The centre is given in the body's own frame.
void P2Body::getMassData(P2MassData& data) const {
    data.mass = m_mass;
    data.I = m_I;
    data.center = m_sweep.localCenter;
}

// Moves the centre of mass and changes the linear velocity so that the body's rigid motion is
// unchanged. Example: with ω = 2, moving the centre by +1 in x adds 2 to vy.
void P2Body::moveCentre(const P2Vec2& localCenter) {
    P2Vec2 oldCenter = m_sweep.c;
    m_sweep.localCenter = localCenter;
    m_sweep.c0 = m_sweep.c = m_xf.multiply(m_sweep.localCenter);
    m_linearVelocity.x -= m_angularVelocity * (m_sweep.c.y - oldCenter.y);
    m_linearVelocity.y += m_angularVelocity * (m_sweep.c.x - oldCenter.x);
}

// Only dynamic bodies take a record; a mass of zero or less becomes 1. The record's inertia is
// taken about the body origin and moved to the centre by the parallel-axis rule. Example: mass 2,
// I 10 and centre (1,1) give 10 − 2·2 = 6, so invI = 1/6.
void P2Body::setMassData(const P2MassData& massData) {
    P2Settings::p2Assert(!worldLocked());
    if (m_type != p2_dynamicBody) return;
    m_invMass = 0;
    m_I = 0;
    m_invI = 0;
    m_mass = massData.mass;
    if (m_mass <= 0) m_mass = 1;
    m_invMass = 1.0 / m_mass;
    if (massData.I > 0 && !hasFlag(e_fixedRotationFlag)) {
        m_I = massData.I - m_mass * (massData.center.x * massData.center.x +
                                     massData.center.y * massData.center.y);
        // A record whose inertia does not exceed m|c|^2 would give a negative or infinite inverse
        // inertia: such a body does not rotate instead.
        m_invI = m_I > 0 ? 1.0 / m_I : 0;
        if (m_I <= 0) m_I = 0;
    }
    moveCentre(massData.center);
}

// Static and kinematic bodies end with zero mass and inverse mass, and their sweep centre is left
// as it was. For a dynamic body the centre is the mass-weighted mean of its fixtures: two unit
// masses at (0,0) and (2,0) give mass 2 at (1,0).
void P2Body::resetMassData() {
    m_mass = 0;
    m_invMass = 0;
    m_I = 0;
    m_invI = 0;
    m_sweep.localCenter.setZero();
    if (m_type == p2_staticBody || m_type == p2_kinematicBody) return;
    P2Vec2 center;
    for (P2Fixture* f = m_fixtureList; f; f = f->m_next) {
        if (f->m_density == 0) continue;
        P2MassData md = f->getMassData();
        m_mass += md.mass;
        center.x += md.center.x * md.mass;
        center.y += md.center.y * md.mass;
        m_I += md.I;
    }
    // With no massive fixtures the body gets unit mass at its origin.
    if (m_mass > 0) {
        m_invMass = 1.0 / m_mass;
        center.multiply(m_invMass);
    } else {
        m_mass = 1;
        m_invMass = 1;
    }
    // Inertia is moved to the centre, then scaled. A fixed-rotation body keeps zero inertia and
    // inverse inertia, so impulses never turn it.
    if (m_I > 0 && !hasFlag(e_fixedRotationFlag)) {
        m_I -= m_mass * (center.x * center.x + center.y * center.y);
        m_I *= m_inertiaScale;
        P2Settings::p2Assert(m_I > 0);
        m_invI = 1.0 / m_I;
    } else {
        m_I = 0;
        m_invI = 0;
    }
    moveCentre(center);
}

// Multiplying by the transposed rotation undoes the body's rotation.
P2Vec2 P2Body::getLocalVector(const P2Vec2& worldVector) const {
    return P2Math::mulTMV(m_xf.R, worldVector);
}

// The velocity of a world point is v + ω × (p − centre).
P2Vec2 P2Body::getLinearVelocityFromWorldPoint(const P2Vec2& p) const {
    return P2Vec2(m_linearVelocity.x - m_angularVelocity * (p.y - m_sweep.c.y),
                  m_linearVelocity.y + m_angularVelocity * (p.x - m_sweep.c.x));
}

// Setting the current type does nothing. Contacts are flagged for filtering because shouldCollide
// depends on the types.
void P2Body::setType(int type) {
    if (m_type == type) return;
    m_type = type;
    resetMassData();
    if (m_type == p2_staticBody) {
        m_linearVelocity.setZero();
        m_angularVelocity = 0;
    }
    setAwake(true);
    m_force.setZero();
    m_torque = 0;
    for (auto* ce = m_contactList; ce; ce = ce->next) ce->contact->flagForFiltering();
}

// Forbidding sleep also wakes the body.
void P2Body::setSleepingAllowed(bool flag) {
    if (flag) {
        m_flags |= e_allowSleepFlag;
    } else {
        m_flags &= ~e_allowSleepFlag;
        setAwake(true);
    }
}

// Putting a body to sleep clears its velocities and accumulated forces; either way the sleep timer
// restarts.
void P2Body::setAwake(bool flag) {
    if (flag) {
        m_flags |= e_awakeFlag;
        m_sleepTime = 0;
    } else {
        m_flags &= ~e_awakeFlag;
        m_sleepTime = 0;
        m_linearVelocity.setZero();
        m_angularVelocity = 0;
        m_force.setZero();
        m_torque = 0;
    }
}

// The mass is reset so the inertia is recomputed or zeroed.
void P2Body::setFixedRotation(bool fixed) {
    setFlag(e_fixedRotationFlag, fixed);
    resetMassData();
}

// Activation creates the proxies at the current transform. Deactivation destroys every proxy and
// every contact of the body, then clears the contact list head.
void P2Body::setActive(bool flag) {
    if (flag == isActive()) return;
    collision::IBroadPhase& broadPhase = *m_world->m_contactManager.m_broadPhase;
    if (flag) {
        m_flags |= e_activeFlag;
        for (P2Fixture* f = m_fixtureList; f; f = f->m_next) f->createProxy(broadPhase, m_xf);
    } else {
        m_flags &= ~e_activeFlag;
        for (P2Fixture* f = m_fixtureList; f; f = f->m_next) f->destroyProxy(broadPhase);
        contacts::P2ContactEdge* ce = m_contactList;
        while (ce) {
            contacts::P2ContactEdge* ce0 = ce;
            ce = ce->next;
            m_world->m_contactManager.destroy(ce0->contact);
        }
        m_contactList = nullptr;
    }
}

// Each fixture's value is overwritten directly.
void P2Body::setFriction(double f) {
    for (P2Fixture* fx = m_fixtureList; fx; fx = fx->m_next) fx->m_friction = f;
}

void P2Body::setBounciness(double b) {
    for (P2Fixture* fx = m_fixtureList; fx; fx = fx->m_next) fx->m_restitution = b;
}

// The start transform is rebuilt from c0 and a0. The rotation is reused from m_xf.R or m_startR
// when its angle matches, which saves recomputing the trigonometry. The position is c0 −
// R·localCenter, and each proxy is then made to cover the motion from xf1 to m_xf.
void P2Body::synchronizeFixtures() {
    P2Transform xf1;
    if (m_sweep.a0 == m_xfAngle)
        xf1.R = m_xf.R;
    else if (m_sweep.a0 == m_startAngle)
        xf1.R = m_startR;
    else
        xf1.R.set(m_sweep.a0);
    xf1.position.set(m_sweep.c0.x - (xf1.R.col1.x * m_sweep.localCenter.x +
                                     xf1.R.col2.x * m_sweep.localCenter.y),
                     m_sweep.c0.y - (xf1.R.col1.y * m_sweep.localCenter.x +
                                     xf1.R.col2.y * m_sweep.localCenter.y));
    collision::IBroadPhase& broadPhase = *m_world->m_contactManager.m_broadPhase;
    for (P2Fixture* f = m_fixtureList; f; f = f->m_next) f->synchronize(broadPhase, xf1, m_xf);
}

// A linear search over the edges; an edge that is not found changes nothing.
void P2Body::markTouching(const contacts::P2ContactEdge* edge, bool touching) {
    for (ContactLink& link : m_contactEdges) {
        if (link.edge == edge) {
            link.touching = touching;
            return;
        }
    }
}

// Rebuilds m_xf and its angle cache from the current sweep centre and angle.
void P2Body::synchronizeTransform() {
    dynamics::synchronizeTransform(m_xf, m_xfAngle, m_sweep.c, m_sweep.a, m_sweep.localCenter);
}

// Two non-dynamic bodies never collide. A joint to other without m_collideConnected blocks it;
// only this body's joint list is walked.
bool P2Body::shouldCollide(const P2Body* other) const {
    if (m_type != p2_dynamicBody && other->m_type != p2_dynamicBody) return false;
    for (joints::P2JointEdge* jn = m_jointList; jn; jn = jn->next) {
        if (jn->other == other && !jn->joint->m_collideConnected) return false;
    }
    return true;
}

// After the sweep is advanced, its current values are taken from the start values, and the
// transform is rebuilt from them.
void P2Body::advance(double t) {
    m_sweep.advance(t);
    m_sweep.c = m_sweep.c0;
    m_sweep.a = m_sweep.a0;
    synchronizeTransform();
}

}  // namespace physics2d::dynamics
