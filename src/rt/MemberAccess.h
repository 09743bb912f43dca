#pragma once
// Stored members offered by name in a form other than a plain read and write, for
// ClassBuilder::field(name, get, set):
//   c.field("layers", &rt::readMember<&Engine::layers>, nullptr);
//       reads through the member's converter; with a null setter a write by name is traced and
//       changes nothing. For members the owner keeps in step with other state (a table indexed by
//       ids, a list a loop walks).
//   c.field("lastBounds", &rt::readCopy<&Mask::lastBounds>, &rt::writeCopy<&Mask::lastBounds>);
//       an object held by value inside another (a geometry record kept as a member) cannot be
//       shared by name as it is: it reads as a clone and is written from a copy of an object of
//       its class (anything else leaves it as it is). The member's class offers clone() and
//       copyFrom().

#include <memory>

#include "rt/Conv.h"
#include "rt/Object.h"
#include "rt/Value.h"

namespace rt {

template <auto Member, class C>
Value readMember(Object&, C& self) {
    return ConvOf<decltype(self.*Member)>::to(self.*Member);
}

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
