#pragma once
// Calls by name shared by the collision tests: operations, fields, instances and statics of the
// classes reached by dotted name, and a transform made by name.

#include <vector>

#include "physics2d/ByNameValues.h"
#include "rt/Runtime.h"

namespace collisiontest {

inline rt::Value call(const rt::Value& obj, const char* name, std::vector<rt::Value> args = {}) {
    return rt::callMethod(*obj.asObject(), name, args);
}
inline rt::Value get(const rt::Value& obj, const char* name) {
    return rt::getField(*obj.asObject(), name);
}
inline rt::Value make(const char* dotted, std::vector<rt::Value> args = {}) {
    return rt::Value(rt::createInstance(dotted, args));
}
inline rt::Value callStatic(const char* dotted, const char* name, std::vector<rt::Value> args) {
    return rt::callStatic(*rt::resolveClass(dotted), name, args);
}

// A transform by name: position (x, y), rotation by angle.
inline rt::Value transform(double x, double y, double angle = 0) {
    rt::Value xf = make("physics2d.common.math.P2Transform", {bynametest::vec(x, y)});
    call(get(xf, "R"), "set", {rt::Value(angle)});
    return xf;
}

}  // namespace collisiontest
