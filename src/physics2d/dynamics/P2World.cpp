/*
 * Owns the bodies and joints of a simulation and runs its steps. step updates contacts through the
 * contact manager. solve builds islands by depth-first search from awake dynamic bodies and solves
 * each one. solveTOI then repeatedly advances the earliest continuous contact and solves a small
 * island at that time. Bodies can be parked out of the body list without being destroyed, and
 * screen bounds activate or deactivate bodies by position. Queries, ray casts and debug drawing go
 * through the broad phase and the debug drawer, and creating or destroying bodies is refused while
 * the lock flag is set during a step.
 */
#include "physics2d/dynamics/P2World.h"

#include "physics2d/collision/P2TreeCallbacks.h"
#include "physics2d/collision/shapes/P2CircleShape.h"
#include "physics2d/collision/shapes/P2EdgeShape.h"
#include "physics2d/collision/shapes/P2PolygonShape.h"
#include "physics2d/common/P2Growth.h"
#include "physics2d/common/P2Settings.h"
#include "physics2d/common/math/P2Math.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2DebugDraw.h"
#include "physics2d/dynamics/P2Fixture.h"
#include "physics2d/dynamics/contacts/P2Contact.h"
#include "physics2d/dynamics/controllers/P2Controller.h"
#include "physics2d/dynamics/joints/P2Joint.h"
#include "physics2d/dynamics/joints/P2PulleyJoint.h"
#include "rt/TextError.h"

