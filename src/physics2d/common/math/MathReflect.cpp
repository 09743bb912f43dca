// Vectors, rotations and transforms by name, for scripts and data.

#include "physics2d/P2Classes.h"
#include "physics2d/common/math/P2Transform.h"

namespace physics2d::common::math {

RT_DEFINE_BOXED(P2Vec2, "physics2d.common.math.P2Vec2", rt::Object) {
    c.ctor<double, double>();
    c.field("x", &P2Vec2::x);
    c.field("y", &P2Vec2::y);
    c.method("copy", &P2Vec2::copy);
    // In place on the boxed vector; the length before scaling is dropped, as by-name callers use
    // the vector itself.
    c.method(
        "normalize", +[](P2Vec2& v) { v.normalize(); });
    c.method(
        "add", +[](P2Vec2& v, const P2Vec2& o) { v.add(o); });
    c.method(
        "subtract", +[](P2Vec2& v, const P2Vec2& o) { v.subtract(o); });
    c.method(
        "multiply", +[](P2Vec2& v, double a) { v.multiply(a); });
    c.method("winding", &P2Vec2::winding);
}

RT_DEFINE_BOXED(P2Mat22, "physics2d.common.math.P2Mat22", rt::Object) {
    c.ctor<>();
    c.field("col1", &P2Mat22::col1);
    c.field("col2", &P2Mat22::col2);
    c.method(
        "setAngle", +[](P2Mat22& m, double angle) { m.setAngle(angle); });
    c.method("multiplyV", &P2Mat22::multiplyV);
}

RT_DEFINE_BOXED(P2Transform, "physics2d.common.math.P2Transform", rt::Object) {
    c.ctor<>();
    c.field("position", &P2Transform::position);
    c.field("R", &P2Transform::R);
    c.method("multiply", &P2Transform::multiply);
}

}  // namespace physics2d::common::math
