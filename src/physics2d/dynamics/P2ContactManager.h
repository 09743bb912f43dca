#pragma once
// Creates contacts for new broad-phase pairs, updates every contact once per step and destroys
// contacts whose fixtures stopped overlapping or may no longer collide. The contacts themselves
// are listed in the world.

#include <memory>

#include "physics2d/collision/IBroadPhase.h"
#include "physics2d/collision/P2DynamicTreeBroadPhase.h"
#include "physics2d/dynamics/P2ContactFilter.h"
#include "physics2d/dynamics/P2ContactListener.h"
#include "physics2d/dynamics/contacts/P2ContactFactory.h"

namespace physics2d::dynamics {

class P2World;

class P2ContactManager : public collision::P2PairCallback {
public:
    P2World* m_world = nullptr;
    collision::IBroadPhase* m_broadPhase;
    P2ContactFilter* m_contactFilter = &P2ContactFilter::p2_defaultFilter;
    P2ContactListener* m_contactListener = &P2ContactListener::p2_defaultListener;
    contacts::P2ContactFactory m_contactFactory;

    P2ContactManager();
    P2ContactManager(const P2ContactManager&) = delete;
    P2ContactManager& operator=(const P2ContactManager&) = delete;

    // The broad phase's callback for a new overlapping pair of fixtures.
    void addPair(void* proxyUserDataA, void* proxyUserDataB) override;
    void findNewContacts() { m_broadPhase->updatePairs(*this); }
    void destroy(contacts::P2Contact* c);
    // Tells the listener a touching contact ended and frees the contact's key.
    void reportEnd(contacts::P2Contact* c);
    void collide();

    // Readies memory for the contacts and contact constraints that proxyCount proxies typically
    // make, so the first steps of a new scene find it already mapped (called as fixtures are
    // created, outside any step).
    void reserveFor(int proxyCount);

    // Replaces the broad phase; the manager keeps the old one alive.
    void setBroadPhase(std::unique_ptr<collision::IBroadPhase> broadPhase);

private:
    std::unique_ptr<collision::IBroadPhase> m_ownedBroadPhase;
    std::unique_ptr<collision::IBroadPhase> m_retiredBroadPhase;
};

}  // namespace physics2d::dynamics
