// The contact manager, the contact filter, the contact listener and the impulses it is told about,
// by name, for scripts and data.

#include "physics2d/collision/IBroadPhase.h"
#include "physics2d/collision/P2Manifold.h"
#include "physics2d/common/P2Settings.h"
#include "physics2d/dynamics/DynamicsReflect.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2ContactFilter.h"
#include "physics2d/dynamics/P2ContactImpulse.h"
#include "physics2d/dynamics/P2ContactListener.h"
#include "physics2d/dynamics/P2ContactManager.h"
#include "physics2d/dynamics/P2Fixture.h"
#include "physics2d/dynamics/P2World.h"
#include "physics2d/dynamics/contacts/P2Contact.h"

namespace physics2d::dynamics {

namespace {
constexpr const char* kUnit = "ContactManagerReflect";

// The filter and the listener are the world's, set as its setters set them (kept alive while the
// world holds them; null stands for the shared default). A manager outside a world takes none.
template <void (*Set)(P2World&, const rt::Value&)>
void setOfWorld(P2ContactManager& m, const rt::Value& v) {
    if (!m.m_world) {
        rt::trace(kUnit, 0, "the contact manager is in no world; nothing is set");
        return;
    }
    Set(*m.m_world, v);
}

// A pair of fixtures with broad-phase proxies in the manager's world: the contact made for them
// is listed there, and the narrow phase tests the overlap of their proxies. Traces otherwise.
bool pairOfWorld(const P2ContactManager& m, const P2Fixture* a, const P2Fixture* b) {
    bool ofWorld = a->getBody() && b->getBody() && a->getBody()->getWorld() == m.m_world &&
                   b->getBody()->getWorld() == m.m_world;
    if (ofWorld && a->m_proxy && b->m_proxy) return true;
    rt::trace(kUnit, 0, "addPair: both fixtures must have proxies in the manager's world");
    return false;
}
}  // namespace

// The manager is the world's part (it is reached through the world, not made alone). Its own
// contact list and count stay empty: the contacts are listed and counted in the world. Its world,
// broad phase and factory are the world's to keep: they read, and a write is refused with a trace.
RT_DEFINE_BOXED(P2ContactManager, "physics2d.dynamics.P2ContactManager", rt::Object) {
    c.field("m_world", &rt::readMember<&P2ContactManager::m_world>, nullptr);
    c.property(
        "m_broadPhase", +[](P2ContactManager& m) { return m.m_broadPhase; });
    c.property(
        "m_contactList", +[](P2ContactManager&) { return rt::Value(); });
    c.property(
        "m_contactCount", +[](P2ContactManager&) { return 0; });
    c.field("m_contactFilter", &rt::readMember<&P2ContactManager::m_contactFilter>,
            &setOfWorld<&setContactFilterByName>);
    c.field("m_contactListener", &rt::readMember<&P2ContactManager::m_contactListener>,
            &setOfWorld<&setContactListenerByName>);
    c.field("m_contactFactory", &P2ContactManager::m_contactFactory);
    // The factory is given no allocator: it reads as null.
    c.property(
        "m_allocator", +[](P2ContactManager&) { return rt::Value(); });
    // The pair's two fixtures (the broad phase's user data of its proxies).
    c.method(
        "addPair", +[](P2ContactManager& m, P2Fixture* a, P2Fixture* b) {
            if (a && b && m.m_world && pairOfWorld(m, a, b)) m.addPair(a, b);
        });
    c.method("findNewContacts", &P2ContactManager::findNewContacts);
    // Only a contact the manager's world lists (another would be unlinked from lists it is not
    // in), and not while the world steps (its walk of the contacts would go on from a pooled one).
    c.method(
        "destroy", +[](P2ContactManager& m, contacts::P2Contact* contact) {
            if (!contact || !m.m_world) return;
            if (m.m_world->isLocked()) {
                rt::trace(kUnit, 0, "destroy: not while the world steps");
                return;
            }
            if (!listsContact(*m.m_world, contact)) {
                rt::trace(kUnit, 0, "destroy: the contact is not one of the manager's world");
                return;
            }
            m.destroy(contact);
        });
    c.method(
        "collide", +[](P2ContactManager& m) {
            if (m.m_world) m.collide();
        });
}

RT_DEFINE_BOXED(P2ContactFilter, "physics2d.dynamics.P2ContactFilter", rt::Object) {
    c.ctor<>();
    // The shared filter itself: it is the filter of every new contact manager.
    c.staticProperty("p2_defaultFilter", [] { return &P2ContactFilter::p2_defaultFilter; });
    c.method(
        "shouldCollide", +[](P2ContactFilter& f, const P2Fixture* a, const P2Fixture* b) {
            return a && b && f.shouldCollide(a, b);
        });
    c.method(
        "rayCollide", +[](P2ContactFilter& f, const P2Fixture* userData, const P2Fixture* b) {
            return b && f.rayCollide(userData, b);
        });
}

RT_DEFINE_BOXED(P2ContactListener, "physics2d.dynamics.P2ContactListener", rt::Object) {
    c.ctor<>();
    c.staticField("KEY_LOCK", &P2ContactListener::KEY_LOCK);
    // The shared listener itself: it is the listener of every new contact manager.
    c.staticProperty("p2_defaultListener", [] { return &P2ContactListener::p2_defaultListener; });
    c.method(
        "beginContact", +[](P2ContactListener& l, contacts::P2Contact* contact) {
            if (contact) l.beginContact(contact);
        });
    c.method(
        "endContact", +[](P2ContactListener& l, contacts::P2Contact* contact) {
            if (contact) l.endContact(contact);
        });
    c.method(
        "preSolve",
        +[](P2ContactListener& l, contacts::P2Contact* contact,
            const collision::P2Manifold* oldManifold) { l.preSolve(contact, oldManifold); });
    c.method(
        "postSolve",
        +[](P2ContactListener& l, contacts::P2Contact* contact, const P2ContactImpulse* impulse) {
            if (impulse) l.postSolve(contact, *impulse);
        });
}

namespace {
// One impulse array as a new list of its numbers; a list written by name sets the entries it
// holds.
template <double (P2ContactImpulse::*Array)[common::P2Settings::p2_maxManifoldPoints]>
void impulseField(rt::ClassBuilder<P2ContactImpulse>& c, const char* name) {
    c.field(
        name,
        +[](P2ContactImpulse& ci) {
            auto list = rt::List::make();
            for (double v : ci.*Array) list->push(rt::Value(v));
            return rt::Value(list);
        },
        +[](P2ContactImpulse& ci, const rt::Value& v) {
            auto* list = v.ptr<rt::List>();
            if (!list) return;
            auto& items = ci.*Array;
            for (size_t i = 0; i < list->items().size() && i < std::size(items); ++i)
                items[i] = rt::Conv<double>::from(list->items()[i]);
        });
}
}  // namespace

RT_DEFINE_BOXED(P2ContactImpulse, "physics2d.dynamics.P2ContactImpulse", rt::Object) {
    c.ctor<>();
    impulseField<&P2ContactImpulse::normalImpulses>(c, "normalImpulses");
    impulseField<&P2ContactImpulse::tangentImpulses>(c, "tangentImpulses");
}

}  // namespace physics2d::dynamics
