#pragma once
// The one growth rule of the solver's and the broad phase's reused buffers.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace physics2d::common {

// Grows v to at least count elements, at least doubling it, so that a growing scene costs few
// reallocations; new elements are value-initialised (null pointers), the others stay as they are.
// A count of 0 or less asks for nothing.
template <class T>
void growTo(std::vector<T>& v, long long count) {
    if (count <= 0 || v.size() >= static_cast<std::size_t>(count)) return;
    v.resize(std::max(static_cast<std::size_t>(count), 2 * v.size()));
}

}  // namespace physics2d::common
