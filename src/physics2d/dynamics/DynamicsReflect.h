#pragma once
// What the dynamics Reflect files share: script functions adapted to the world's query callbacks
// and lists of the world's instances.

#include <functional>
#include <memory>
#include <vector>

#include "physics2d/P2Classes.h"

namespace physics2d::dynamics {

class P2Fixture;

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
