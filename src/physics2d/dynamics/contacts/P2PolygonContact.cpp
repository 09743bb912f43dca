/*
 * Polygon-polygon narrow phase: evaluate fills the contact's manifold from both polygon shapes and
 * each body's current transform.
 */
#include "physics2d/dynamics/contacts/P2PolygonContact.h"

#include "physics2d/collision/P2Collision.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2Fixture.h"

namespace physics2d::dynamics::contacts {

void P2PolygonContact::evaluate() {
    // The casts assume both fixtures hold polygon shapes; nothing here checks the shape type.
    collision::P2Collision::collidePolygons(
        *m_manifold, static_cast<const collision::shapes::P2PolygonShape&>(*m_fixtureA->getShape()),
        m_fixtureA->getBody()->getTransform(),
        static_cast<const collision::shapes::P2PolygonShape&>(*m_fixtureB->getShape()),
        m_fixtureB->getBody()->getTransform());
}

}  // namespace physics2d::dynamics::contacts
