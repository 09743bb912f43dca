/*
 * Builds a fixture from its definition and keeps its broad-phase proxy in step with body motion.
 * It also pushes sensor and filter changes onto the contacts the fixture takes part in. Point
 * tests, ray casts and mass data forward to the owned shape, using the body's current transform.
 */
#include "physics2d/dynamics/P2Fixture.h"

#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/contacts/P2Contact.h"
#include "physics2d/dynamics/contacts/P2ContactEdge.h"

namespace physics2d::dynamics {

using collision::P2AABB;
using common::math::P2Transform;
using common::math::P2Vec2;

// The transform argument is unused; the proxy is made later by createProxy. A definition with no
// shape leaves m_shape null, and every method that reaches the shape needs it set.
void P2Fixture::create(P2Body* body, const P2Transform&, const P2FixtureDef& def) {
    m_userData = def.userData;
    m_friction = def.friction;
    m_restitution = def.restitution;
    m_body = body;
    m_next = nullptr;
    m_filter = def.filter.copy();
    m_isSensor = def.isSensor;
    m_shape = def.shape ? def.shape->copy() : nullptr;
    m_density = def.density;
    groupID = def.groupID;
}

// The box is computed at xf and kept in m_aabb before the proxy is registered. The proxy carries
// this fixture as its user data, which the world's queries cast back.
void P2Fixture::createProxy(collision::IBroadPhase& broadPhase, const P2Transform& xf) {
    m_shape->computeAABB(m_aabb, xf);
    m_proxy = broadPhase.createProxy(m_aabb, this);
}

void P2Fixture::destroyProxy(collision::IBroadPhase& broadPhase) {
    // Calling this twice, or on a fixture that was never placed in the broad phase, does nothing,
    // because m_proxy is null then.
    if (!m_proxy) return;
    broadPhase.destroyProxy(m_proxy);
    m_proxy = nullptr;
}

void P2Fixture::synchronize(collision::IBroadPhase& broadPhase, const P2Transform& xf1,
                            const P2Transform& xf2) {
    if (!m_proxy) return;
    P2AABB aabb1, aabb2;
    m_shape->computeAABB(aabb1, xf1);
    m_shape->computeAABB(aabb2, xf2);
    // The box covers the whole sweep from xf1 to xf2, so pairs met along the way are found; the
    // displacement between the two positions is passed along too.
    m_aabb.combine(aabb1, aabb2);
    P2Vec2 displacement(xf2.position.x - xf1.position.x, xf2.position.y - xf1.position.y);
    broadPhase.moveProxy(m_proxy, m_aabb, displacement);
}

void P2Fixture::setSensor(bool sensor) {
    if (m_isSensor == sensor) return;
    m_isSensor = sensor;
    if (!m_body) return;
    // The body's contact list also holds contacts of its other fixtures, hence the check that this
    // fixture is one of the pair. A contact is a sensor when either of its fixtures is.
    for (auto* edge = m_body->getContactList(); edge; edge = edge->next) {
        contacts::P2Contact* c = edge->contact;
        if (c->getFixtureA() == this || c->getFixtureB() == this)
            c->setSensor(c->getFixtureA()->isSensor() || c->getFixtureB()->isSensor());
    }
}

void P2Fixture::setFilterData(const P2FilterData& filter) {
    m_filter = filter.copy();
    if (!m_body) return;
    for (auto* edge = m_body->getContactList(); edge; edge = edge->next) {
        contacts::P2Contact* c = edge->contact;
        // Contacts are only flagged here; their filter is judged again the next time they are
        // updated.
        if (c->getFixtureA() == this || c->getFixtureB() == this) c->flagForFiltering();
    }
}

bool P2Fixture::testPoint(const P2Vec2& p) const {
    return m_shape->testPoint(m_body->getTransform(), p);
}

bool P2Fixture::rayCast(collision::P2RayCastOutput& output,
                        const collision::P2RayCastInput& input) const {
    return m_shape->rayCast(output, input, m_body->getTransform());
}

collision::shapes::P2MassData P2Fixture::getMassData() const {
    collision::shapes::P2MassData md;
    m_shape->computeMass(md, m_density);
    return md;
}

}  // namespace physics2d::dynamics
