#pragma once
// What the dynamics Reflect files share: parts of an instance answered as boxes aliasing them,
// instances of classes described in other folders of the library reached through their dotted
// names, and script functions adapted to the world's query callbacks.

#include <functional>
#include <memory>
#include <vector>

#include "physics2d/P2Classes.h"

namespace physics2d::dynamics {

class P2Fixture;

// A box standing for part of an instance (the instance's own object, not a copy), keeping the
// instance's owner alive.
template <class T>
rt::Value aliasOf(const std::shared_ptr<void>& owner, T& part) {
    return rt::Value(rt::box(std::shared_ptr<T>(owner, &part)));
}

// Classes of the collision, common, contact and joint folders are described in their own
// Reflect files; the dynamics classes reach them through the registry by dotted name, so that
// they depend on nothing but the instance's type. Each such class is the root of its boxable
// hierarchy, so a box of it holds a plain pointer to the instance.
//   boxAs: p as an instance of the class named (borrowed when owner is empty); null for a null
//          p, and traced null while no class of that name is registered.
//   unboxAs: the instance behind v when v is a box of that class (or a subclass), else nullptr.
rt::Value boxAs(const char* dottedName, std::shared_ptr<void> owner, const void* p);
const void* unboxedAs(const char* dottedName, const rt::Value& v);
template <class T>
T* unboxAs(const char* dottedName, const rt::Value& v) {
    return static_cast<T*>(const_cast<void*>(unboxedAs(dottedName, v)));
}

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

}  // namespace physics2d::dynamics
