/*
 * Drives one fixture pair's contact. reset binds it to two fixtures and sets its flags. update
 * swaps the two manifolds, reruns the narrow phase and carries impulses across. It also compares
 * the old touching flag with the new result to wake bodies, tell the listener and mirror the state
 * into both bodies through markTouching. reset must come first, since update dereferences both
 * fixtures.
 */
#include "physics2d/dynamics/contacts/P2Contact.h"

#include "physics2d/collision/P2TimeOfImpact.h"
#include "physics2d/collision/shapes/P2Shape.h"
#include "physics2d/common/P2Settings.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2ContactListener.h"
#include "physics2d/dynamics/P2Fixture.h"

namespace physics2d::dynamics::contacts {

using common::P2Settings;

void P2Contact::getWorldManifold(collision::P2WorldManifold& wm) const {
    P2Body* bodyA = m_fixtureA->getBody();
    P2Body* bodyB = m_fixtureB->getBody();
    wm.initialize(*m_manifold, bodyA->getTransform(), m_fixtureA->getShape()->m_radius,
                  bodyB->getTransform(), m_fixtureB->getShape()->m_radius);
}

// Clears every flag but enabled; with a null fixture the contact is left unbound and nothing else
// is reset.
void P2Contact::reset(P2Fixture* fixtureA, P2Fixture* fixtureB) {
    m_flags = e_enabledFlag;
    if (!fixtureA || !fixtureB) {
        m_fixtureA = nullptr;
        m_fixtureB = nullptr;
        return;
    }
    if (fixtureA->isSensor() || fixtureB->isSensor()) m_flags |= e_sensorFlag;
    P2Body* bodyA = fixtureA->getBody();
    P2Body* bodyB = fixtureB->getBody();
    // Continuous when either body is not dynamic or is a bullet, for example a dynamic body
    // resting on a static one.
    if (bodyA->getType() != P2Body::p2_dynamicBody || bodyA->isBullet() ||
        bodyB->getType() != P2Body::p2_dynamicBody || bodyB->isBullet())
        m_flags |= e_continuousFlag;
    m_fixtureA = fixtureA;
    m_fixtureB = fixtureB;
    // This empty manifold becomes the old one on the first update, so impulses from a pooled
    // contact's earlier pair are never matched.
    m_manifold->m_pointCount = 0;
    m_prev = nullptr;
    m_next = nullptr;
    // Cleared edges name no body, so markTouching does nothing until the contact is linked again.
    m_nodeA = P2ContactEdge();
    m_nodeB = P2ContactEdge();
}

void P2Contact::update(P2ContactListener* listener) {
    // The swap keeps last update's manifold as the old one for impulse matching and preSolve, and
    // lets evaluate overwrite the other without a copy.
    collision::P2Manifold* tmp = m_oldManifold;
    m_oldManifold = m_manifold;
    m_manifold = tmp;
    m_flags |= e_enabledFlag;
    bool touching = false;
    bool wasTouching = (m_flags & e_touchingFlag) == e_touchingFlag;
    P2Body* bodyA = m_fixtureA->m_body;
    P2Body* bodyB = m_fixtureB->m_body;
    // The fixtures' broad-phase (fat) boxes.
    bool aabbOverlap = m_fixtureA->m_proxy && m_fixtureB->m_proxy &&
                       m_fixtureA->m_proxy->aabb.testOverlap(m_fixtureB->m_proxy->aabb);

    // Sensors only test overlap: they keep no manifold points, never wake bodies and never get
    // preSolve.
    if (m_flags & e_sensorFlag) {
        if (aabbOverlap)
            touching = collision::shapes::P2Shape::testOverlap(
                *m_fixtureA->getShape(), bodyA->getTransform(), *m_fixtureB->getShape(),
                bodyB->getTransform());
        m_manifold->m_pointCount = 0;
    } else {
        if (bodyA->getType() != P2Body::p2_dynamicBody || bodyA->isBullet() ||
            bodyB->getType() != P2Body::p2_dynamicBody || bodyB->isBullet())
            m_flags |= e_continuousFlag;
        else
            m_flags &= ~e_continuousFlag;
        if (aabbOverlap) {
            evaluate();
            touching = m_manifold->m_pointCount > 0;
            // Warm start: each new point takes the impulses of the old point with the same id key,
            // else zero. Old keys 7 and 9 with normal impulses 3 and 5, and new keys 9 and 12,
            // give 5 and 0.
            for (int i = 0; i < m_manifold->m_pointCount; ++i) {
                collision::P2ManifoldPoint& mp2 = m_manifold->m_points[i];
                mp2.m_normalImpulse = 0;
                mp2.m_tangentImpulse = 0;
                std::uint32_t id2 = mp2.m_id.get_key();
                for (int j = 0; j < m_oldManifold->m_pointCount; ++j) {
                    const collision::P2ManifoldPoint& mp1 = m_oldManifold->m_points[j];
                    if (mp1.m_id.get_key() == id2) {
                        mp2.m_normalImpulse = mp1.m_normalImpulse;
                        mp2.m_tangentImpulse = mp1.m_tangentImpulse;
                        break;
                    }
                }
            }
        } else {
            // Without overlapping fat boxes, or without a proxy, the pair is not touching and its
            // points are dropped.
            m_manifold->m_pointCount = 0;
        }
        if (touching != wasTouching) {
            bodyA->setAwake(true);
            bodyB->setAwake(true);
        }
    }
    // This is checked before the flag is overwritten, so the bodies' copies change only on a
    // transition.
    if (touching != wasTouching) markTouching(touching);
    setFlag(e_touchingFlag, touching);
    if (listener) {
        if (!wasTouching && touching) listener->beginContact(this);
        if (wasTouching && !touching) listener->endContact(this);
        // (The shared default listener's preSolve does nothing.)
        if ((m_flags & e_sensorFlag) == 0 && listener != &P2ContactListener::p2_defaultListener)
            listener->preSolve(this, m_oldManifold);
    }
}

void P2Contact::markTouching(bool touching) {
    // Each edge sits in the array of the body the other edge names (the body its fixture had when
    // the contact was made); a contact not linked to bodies has no copies.
    if (!m_nodeA.other || !m_nodeB.other) return;
    m_nodeB.other->markTouching(&m_nodeA, touching);
    m_nodeA.other->markTouching(&m_nodeB, touching);
}

double P2Contact::computeTOI(const common::math::P2Sweep& sweepA,
                             const common::math::P2Sweep& sweepB) {
    // Both whole shapes become the distance proxies, and the time of impact is sought to within
    // the linear slop.
    collision::P2TOIInput input;
    input.proxyA.set(*m_fixtureA->getShape());
    input.proxyB.set(*m_fixtureB->getShape());
    input.sweepA = sweepA;
    input.sweepB = sweepB;
    input.tolerance = P2Settings::p2_linearSlop;
    return collision::P2TimeOfImpact::timeOfImpact(input);
}

}  // namespace physics2d::dynamics::contacts
