#pragma once
// Small helpers of the by-name physics tests: vectors as script values and back, the numbers a
// value carries, and a call by name.

#include <vector>

#include "physics2d/P2Classes.h"
#include "physics2d/common/math/P2Vec2.h"
#include "rt/Runtime.h"

namespace bynametest {

inline rt::Value vec(double x, double y) {
    return rt::Conv<physics2d::common::math::P2Vec2>::to(physics2d::common::math::P2Vec2(x, y));
}

inline physics2d::common::math::P2Vec2 vecOf(const rt::Value& v) {
    return rt::Conv<physics2d::common::math::P2Vec2>::from(v);
}

inline double num(const rt::Value& v) {
    return rt::Conv<double>::from(v);
}

// Numbers of a value: a vector's x and y, a number or Bool alone, nothing for null.
inline std::vector<double> numbersOf(const rt::Value& v) {
    if (v.isNull()) return {};
    if (auto* p = rt::Conv<physics2d::common::math::P2Vec2*>::from(v)) return {p->x, p->y};
    return {rt::Conv<double>::from(v)};
}

inline rt::Value call(const rt::Ref& obj, const char* name, std::vector<rt::Value> args = {}) {
    return rt::callMethod(*obj, name, args);
}

}  // namespace bynametest
