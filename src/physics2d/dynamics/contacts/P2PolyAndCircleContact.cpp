/*
 * Builds the manifold between a polygon on fixture A and a circle on fixture B. It delegates the
 * geometry to P2Collision::collidePolygonAndCircle, using each body's current transform.
 */
#include "physics2d/dynamics/contacts/P2PolyAndCircleContact.h"

#include "physics2d/collision/P2Collision.h"
#include "physics2d/common/P2Settings.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2Fixture.h"

namespace physics2d::dynamics::contacts {

using collision::shapes::P2Shape;

// The asserts after the base reset require the polygon on A and the circle on B, which evaluate's
// casts depend on.
void P2PolyAndCircleContact::reset(P2Fixture* fixtureA, P2Fixture* fixtureB) {
    P2Contact::reset(fixtureA, fixtureB);
    common::P2Settings::p2Assert(m_fixtureA && m_fixtureA->getType() == P2Shape::e_polygonShape);
    common::P2Settings::p2Assert(m_fixtureB && m_fixtureB->getType() == P2Shape::e_circleShape);
}

// Writes into m_manifold, using the shapes cast as reset required.
void P2PolyAndCircleContact::evaluate() {
    collision::P2Collision::collidePolygonAndCircle(
        *m_manifold, static_cast<const collision::shapes::P2PolygonShape&>(*m_fixtureA->getShape()),
        m_fixtureA->getBody()->getTransform(),
        static_cast<const collision::shapes::P2CircleShape&>(*m_fixtureB->getShape()),
        m_fixtureB->getBody()->getTransform());
}

}  // namespace physics2d::dynamics::contacts
