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
//   c.field("m_proxyA", &rt::readMember<&F::m_proxyA>, &rt::writeKept<&F::m_proxyA>);
//       a plain pointer member written by name from a script's object: the instance only points
//       at it, so what keeps the object alive is kept with the member (see keepFor).

#include <memory>
#include <type_traits>

#include "rt/Boxed.h"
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

// Keeps `kept` alive for the plain pointer member at `member`: until the member is kept for again
// (null lets go) or `holderOwner`, what keeps the instance holding the member alive, ends. Without
// a holder's owner (an instance its world or its owner's code keeps, or a holder an operation does
// not see) it is kept until the member is written again by name.
void keepFor(const void* member, std::shared_ptr<void> kept,
             const std::shared_ptr<void>& holderOwner = nullptr);
// What keepFor keeps for the member now, if anything.
std::shared_ptr<void> keptFor(const void* member);

template <auto Member>
void writeKept(Object& o, typename detail::MemberParts<decltype(Member)>::Owner& self,
               const Value& v) {
    using Type = typename detail::MemberParts<decltype(Member)>::Type;
    using Pointee = std::remove_cv_t<std::remove_pointer_t<Type>>;
    Type p = ConvOf<Type>::from(v);
    // An object is kept itself; a boxed instance by what keeps the box's instance alive.
    std::shared_ptr<void> kept;
    if (p) kept = std::is_base_of_v<Object, Pointee> ? v.asObject() : ownerOf(*v.asObject());
    keepFor(&(self.*Member), std::move(kept), ownerOf(o));
    self.*Member = p;
}

}  // namespace rt
