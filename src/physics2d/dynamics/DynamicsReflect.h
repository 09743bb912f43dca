#pragma once
// What the dynamics Reflect files share: script functions adapted to the world's query callbacks,
// lists of the world's instances, the world's holds on what a script hands it, and the checks
// that by-name code runs before it reaches a world's objects it kept from an earlier call.
//
// The library keeps its lists, counts, links and proxies in step itself; by name they read, and a
// write is refused with a trace (a field with a null setter, rt/MemberAccess.h).

#include <functional>
#include <memory>
#include <vector>

#include "physics2d/P2Classes.h"
#include "rt/MemberAccess.h"

namespace physics2d::dynamics {

class P2Body;
class P2Fixture;
class P2World;

// A script function as a fixture callback: the fixture's box in, the answer as a Bool out (a
// missing function answers false).
std::function<bool(P2Fixture*)> fixtureCallback(const rt::FunctionRef& f);

// A list of boxes borrowing each instance.
template <class T>
rt::Value borrowedList(const std::vector<T*>& items, int count) {
    auto list = rt::List::make();
    for (int i = 0; i < count; ++i) list->push(rt::Conv<T*>::to(items[i]));
    return rt::Value(list);
}

// The getter of a read-only field holding a part of the instance (a member of boxable class): it
// reads as the live part, like any such field, but the part is not replaced by a write.
//   c.field("m_nodeA", &readPart<&P2Contact::m_nodeA>, nullptr);
template <auto Member, class C>
rt::Value readPart(rt::Object& o, C& self) {
    return rt::partOf(o, self.*Member);
}

// The world's contact filter and contact listener as a script sets them, by the world's setters
// or by the contact manager's fields: the object is kept alive while the world holds it, and null
// stands for the shared default one (the manager always has a filter and a listener).
void setContactFilterByName(P2World& world, const rt::Value& filter);
void setContactListenerByName(P2World& world, const rt::Value& listener);

// User data written by name at `member` (the m_userData of one of the world's bodies, fixtures or
// joints), to be stored there. The library keeps only a plain pointer, so the object is kept alive
// with the member (rt::keepFor) until it is written again by name or the world ends. User data the
// owner's code set (the engine finds an actor from its body and fixtures through it) is not
// replaced: the write is traced and `current` comes back, as it does for an owner outside any
// world.
rt::Object* userDataByName(const P2World* world, rt::Object* const* member, rt::Object* current,
                           const rt::Value& data);

// An object made by name from a definition whose user data a script wrote by name: what kept that
// user data alive for the definition's member (`defMember`) is kept for the made object's member
// too, as if written by name there.
void adoptUserData(const P2World& world, rt::Object* const* member, rt::Object* const* defMember);

// The user data field and setter by name of a body, fixture or joint: through userDataByName,
// for the world its body or bodies are in.
template <class T, P2World* (*worldOf)(const T&)>
void writeUserData(T& owner, const rt::Value& data) {
    owner.m_userData = userDataByName(worldOf(owner), &owner.m_userData, owner.m_userData, data);
}

// Whether the contact is one the world lists now (a walk of its contact list).
bool listsContact(const P2World& world, const contacts::P2Contact* contact);

}  // namespace physics2d::dynamics
