#pragma once
// A stored member as a read-only field by name, for ClassBuilder::field with a null setter:
//   c.field("layers", &rt::readMember<&Engine::layers>, nullptr);
// It reads through the member's converter and a write by name is traced and changes nothing. For
// members the owner keeps in step with other state (a table indexed by ids, a list a loop walks).

#include "rt/Conv.h"
#include "rt/Object.h"

namespace rt {

template <auto Member, class C>
Value readMember(Object&, C& self) {
    return ConvOf<decltype(self.*Member)>::to(self.*Member);
}

}  // namespace rt
