#pragma once
// Objects held by value inside another (a geometry record kept as a member) cannot be shared by
// name as they are: by name such a member reads as a clone of it and is written from a copy of an
// object of its class (anything else leaves it as it is). The member's class offers clone() and
// copyFrom().

#include <memory>

#include "rt/Value.h"

namespace rt {

namespace detail {
template <class M>
struct MemberParts;
template <class C, class V>
struct MemberParts<V C::*> {
    using Owner = C;
    using Type = V;
};
}  // namespace detail

template <auto Member>
Value readCopy(typename detail::MemberParts<decltype(Member)>::Owner& owner) {
    return Value((owner.*Member).clone());
}

template <auto Member>
void writeCopy(typename detail::MemberParts<decltype(Member)>::Owner& owner, const Value& v) {
    using Type = typename detail::MemberParts<decltype(Member)>::Type;
    if (auto from = v.as<Type>()) (owner.*Member).copyFrom(*from);
}

}  // namespace rt
