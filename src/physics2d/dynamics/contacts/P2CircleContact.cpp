/*
 * Narrow phase for circle pairs: evaluate rewrites the contact's current manifold from both circle
 * shapes and their bodies' current transforms.
 */
#include "physics2d/dynamics/contacts/P2CircleContact.h"

#include "physics2d/collision/P2Collision.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2Fixture.h"

namespace physics2d::dynamics::contacts {

void P2CircleContact::evaluate() {
    // Both shapes are cast without a check; the factory registers this class only for circle with
    // circle.
    collision::P2Collision::collideCircles(
        *m_manifold, static_cast<const collision::shapes::P2CircleShape&>(*m_fixtureA->getShape()),
        m_fixtureA->getBody()->getTransform(),
        static_cast<const collision::shapes::P2CircleShape&>(*m_fixtureB->getShape()),
        m_fixtureB->getBody()->getTransform());
}

}  // namespace physics2d::dynamics::contacts
