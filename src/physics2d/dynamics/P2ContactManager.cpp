#include "physics2d/dynamics/P2ContactManager.h"

#include <algorithm>

#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2Fixture.h"
#include "physics2d/dynamics/P2World.h"
#include "physics2d/dynamics/contacts/P2Contact.h"

namespace physics2d::dynamics {

using contacts::P2Contact;
using contacts::P2ContactEdge;

namespace {
// Takes the edge out of a body's edge array, keeping the others in order.
void unlist(std::vector<P2Body::ContactLink>& links, P2ContactEdge* edge) {
    links.erase(std::find_if(links.begin(), links.end(), [edge](const P2Body::ContactLink& link) {
        return link.edge == edge;
    }));
}
}  // namespace

P2ContactManager::P2ContactManager()
    : m_ownedBroadPhase(std::make_unique<collision::P2DynamicTreeBroadPhase>()) {
    m_broadPhase = m_ownedBroadPhase.get();
}

void P2ContactManager::setBroadPhase(std::unique_ptr<collision::IBroadPhase> broadPhase) {
    m_retiredBroadPhase = std::move(m_ownedBroadPhase);
    m_ownedBroadPhase = std::move(broadPhase);
    m_broadPhase = m_ownedBroadPhase.get();
}

void P2ContactManager::reserveFor(int proxyCount) {
    // A crowded heap of shapes has up to about five broad-phase pairs per proxy, three of them
    // touching; a proxy is typically a body of its own.
    m_contactFactory.reserve(5 * proxyCount);
    m_world->m_contactSolver.reserve(3 * proxyCount, proxyCount);
    m_world->m_island.reserve(proxyCount, 3 * proxyCount);
}

void P2ContactManager::addPair(void* proxyUserDataA, void* proxyUserDataB) {
    auto* fixtureA = static_cast<P2Fixture*>(proxyUserDataA);
    auto* fixtureB = static_cast<P2Fixture*>(proxyUserDataB);
    P2Body* bodyA = fixtureA->getBody();
    P2Body* bodyB = fixtureB->getBody();
    if (bodyA == bodyB) return;
    for (const P2Body::ContactLink& link : bodyB->m_contactEdges) {
        P2ContactEdge* edge = link.edge;
        if (edge->other != bodyA) continue;
        P2Fixture* fA = edge->contact->getFixtureA();
        P2Fixture* fB = edge->contact->getFixtureB();
        if ((fA == fixtureA && fB == fixtureB) || (fA == fixtureB && fB == fixtureA)) return;
    }
    if (!bodyB->shouldCollide(bodyA)) return;
    if (!m_contactFilter->shouldCollide(fixtureA, fixtureB)) return;

    P2Contact* c = m_contactFactory.create(fixtureA, fixtureB);
    if (!c) return;
    fixtureA = c->getFixtureA();
    fixtureB = c->getFixtureB();
    bodyA = fixtureA->m_body;
    bodyB = fixtureB->m_body;

    c->m_prev = nullptr;
    c->m_next = m_world->m_contactList;
    if (m_world->m_contactList) m_world->m_contactList->m_prev = c;
    m_world->m_contactList = c;

    c->m_nodeA.contact = c;
    c->m_nodeA.other = bodyB;
    c->m_nodeA.prev = nullptr;
    c->m_nodeA.next = bodyA->m_contactList;
    if (bodyA->m_contactList) bodyA->m_contactList->prev = &c->m_nodeA;
    bodyA->m_contactList = &c->m_nodeA;
    bodyA->m_contactEdges.push_back({&c->m_nodeA, false});

    c->m_nodeB.contact = c;
    c->m_nodeB.other = bodyA;
    c->m_nodeB.prev = nullptr;
    c->m_nodeB.next = bodyB->m_contactList;
    if (bodyB->m_contactList) bodyB->m_contactList->prev = &c->m_nodeB;
    bodyB->m_contactList = &c->m_nodeB;
    bodyB->m_contactEdges.push_back({&c->m_nodeB, false});

    ++m_world->m_contactCount;
}

void P2ContactManager::reportEnd(P2Contact* c) {
    if (m_contactListener) m_contactListener->endContact(c);
    P2ContactListener::releaseKey(c);
}

void P2ContactManager::destroy(P2Contact* c) {
    if (c->isTouching()) reportEnd(c);
    if (c->m_prev) c->m_prev->m_next = c->m_next;
    if (c->m_next) c->m_next->m_prev = c->m_prev;
    if (c == m_world->m_contactList) m_world->m_contactList = c->m_next;

    // Each edge leaves the list of the body it was linked into, which the other edge names: a
    // merge may since have moved the contact's fixtures to another body.
    P2Body* ownerA = c->m_nodeB.other;
    P2Body* ownerB = c->m_nodeA.other;
    if (c->m_nodeA.prev) c->m_nodeA.prev->next = c->m_nodeA.next;
    if (c->m_nodeA.next) c->m_nodeA.next->prev = c->m_nodeA.prev;
    if (&c->m_nodeA == ownerA->m_contactList) ownerA->m_contactList = c->m_nodeA.next;
    unlist(ownerA->m_contactEdges, &c->m_nodeA);

    if (c->m_nodeB.prev) c->m_nodeB.prev->next = c->m_nodeB.next;
    if (c->m_nodeB.next) c->m_nodeB.next->prev = c->m_nodeB.prev;
    if (&c->m_nodeB == ownerB->m_contactList) ownerB->m_contactList = c->m_nodeB.next;
    unlist(ownerB->m_contactEdges, &c->m_nodeB);

    m_contactFactory.destroy(c);
    --m_world->m_contactCount;
}

void P2ContactManager::collide() {
    P2Contact* c = m_world->m_contactList;
    while (c) {
        // Memory latency bounds this walk otherwise: the contact after next has its first two
        // cache lines (links, fixtures, manifold pointers) fetched, and the next one, fetched so
        // one contact ago, its fixtures, while this one is updated.
        if (P2Contact* next = c->getNext()) {
            if (P2Contact* afterNext = next->getNext()) {
                __builtin_prefetch(afterNext);
                __builtin_prefetch(reinterpret_cast<const char*>(afterNext) + 64);
            }
            __builtin_prefetch(next->getFixtureA());
            __builtin_prefetch(next->getFixtureB());
        }
        P2Fixture* fixtureA = c->getFixtureA();
        P2Fixture* fixtureB = c->getFixtureB();
        P2Body* bodyA = fixtureA->getBody();
        P2Body* bodyB = fixtureB->getBody();
        if (!bodyA->isAwake() && !bodyB->isAwake()) {
            c = c->getNext();
            continue;
        }
        if (c->m_flags & P2Contact::e_filterFlag) {
            if (!bodyB->shouldCollide(bodyA) ||
                !m_contactFilter->shouldCollide(fixtureA, fixtureB)) {
                P2Contact* cNuke = c;
                c = cNuke->getNext();
                destroy(cNuke);
                continue;
            }
            c->m_flags &= ~P2Contact::e_filterFlag;
        }
        if (!m_broadPhase->testOverlap(fixtureA->m_proxy, fixtureB->m_proxy)) {
            P2Contact* cNuke = c;
            c = cNuke->getNext();
            destroy(cNuke);
            continue;
        }
        c->update(m_contactListener);
        c = c->getNext();
    }
}

}  // namespace physics2d::dynamics
