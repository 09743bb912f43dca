#pragma once
// Points and rectangles that an object holds by value, reached by name as fields: a read gives the
// member itself as an object (kept alive by its holder), so that writes through it change the
// holder's; a write copies the given point's or rectangle's value in, and anything else is
// ignored.

#include <memory>

#include "kit/geom/Point.h"
#include "kit/geom/Rectangle.h"

namespace kit {

inline void copyInto(Rectangle& to, const Rectangle& from) {
    to.copyFrom(from);
}
inline void copyInto(Point& to, const Point& from) {
    to.setTo(from.x, from.y);
}

template <class Holder, class T, T Holder::*member>
rt::Value heldGeometry(Holder& holder) {
    return rt::Value(std::shared_ptr<T>(holder.shared_from_this(), &(holder.*member)));
}

template <class Holder, class T, T Holder::*member>
void setHeldGeometry(Holder& holder, const rt::Value& v) {
    if (auto given = v.as<T>()) copyInto(holder.*member, *given);
}

}  // namespace kit