namespace physics2d::dynamics {

using collision::P2AABB;
using common::P2Settings;
using common::math::P2Math;
using common::math::P2Sweep;
using common::math::P2Transform;
using common::math::P2Vec2;
using contacts::P2Contact;
using contacts::P2ContactEdge;
using joints::P2Joint;
using joints::P2JointEdge;

// Static, so every world shares these, and constructing any world resets them.
bool P2World::m_warmStarting = true;
bool P2World::m_continuousPhysics = false;

P2World::P2World(const P2Vec2& gravity, bool doSleep) : m_gravity(gravity), m_allowSleep(doSleep) {
    m_warmStarting = true;
    m_continuousPhysics = false;
    m_contactManager.m_world = this;
    P2BodyDef bd;
    // The ground body is made by createBody like any other. drawJoint skips lines to it, and
    // destroyBody clears this pointer if it is destroyed.
    m_groundBody = createBody(bd);
}

P2World::~P2World() {
    // Keys of contacts that are still touching go back to the shared key counter.
    for (P2Contact* c = m_contactList; c; c = c->m_next) P2ContactListener::releaseKey(c);
    // Joints are deleted outright; their edges on bodies are not unlinked, as the bodies are
    // deleted next.
    P2Joint* j = m_jointList;
    while (j) {
        P2Joint* next = j->m_next;
        delete j;
        j = next;
    }
    // Controllers outlive the world and only lose their world pointer.
    for (controllers::P2Controller* c = m_controllerList; c; c = c->m_next) c->m_world = nullptr;
    // m_ownedBodies also holds parked bodies, which are not in the body list.
    for (P2Body* b : m_ownedBodies) {
        // Controller edges belong to the controllers, which outlive the world.
        while (b->m_controllerList) b->m_controllerList->controller->removeBody(b);
        delete b;
    }
}

void P2World::setScreenBounds(const P2AABB& box) {
    m_aabb = box;
    m_hasScreenBounds = true;
}

void P2World::setBroadPhase(std::unique_ptr<collision::IBroadPhase> broadPhase) {
    // Read before the swap. The contact manager keeps the old broad phase alive, so its fat boxes
    // can still be read below.
    collision::IBroadPhase* oldBroadPhase = m_contactManager.m_broadPhase;
    collision::IBroadPhase* newBroadPhase = broadPhase.get();
    m_contactManager.setBroadPhase(std::move(broadPhase));
    for (P2Body* b = m_bodyList; b; b = b->m_next) {
        for (P2Fixture* f = b->m_fixtureList; f; f = f->m_next) {
            if (!f->m_proxy) continue;
            // Each proxy is remade in the new broad phase with the fat box it had in the old one;
            // fixtures without a proxy stay out of both.
            f->m_proxy = newBroadPhase->createProxy(oldBroadPhase->getFatAABB(f->m_proxy), f);
        }
    }
}

P2Body* P2World::createBody(const P2BodyDef& def) {
    // Returns null while a step is running.
    if (isLocked()) return nullptr;
    auto* b = new P2Body(def, this);
    // Every body goes into m_ownedBodies, which the destructor and destroyBody walk; the linked
    // list holds only unparked bodies.
    m_ownedBodies.push_back(b);
    listBody(b);
    return b;
}

void P2World::listBody(P2Body* b) {
    b->m_prev = nullptr;
    // New bodies go to the head of the list.
    b->m_next = m_bodyList;
    if (m_bodyList) m_bodyList->m_prev = b;
    m_bodyList = b;
    // A body parked while a step ran may still carry that step's island flag; one listed while a
    // step runs keeps it, so that the step does not reach it again, and loses it as the step ends.
    if (!isLocked()) b->m_flags &= ~P2Body::e_islandFlag;
    ++m_bodyCount;
    // The island search's stack can hold every body: readied as bodies come rather than in a step.
    common::growTo(m_stack, m_bodyCount);
}

void P2World::unlistBody(P2Body* b) {
    if (b->m_prev) b->m_prev->m_next = b->m_next;
    if (b->m_next) b->m_next->m_prev = b->m_prev;
    if (b == m_bodyList) m_bodyList = b->m_next;
    b->m_prev = b->m_next = nullptr;
    // The links are cleared so that isParked can recognise the body.
    --m_bodyCount;
}

bool P2World::isParked(const P2Body* b) const {
    // An unlisted body has no links and is not the head. A listed body alone in the list has no
    // links either, but it is the head, so it does not count as parked.
    return b != m_bodyList && !b->m_prev && !b->m_next;
}

void P2World::parkBody(P2Body* b) {
    // Null and already parked bodies are ignored, so parking twice does nothing.
    if (!b || isParked(b)) return;
    b->setActive(false);
    b->setAwake(false);
    unlistBody(b);
}

void P2World::restoreBody(P2Body* b) {
    // Only a parked body is restored: it is made active and awake and put back at the head of the
    // list.
    if (!b || !isParked(b)) return;
    b->setActive(true);
    b->setAwake(true);
    listBody(b);
}

void P2World::endContacts(P2Body* b) {
    if (!b || !b->m_contactList) return;
    // What the listener runs may deactivate or destroy bodies and so destroy contacts of this one,
    // so the touching contacts are copied first and each is ended only while the body still has
    // it and it still touches. Its touching flag goes before the report, so that a call the
    // listener makes meanwhile skips it.
    std::vector<P2Contact*> touching;
    for (P2ContactEdge* e = b->m_contactList; e; e = e->next)
        if (e->contact->isTouching()) touching.push_back(e->contact);
    for (P2Contact* c : touching) {
        bool held = false;
        for (P2ContactEdge* e = b->m_contactList; e && !held; e = e->next) held = e->contact == c;
        if (!held || !c->isTouching()) continue;
        // The contact is ended but not destroyed; it stays on both bodies.
        c->setTouching(false);
        m_contactManager.reportEnd(c);
    }
}

void P2World::destroyBody(P2Body* b) {
    // Does nothing during a step or for null.
    if (isLocked() || !b) return;
    P2JointEdge* jn = b->m_jointList;
    while (jn) {
        P2JointEdge* jn0 = jn;
        jn = jn->next;
        // The listener hears of each joint before destroyJoint unlinks and deletes it; jn has
        // already moved past that edge.
        if (m_destructionListener) m_destructionListener->sayGoodbyeJoint(jn0->joint);
        destroyJoint(jn0->joint);
    }
    while (b->m_controllerList) b->m_controllerList->controller->removeBody(b);
    P2ContactEdge* ce = b->m_contactList;
    while (ce) {
        P2ContactEdge* ce0 = ce;
        ce = ce->next;
        // The next edge is read before destroy runs on the contact.
        m_contactManager.destroy(ce0->contact);
    }
    b->m_contactList = nullptr;
    P2Fixture* f = b->m_fixtureList;
    while (f) {
        P2Fixture* f0 = f;
        f = f->m_next;
        if (m_destructionListener) m_destructionListener->sayGoodbyeFixture(f0);
        // The proxy leaves the broad phase before the shape is freed and the fixture deleted.
        f0->destroyProxy(*m_contactManager.m_broadPhase);
        f0->destroy();
        delete f0;
    }
    b->m_fixtureList = nullptr;
    b->m_fixtureCount = 0;
    // A parked body is already out of the list, and unlisting it again would lower the body count
    // a second time.
    if (!isParked(b)) unlistBody(b);
    // Swap with the last entry and pop, so the order of m_ownedBodies is not kept.
    for (size_t i = 0; i < m_ownedBodies.size(); ++i) {
        if (m_ownedBodies[i] == b) {
            m_ownedBodies[i] = m_ownedBodies.back();
            m_ownedBodies.pop_back();
            break;
        }
    }
    if (b == m_groundBody) m_groundBody = nullptr;
    delete b;
}

void P2World::flagContactsBetween(P2Body* bodyA, P2Body* bodyB) {
    // Only bodyB's contact list is walked. Each contact with bodyA on the far side is flagged so
    // that its filter is judged again.
    for (P2ContactEdge* edge = bodyB->getContactList(); edge; edge = edge->next) {
        if (edge->other == bodyA) edge->contact->flagForFiltering();
    }
}

P2Joint* P2World::createJoint(const joints::P2JointDef& def) {
    P2Joint* j = P2Joint::create(def);
    if (!j) return nullptr;  // a definition of an unknown kind makes no joint
    // The joint goes to the head of the world's joint list and of both bodies' edge lists. Each
    // edge's other names the body at the far end.
    j->m_prev = nullptr;
    j->m_next = m_jointList;
    if (m_jointList) m_jointList->m_prev = j;
    m_jointList = j;
    ++m_jointCount;
    j->m_edgeA.joint = j;
    j->m_edgeA.other = j->m_bodyB;
    j->m_edgeA.prev = nullptr;
    j->m_edgeA.next = j->m_bodyA->m_jointList;
    if (j->m_bodyA->m_jointList) j->m_bodyA->m_jointList->prev = &j->m_edgeA;
    j->m_bodyA->m_jointList = &j->m_edgeA;
    j->m_edgeB.joint = j;
    j->m_edgeB.other = j->m_bodyA;
    j->m_edgeB.prev = nullptr;
    j->m_edgeB.next = j->m_bodyB->m_jointList;
    if (j->m_bodyB->m_jointList) j->m_bodyB->m_jointList->prev = &j->m_edgeB;
    j->m_bodyB->m_jointList = &j->m_edgeB;
    // Existing contacts between the two bodies are flagged so the filter judges them again with
    // the joint in place.
    if (!def.collideConnected) flagContactsBetween(j->m_bodyA, j->m_bodyB);
    return j;
}

void P2World::destroyJoint(P2Joint* j) {
    if (!j) return;
    // Read first, because the joint is torn down below.
    bool collideConnected = j->m_collideConnected;
    if (j->m_prev) j->m_prev->m_next = j->m_next;
    if (j->m_next) j->m_next->m_prev = j->m_prev;
    if (j == m_jointList) m_jointList = j->m_next;
    P2Body* bodyA = j->m_bodyA;
    P2Body* bodyB = j->m_bodyB;
    // Both bodies wake, since the joint no longer holds them.
    bodyA->setAwake(true);
    bodyB->setAwake(true);
    if (j->m_edgeA.prev) j->m_edgeA.prev->next = j->m_edgeA.next;
    if (j->m_edgeA.next) j->m_edgeA.next->prev = j->m_edgeA.prev;
    if (&j->m_edgeA == bodyA->m_jointList) bodyA->m_jointList = j->m_edgeA.next;
    // Each edge is reset after it is unlinked, so no stale links stay in the joint.
    j->m_edgeA = P2JointEdge();
    if (j->m_edgeB.prev) j->m_edgeB.prev->next = j->m_edgeB.next;
    if (j->m_edgeB.next) j->m_edgeB.next->prev = j->m_edgeB.prev;
    if (&j->m_edgeB == bodyB->m_jointList) bodyB->m_jointList = j->m_edgeB.next;
    j->m_edgeB = P2JointEdge();
    P2Joint::destroy(j);
    --m_jointCount;
    // With the joint gone, contacts between the two bodies go back to the filter.
    if (!collideConnected) flagContactsBetween(bodyA, bodyB);
    delete j;
}

void P2World::addController(controllers::P2Controller* c) {
    c->m_next = m_controllerList;
    c->m_prev = nullptr;
    // The old head must point back at the new one, or removing it later breaks the list.
    if (m_controllerList) m_controllerList->m_prev = c;
    m_controllerList = c;
    c->m_world = this;
    ++m_controllerCount;
}

// The world pointer is left as it is; only the list links and the count change.
void P2World::removeController(controllers::P2Controller* c) {
    if (c->m_prev) c->m_prev->m_next = c->m_next;
    if (c->m_next) c->m_next->m_prev = c->m_prev;
    if (m_controllerList == c) m_controllerList = c->m_next;
    c->m_prev = c->m_next = nullptr;
    --m_controllerCount;
}

controllers::P2Controller* P2World::createController(controllers::P2Controller* c) {
    // Accepts only a controller whose m_world already names this world, then links it at the head
    // as addController does.
    if (c->m_world != this) throw rt::TextError("Controller can only be a member of one world");
    c->m_next = m_controllerList;
    c->m_prev = nullptr;
    if (m_controllerList) m_controllerList->m_prev = c;
    m_controllerList = c;
    ++m_controllerCount;
    c->m_world = this;
    return c;
}

void P2World::destroyController(controllers::P2Controller* c) {
    // The controller is cleared before it is unlinked from the world.
    c->clear();
    removeController(c);
}

namespace {
// Clears the world's lock when a step ends, also when an assertion escapes it.
struct LockGuard {
    int& flags;
    ~LockGuard() { flags &= ~P2World::e_locked; }
};
}  // namespace

void P2World::step(double dt, int velocityIterations, int positionIterations) {
    P2Vec2::freePool();
    // Fixtures added since the last step get their pairs before the lock is set, so this step's
    // collide already has their contacts.
    if (m_flags & e_newFixture) {
        m_contactManager.findNewContacts();
        m_flags &= ~e_newFixture;
    }
    m_flags |= e_locked;
    // The guard clears e_locked when step returns or unwinds.
    LockGuard guard{m_flags};
    P2TimeStep& step = m_timestep2;
    step.dt = dt;
    step.velocityIterations = velocityIterations;
    step.positionIterations = positionIterations;
    step.inv_dt = dt > 0 ? 1.0 / dt : 0;
    // The ratio of this dt to the last positive one: after a dt of 1/60 (m_inv_dt0 is 60), a dt of
    // 1/30 gives 2.
    step.dtRatio = m_inv_dt0 * dt;
    step.warmStarting = m_warmStarting;
    // Contacts are updated even for a zero dt; only solving and TOI need a positive dt.
    m_contactManager.collide();
    if (step.dt > 0) solve(step);
    if (m_continuousPhysics && step.dt > 0) solveTOI(step);
    // Only a positive dt is remembered, so a zero-length step leaves the ratio for the next step
    // unchanged.
    if (step.dt > 0) m_inv_dt0 = step.inv_dt;
}

void P2World::clearForces() {
    for (P2Body* b = m_bodyList; b; b = b->m_next) {
        b->m_force.setZero();
        b->m_torque = 0;
    }
}

void P2World::solve(const P2TimeStep& step) {
    // Controllers run before the islands, so whatever they change on bodies is in place for this
    // step's solve.
    for (controllers::P2Controller* c = m_controllerList; c; c = c->m_next) c->step(step);
    P2Island& island = m_island;
    // The island is sized for the whole world, so one island could take every body, contact and
    // joint.
    island.initialize(m_bodyCount, m_contactCount, m_jointCount, m_contactManager.m_contactListener,
                      &m_contactSolver);
    // Each island hands its contacts and joints back unflagged once solved, and the walk that
    // closes the step unflags the bodies (below), so walking every body and contact here is only
    // needed after a step that an assertion cut short.
    if (m_islandFlagsLeft) {
        for (P2Body* b = m_bodyList; b; b = b->m_next) b->m_flags &= ~P2Body::e_islandFlag;
        for (P2Contact* c = m_contactList; c; c = c->m_next) c->m_flags &= ~P2Contact::e_islandFlag;
        for (P2Joint* j = m_jointList; j; j = j->m_next) j->m_islandFlag = false;
    }
    // Stays set until the closing walk below clears it. If an assertion escapes the step before
    // then, the next solve walks every list.
    m_islandFlagsLeft = true;

    std::vector<P2Body*>& stack = m_stack;
    // listBody keeps the stack at least as long as the body count; this resize covers any
    // shortfall.
    if (stack.size() < static_cast<size_t>(m_bodyCount)) stack.resize(m_bodyCount, nullptr);
    for (P2Body* seed = m_bodyList; seed; seed = seed->m_next) {
        if (seed->m_flags & P2Body::e_islandFlag) continue;
        // A body's box is its position plus origin, extended by size. With bounds from (0, 0) to
        // (800, 600), an active awake body at x 810 with origin 0 and size 20 has X0 810 >= 800,
        // so it is put to sleep and deactivated. Moved back to x 700, with its y range inside the
        // bounds, it overlaps them and is activated and woken again.
        if (m_hasScreenBounds) {
            const P2Vec2& L = m_aabb.lowerBound;
            const P2Vec2& U = m_aabb.upperBound;
            double X0 = seed->m_xf.position.x + seed->origin.x;
            double X1 = X0 + seed->size.x;
            double Y0 = seed->m_xf.position.y + seed->origin.y;
            double Y1 = Y0 + seed->size.y;
            // Inactive bodies that overlap the bounds are activated and woken before the seed
            // tests, static ones included.
            if (!seed->isActive() && !seed->isAlwaysActive() && X1 >= L.x && Y1 >= L.y &&
                X0 <= U.x && Y0 <= U.y) {
                seed->setActive(true);
                seed->setAwake(true);
            }
            if (!seed->isAwake() || !seed->isActive() || seed->isPaused() ||
                seed->getType() == P2Body::p2_staticBody)
                continue;
            // An active body wholly outside the bounds is put to sleep and deactivated, unless it
            // is always active, and is not solved this step.
            if (seed->isActive() && !seed->isAlwaysActive() &&
                (X1 <= L.x || Y1 <= L.y || X0 >= U.x || Y0 >= U.y)) {
                seed->setAwake(false);
                seed->setActive(false);
                continue;
            }
        } else if (!seed->isAwake() || !seed->isActive() || seed->isPaused() ||
                   seed->getType() == P2Body::p2_staticBody) {
            continue;
        }

        // Depth-first search from the seed. Each body is flagged as it is pushed, so it enters the
        // stack at most once per step.
        island.clear();
        int stackSize = 0;
        stack[stackSize++] = seed;
        seed->m_flags |= P2Body::e_islandFlag;
        while (stackSize > 0) {
            P2Body* b = stack[--stackSize];
            island.addBody(b);
            if (!b->isAwake()) b->setAwake(true);
            // Static bodies join the island, but the search does not pass through them, so two
            // groups resting on the same ground stay in separate islands.
            if (b->getType() == P2Body::p2_staticBody) continue;
            // The body's contacts in list order, from its edge array: their addresses are all at
            // hand at once, where the list hands out one only after the previous contact's loaded.
            // The array says which touch: only those are loaded, all of them at once before the
            // first is looked at, so that their loads overlap.
            const std::vector<P2Body::ContactLink>& links = b->m_contactEdges;
            for (const P2Body::ContactLink& link : links)
                if (link.touching) __builtin_prefetch(link.edge);
            for (auto l = links.rbegin(); l != links.rend(); ++l) {
                if (!l->touching) continue;
                P2ContactEdge* ce = l->edge;
                P2Contact* c = ce->contact;
                // Sensor contacts, contacts already taken by an island, disabled contacts and
                // contacts that do not touch are all skipped.
                if (c->m_flags & (P2Contact::e_islandFlag | P2Contact::e_sensorFlag)) continue;
                if (!c->isEnabled() || !c->isTouching()) continue;
                island.addContact(c);
                c->m_flags |= P2Contact::e_islandFlag;
                P2Body* other = ce->other;
                if (other->m_flags & P2Body::e_islandFlag) continue;
                // The stack grows if the search ever needs more room than the body count.
                if (stackSize == static_cast<int>(stack.size())) stack.push_back(nullptr);
                stack[stackSize++] = other;
                other->m_flags |= P2Body::e_islandFlag;
            }
            for (P2JointEdge* jn = b->m_jointList; jn; jn = jn->next) {
                if (jn->joint->m_islandFlag) continue;
                P2Body* other = jn->other;
                // A joint to an inactive body is left out of the island altogether.
                if (!other->isActive()) continue;
                island.addJoint(jn->joint);
                jn->joint->m_islandFlag = true;
                if (other->m_flags & P2Body::e_islandFlag) continue;
                if (stackSize == static_cast<int>(stack.size())) stack.push_back(nullptr);
                stack[stackSize++] = other;
                other->m_flags |= P2Body::e_islandFlag;
            }
        }
        island.solve(step, m_gravity, m_allowSleep);
        for (int i = 0; i < island.m_bodyCount; ++i) {
            P2Body* b = island.m_bodies[i];
            // Static bodies lose their flag so later islands can include them too. Dynamic and
            // kinematic ones keep it, so they are not seeded or reached again this step.
            if (b->getType() == P2Body::p2_staticBody) b->m_flags &= ~P2Body::e_islandFlag;
        }
        // A contact or joint belongs to one island only: no later island of this step can reach
        // it again (its dynamic bodies stay flagged), so its flag is cleared while it is at hand.
        for (int i = 0; i < island.m_contactCount; ++i)
            island.m_contacts[i]->m_flags &= ~P2Contact::e_islandFlag;
        for (int i = 0; i < island.m_jointCount; ++i) island.m_joints[i]->m_islandFlag = false;
    }
    // Only a prefix of the stack was ever written. That prefix is nulled up to the first empty
    // slot, which marks its end.
    for (auto& entry : stack) {
        if (!entry) break;
        entry = nullptr;
    }
    // Every body loses its island flag here, and each awake, active, non-static body moves its
    // proxies over this step's sweep.
    for (P2Body* b = m_bodyList; b; b = b->m_next) {
        b->m_flags &= ~P2Body::e_islandFlag;
        if (!b->isAwake() || !b->isActive()) continue;
        if (b->getType() == P2Body::p2_staticBody) continue;
        b->synchronizeFixtures();
    }
    m_islandFlagsLeft = false;
    // Moved proxies may overlap other fixtures, so new pairs are gathered before continuous
    // collision or the next step.
    m_contactManager.findNewContacts();
}

// Runs after the regular solve. The loop takes the contact with the earliest time of impact in the
// step, moves its bodies there, solves a small island for the rest of the step, and repeats until
// no contact hits before the end. All sweep times start at 0.
void P2World::solveTOI(const P2TimeStep& step) {
    P2Island& island = m_island;
    // TOI islands are capped at p2_maxTOIContactsPerIsland contacts and p2_maxTOIJointsPerIsland
    // joints, checked during the search.
    island.initialize(m_bodyCount, P2Settings::p2_maxTOIContactsPerIsland,
                      P2Settings::p2_maxTOIJointsPerIsland, m_contactManager.m_contactListener,
                      &m_contactSolver);
    std::vector<P2Body*>& queue = m_queue;
    for (P2Body* b = m_bodyList; b; b = b->m_next) {
        b->m_flags &= ~P2Body::e_islandFlag;
        b->m_sweep.t0 = 0.0;
    }
    for (P2Contact* c = m_contactList; c; c = c->m_next)
        c->m_flags &= ~(P2Contact::e_toiFlag | P2Contact::e_islandFlag);
    for (P2Joint* j = m_jointList; j; j = j->m_next) j->m_islandFlag = false;

    for (;;) {
        P2Contact* minContact = nullptr;
        double minTOI = 1.0;
        for (P2Contact* c = m_contactList; c; c = c->m_next) {
            if (c->m_flags & (P2Contact::e_sensorFlag)) continue;
            if (!c->isEnabled() || !c->isContinuous()) continue;
            double toi;
            // e_toiFlag marks a cached time, kept until a sub-step moves one of the contact's
            // bodies.
            if (c->m_flags & P2Contact::e_toiFlag) {
                toi = c->m_toi;
            } else {
                P2Body* bodyA = c->m_fixtureA->m_body;
                P2Body* bodyB = c->m_fixtureB->m_body;
                bool movingA = bodyA->getType() == P2Body::p2_dynamicBody && bodyA->isAwake();
                bool movingB = bodyB->getType() == P2Body::p2_dynamicBody && bodyB->isAwake();
                if (!movingA && !movingB) continue;
                double t0 = bodyA->m_sweep.t0;
                // The earlier sweep is advanced to the later start time, so both are compared over
                // the same span.
                if (bodyA->m_sweep.t0 < bodyB->m_sweep.t0) {
                    t0 = bodyB->m_sweep.t0;
                    bodyA->m_sweep.advance(t0);
                } else if (bodyB->m_sweep.t0 < bodyA->m_sweep.t0) {
                    t0 = bodyA->m_sweep.t0;
                    bodyB->m_sweep.advance(t0);
                }
                toi = c->computeTOI(bodyA->m_sweep, bodyB->m_sweep);
                P2Settings::p2Assert(0.0 <= toi && toi <= 1.0);
                // computeTOI answers as a fraction of the span from t0 to 1; this maps it to a
                // fraction of the whole step, t0 + toi*(1 - t0). With t0 0.5 and toi 0.5 the
                // result is 0.75.
                if (toi > 0.0 && toi < 1.0) {
                    toi = (1.0 - toi) * t0 + toi;
                    if (toi > 1) toi = 1;
                }
                c->m_toi = toi;
                c->m_flags |= P2Contact::e_toiFlag;
            }
            // A time at or below MIN_VALUE is never chosen, and minTOI stays strictly below 1.
            if (P2Math::MIN_VALUE < toi && toi < minTOI) {
                minContact = c;
                minTOI = toi;
            }
        }
        // The loop ends when no contact hits strictly before the end of the step.
        if (!minContact || 1.0 < minTOI) break;

        P2Body* bodyA = minContact->m_fixtureA->m_body;
        P2Body* bodyB = minContact->m_fixtureB->m_body;
        // The sweeps are saved so the advance can be undone if the contact turns out to be a
        // sensor or disabled.
        P2Sweep backupA = bodyA->m_sweep;
        P2Sweep backupB = bodyB->m_sweep;
        bodyA->advance(minTOI);
        bodyB->advance(minTOI);
        // The contact is updated at the impact pose; its cached time is dropped whatever the
        // outcome.
        minContact->update(m_contactManager.m_contactListener);
        minContact->m_flags &= ~P2Contact::e_toiFlag;
        if (minContact->isSensor() || !minContact->isEnabled()) {
            bodyA->m_sweep = backupA;
            bodyB->m_sweep = backupB;
            bodyA->synchronizeTransform();
            bodyB->synchronizeTransform();
            continue;
        }
        // A contact that does not touch at that pose leaves its bodies advanced, and the loop
        // looks for the next impact.
        if (!minContact->isTouching()) continue;

        P2Body* seed = bodyA;
        // The seed is a dynamic body of the pair, bodyA first.
        if (seed->getType() != P2Body::p2_dynamicBody) seed = bodyB;
        island.clear();
        // Breadth-first this time, through m_queue; only dynamic bodies are searched through.
        size_t queueStart = 0;
        queue.clear();
        queue.push_back(seed);
        seed->m_flags |= P2Body::e_islandFlag;
        while (queueStart < queue.size()) {
            P2Body* b = queue[queueStart++];
            island.addBody(b);
            if (!b->isAwake()) b->setAwake(true);
            if (b->getType() != P2Body::p2_dynamicBody) continue;
            for (P2ContactEdge* cEdge = b->m_contactList; cEdge; cEdge = cEdge->next) {
                // Contacts stop being added once the island reaches its capacity.
                if (island.m_contactCount == island.m_contactCapacity) break;
                P2Contact* c = cEdge->contact;
                if (c->m_flags & P2Contact::e_islandFlag) continue;
                if (c->isSensor() || !c->isEnabled() || !c->isTouching()) continue;
                island.addContact(c);
                c->m_flags |= P2Contact::e_islandFlag;
                P2Body* other = cEdge->other;
                if (other->m_flags & P2Body::e_islandFlag) continue;
                // Bodies reached here are brought to minTOI and woken before they join, so the
                // whole island starts from one time.
                if (other->getType() != P2Body::p2_staticBody) {
                    other->advance(minTOI);
                    other->setAwake(true);
                }
                queue.push_back(other);
                other->m_flags |= P2Body::e_islandFlag;
            }
            for (P2JointEdge* jEdge = b->m_jointList; jEdge; jEdge = jEdge->next) {
                if (island.m_jointCount == island.m_jointCapacity) continue;
                if (jEdge->joint->m_islandFlag) continue;
                P2Body* other = jEdge->other;
                if (!other->isActive()) continue;
                island.addJoint(jEdge->joint);
                jEdge->joint->m_islandFlag = true;
                if (other->m_flags & P2Body::e_islandFlag) continue;
                if (other->getType() != P2Body::p2_staticBody) {
                    other->advance(minTOI);
                    other->setAwake(true);
                }
                queue.push_back(other);
                other->m_flags |= P2Body::e_islandFlag;
            }
        }

        P2TimeStep& subStep = m_timestep;
        // Warm starting is off and dtRatio is 0 for the sub-step.
        subStep.warmStarting = false;
        // The sub-step covers the rest of the step: with dt 1/60 and minTOI 0.25 it lasts 0.0125.
        subStep.dt = (1.0 - minTOI) * step.dt;
        subStep.inv_dt = 1.0 / subStep.dt;
        subStep.dtRatio = 0.0;
        subStep.velocityIterations = step.velocityIterations;
        subStep.positionIterations = step.positionIterations;
        island.solveTOI(subStep);

        // Moved dynamic bodies update their proxies, and each of their contacts loses its cached
        // time, because their sweeps changed.
        for (int i = 0; i < island.m_bodyCount; ++i) {
            P2Body* b = island.m_bodies[i];
            b->m_flags &= ~P2Body::e_islandFlag;
            if (!b->isAwake() || b->getType() != P2Body::p2_dynamicBody) continue;
            b->synchronizeFixtures();
            for (P2ContactEdge* cEdge = b->m_contactList; cEdge; cEdge = cEdge->next)
                cEdge->contact->m_flags &= ~P2Contact::e_toiFlag;
        }
        for (int i = 0; i < island.m_contactCount; ++i)
            island.m_contacts[i]->m_flags &= ~(P2Contact::e_toiFlag | P2Contact::e_islandFlag);
        for (int i = 0; i < island.m_jointCount; ++i) island.m_joints[i]->m_islandFlag = false;
        // New pairs from the moved proxies are found before the next search.
        m_contactManager.findNewContacts();
    }
}

namespace {
// Hands each proxy's fixture to the caller's filter and returns the filter's answer to the broad
// phase.
struct FixtureQuery : collision::P2QueryCallback {
    const collision::IBroadPhase& broadPhase;
    const std::function<bool(P2Fixture*)>& filter;
    FixtureQuery(const collision::IBroadPhase& bp, const std::function<bool(P2Fixture*)>& f)
        : broadPhase(bp), filter(f) {}
    bool reportProxy(collision::P2DynamicTreeNode* proxy) override {
        return filter(static_cast<P2Fixture*>(broadPhase.getUserData(proxy)));
    }
};
}  // namespace

// Reports each fixture whose broad-phase box overlaps aabb; the callback's return goes straight
// back to the broad-phase query.
void P2World::queryAABB(const std::function<bool(P2Fixture*)>& callback, const P2AABB& aabb) const {
    FixtureQuery q(*m_contactManager.m_broadPhase, callback);
    m_contactManager.m_broadPhase->query(q, aabb);
}

void P2World::queryShape(const std::function<bool(P2Fixture*)>& callback,
                         const collision::shapes::P2Shape& shape,
                         const P2Transform* transform) const {
    P2Transform xf;
    if (transform)
        xf = *transform;
    else
        xf.setIdentity();
    P2AABB aabb;
    shape.computeAABB(aabb, xf);
    // The exact overlap test runs only on box hits. A fixture that misses returns true rather than
    // asking the callback.
    std::function<bool(P2Fixture*)> test = [&](P2Fixture* f) {
        if (collision::shapes::P2Shape::testOverlap(shape, xf, *f->getShape(),
                                                    f->getBody()->getTransform()))
            return callback(f);
        return true;
    };
    queryAABB(test, aabb);
}

void P2World::queryPoint(const std::function<bool(P2Fixture*)>& callback, const P2Vec2& p) const {
    const double s = P2Settings::p2_linearSlop;
    // The point becomes a box extending p2_linearSlop on each side, so the broad phase finds
    // fixtures whose boxes lie at the point; testPoint then decides.
    P2AABB aabb(P2Vec2(p.x - s, p.y - s), P2Vec2(p.x + s, p.y + s));
    std::function<bool(P2Fixture*)> test = [&](P2Fixture* f) {
        if (f->testPoint(p)) return callback(f);
        return true;
    };
    queryAABB(test, aabb);
}

namespace {
// Turns each broad-phase hit into a fixture, a point and a normal for the callback, and keeps the
// nearest clip found so far.
struct WorldRayCast : collision::P2RayCastCallback {
    const collision::IBroadPhase& broadPhase;
    const P2World::RayCastCallback& callback;
    P2Vec2 point1, point2;
    double maxFraction = 1;  // the search so far is clipped to this fraction
    collision::P2RayCastOutput output;
    WorldRayCast(const collision::IBroadPhase& bp, const P2World::RayCastCallback& cb)
        : broadPhase(bp), callback(cb) {}
    double reportRay(const collision::P2RayCastInput& input,
                     collision::P2DynamicTreeNode* proxy) override {
        auto* fixture = static_cast<P2Fixture*>(broadPhase.getUserData(proxy));
        // The fixture's cast is clipped to the nearest answer so far, and a miss keeps that clip
        // instead of widening the search again.
        collision::P2RayCastInput clipped(input.p1, input.p2, maxFraction);
        if (!fixture->rayCast(output, clipped)) return maxFraction;
        double f = output.fraction;
        // The hit point is interpolated between the ray's ends at fraction f: with point1 (0, 0),
        // point2 (10, 0) and f 0.3 it is (3, 0).
        P2Vec2 point((1.0 - f) * point1.x + f * point2.x, (1.0 - f) * point1.y + f * point2.y);
        double value = callback(fixture, point, output.normal, f);
        // Only a positive answer below the current clip narrows it; the callback's answer is still
        // returned unchanged.
        if (value > 0 && value < maxFraction) maxFraction = value;
        return value;
    }
};
}  // namespace

void P2World::rayCast(const RayCastCallback& callback, const P2Vec2& point1,
                      const P2Vec2& point2) const {
    WorldRayCast cast(*m_contactManager.m_broadPhase, callback);
    cast.point1 = point1;
    cast.point2 = point2;
    collision::P2RayCastInput input(point1, point2, 1);
    m_contactManager.m_broadPhase->rayCast(cast, input);
}

P2Fixture* P2World::rayCastOne(const P2Vec2& point1, const P2Vec2& point2) const {
    P2Fixture* result = nullptr;
    rayCast(
        [&](P2Fixture* fixture, const P2Vec2&, const P2Vec2&, double fraction) {
            result = fixture;
            return fraction;
        },
        point1, point2);
    return result;
}

std::vector<P2Fixture*> P2World::rayCastAll(const P2Vec2& point1, const P2Vec2& point2) const {
    std::vector<P2Fixture*> result;
    rayCast(
        [&](P2Fixture* fixture, const P2Vec2&, const P2Vec2&, double) {
            result.push_back(fixture);
            // Returning 1 keeps the full ray, so every fixture the ray hits is collected, in the
            // order the broad phase reports them.
            return 1.0;
        },
        point1, point2);
    return result;
}

void P2World::drawShape(const collision::shapes::P2Shape& shape, const P2Transform& xf,
                        const common::P2Color& color) {
    switch (shape.getType()) {
        case collision::shapes::P2Shape::e_circleShape: {
            const auto& circle = static_cast<const collision::shapes::P2CircleShape&>(shape);
            // The circle's centre is taken to world space; the axis line drawn from it follows the
            // rotation's first column.
            m_debugDraw->drawSolidCircle(xf.multiply(circle.m_p), circle.m_radius, xf.R.col1,
                                         color);
            break;
        }
        case collision::shapes::P2Shape::e_polygonShape: {
            const auto& poly = static_cast<const collision::shapes::P2PolygonShape&>(shape);
            // Vertices are moved into world space here; the drawer scales them to pixels.
            std::vector<P2Vec2> vertices(poly.m_vertexCount);
            for (int i = 0; i < poly.m_vertexCount; ++i)
                vertices[i] = xf.multiply(poly.m_vertices[i]);
            m_debugDraw->drawSolidPolygon(vertices.data(), poly.m_vertexCount, color);
            break;
        }
        case collision::shapes::P2Shape::e_edgeShape: {
            const auto& edge = static_cast<const collision::shapes::P2EdgeShape&>(shape);
            m_debugDraw->drawSegment(xf.multiply(edge.m_v1), xf.multiply(edge.m_v2), color);
            break;
        }
        // Other shape types are not drawn.
        default:
            break;
    }
}

const common::P2Color P2World::s_jointColor(0.5, 0.8, 0.8);

void P2World::drawJoint(joints::P2Joint* joint) {
    P2Body* bA = joint->getBodyA();
    P2Body* bB = joint->getBodyB();
    P2Vec2 x1 = bA->getPosition(), x2 = bB->getPosition();
    P2Vec2 p1 = joint->getAnchorA(), p2 = joint->getAnchorB();
    // Distance and mouse joints draw anchor to anchor. Pulleys draw both ropes and the line
    // between the ground anchors. Other joints also draw from each body's position to its anchor,
    // except for the ground body.
    switch (joint->getType()) {
        case joints::P2Joint::e_distanceJoint:
        case joints::P2Joint::e_mouseJoint:
            m_debugDraw->drawSegment(p1, p2, s_jointColor);
            break;
        case joints::P2Joint::e_pulleyJoint: {
            auto* pulley = static_cast<joints::P2PulleyJoint*>(joint);
            P2Vec2 s1 = pulley->getGroundAnchorA(), s2 = pulley->getGroundAnchorB();
            m_debugDraw->drawSegment(s1, p1, s_jointColor);
            m_debugDraw->drawSegment(s2, p2, s_jointColor);
            m_debugDraw->drawSegment(s1, s2, s_jointColor);
            break;
        }
        default:
            if (bA != m_groundBody) m_debugDraw->drawSegment(x1, p1, s_jointColor);
            m_debugDraw->drawSegment(p1, p2, s_jointColor);
            if (bB != m_groundBody) m_debugDraw->drawSegment(x2, p2, s_jointColor);
    }
}

void P2World::drawDebugData() {
    // Without a drawer or a sprite nothing is drawn and the sprite is not cleared.
    if (!m_debugDraw || !m_debugDraw->m_sprite) return;
    m_debugDraw->m_sprite->clear();
    int flags = m_debugDraw->getFlags();
    common::P2Color color(0, 0, 0);
    if (flags & P2DebugDraw::e_shapeBit) {
        for (P2Body* b = m_bodyList; b; b = b->m_next) {
            for (P2Fixture* f = b->getFixtureList(); f; f = f->getNext()) {
                // The colour follows the body's state, first match wins: inactive, static,
                // kinematic, asleep, awake.
                if (!b->isActive())
                    color.set(0.5, 0.5, 0.3);
                else if (b->getType() == P2Body::p2_staticBody)
                    color.set(0.5, 0.9, 0.5);
                else if (b->getType() == P2Body::p2_kinematicBody)
                    color.set(0.5, 0.5, 0.9);
                else if (!b->isAwake())
                    color.set(0.6, 0.6, 0.6);
                else
                    color.set(0.9, 0.7, 0.7);
                drawShape(*f->getShape(), b->getTransform(), color);
            }
        }
    }
    if (flags & P2DebugDraw::e_jointBit) {
        for (joints::P2Joint* j = m_jointList; j; j = j->m_next) drawJoint(j);
    }
    if (flags & P2DebugDraw::e_controllerBit) {
        for (controllers::P2Controller* c = m_controllerList; c; c = c->m_next)
            c->draw(m_debugDraw);
    }
    // The pair flag only recolours the boxes drawn below. Without it they keep the last shape's
    // colour, or black when no shape was drawn.
    if (flags & P2DebugDraw::e_pairBit) color.set(0.3, 0.9, 0.9);
    if (flags & P2DebugDraw::e_aabbBit) {
        for (P2Body* b = m_bodyList; b; b = b->m_next) {
            if (!b->isActive()) continue;
            for (P2Fixture* f = b->getFixtureList(); f; f = f->getNext()) {
                if (!f->m_proxy) continue;
                // The box comes from the broad phase, only for fixtures that have a proxy, and is
                // drawn through its four corners starting at lowerBound.
                const P2AABB& box = m_contactManager.m_broadPhase->getFatAABB(f->m_proxy);
                P2Vec2 vs[4] = {box.lowerBound, P2Vec2(box.upperBound.x, box.lowerBound.y),
                                box.upperBound, P2Vec2(box.lowerBound.x, box.upperBound.y)};
                m_debugDraw->drawPolygon(vs, 4, color);
            }
        }
    }
    if (flags & P2DebugDraw::e_centerOfMassBit) {
        for (P2Body* b = m_bodyList; b; b = b->m_next) {
            // The transform takes the body's rotation but sits at its world centre of mass, so the
            // axes mark the centre of mass rather than the body's origin.
            P2Transform xf;
            xf.R = b->getTransform().R;
            xf.position = b->getWorldCenter();
            m_debugDraw->drawTransform(xf);
        }
    }
}

}  // namespace physics2d::dynamics
