// Vectors, matrices, transforms, sweeps and the math functions by name, for scripts and data.
// Operations that change their receiver in place answer nothing by name (the receiver is the
// caller's already); pooled results are the pool's own vectors, as the step's code sees them.

#include <vector>

#include "physics2d/P2Classes.h"
#include "physics2d/common/math/P2Mat33.h"
#include "physics2d/common/math/P2Math.h"
#include "physics2d/common/math/P2Sweep.h"
#include "physics2d/common/math/P2Transform.h"
#include "physics2d/common/math/P2Vec3.h"
#include "rt/List.h"

namespace physics2d::common::math {

namespace {

// A result vector by name: a pool vector when pooled, else a new one.
rt::Value pooledOr(bool pooled, const P2Vec2& v) {
    // The result is copied into a vector taken from the pool and answered as a pointer to it, so
    // the caller holds the pool's vector rather than its own copy.
    if (pooled) return rt::Conv<P2Vec2*>::to(&P2Vec2::getFromPool().setV(v));
    // Unpooled results go out as a new P2Vec2 value, apart from the pool.
    return rt::Conv<P2Vec2>::to(v);
}

// An out-parameter given by name: the operation writes into the object given and answers it.
template <class T, class F>
rt::Value intoOut(const rt::Value& out, F write) {
    // An out value that does not convert to a T pointer, null included, gives a null target.
    T* target = rt::Conv<T*>::from(out);
    // Then nothing is written and the call answers null instead of the out object.
    if (!target) return {};
    write(*target);
    // Answers the very value given, so a script gets its own object back with the result in it.
    return out;
}

}  // namespace

RT_DEFINE_BOXED(P2Vec2, "physics2d.common.math.P2Vec2", rt::Object) {
    c.ctor<double, double>();
    c.field("x", &P2Vec2::x);
    c.field("y", &P2Vec2::y);
    // The pool's bookkeeping reads by name; it is the step's to move.
    c.staticProperty("pool", [] {
        // Built anew at each read: a list of pointers to every pool slot, in index order, not
        // copies of the vectors.
        std::vector<P2Vec2*> vectors;
        for (std::size_t i = 0; i < P2Vec2::poolSize(); ++i) vectors.push_back(&P2Vec2::poolAt(i));
        return vectors;
    });
    // The pool index read by name as a 32-bit integer.
    c.staticProperty("pooli", [] { return static_cast<int32_t>(P2Vec2::pooli); });
    c.staticMethod("make", &P2Vec2::make);
    c.staticMethod("freePool", &P2Vec2::freePool);
    // The unary plus turns each captureless lambda into a plain function pointer for registration.
    c.staticMethod(
        "getFromPool", +[] { return &P2Vec2::getFromPool(); });
    c.method(
        "setZero", +[](P2Vec2& v) { v.setZero(); });
    c.method(
        "reset", +[](P2Vec2& v) { v.reset(); });
    c.method(
        "set", +[](P2Vec2& v, double x, double y) { v.set(x, y); });
    c.method(
        "setV", +[](P2Vec2& v, const P2Vec2& o) { v.setV(o); });
    // getNegative answers its result by value; negativeSelf below changes the receiver instead.
    c.method("getNegative", &P2Vec2::getNegative);
    // The C++ call answers a reference; by name that becomes a pointer to the same vector, not a
    // copy.
    c.method(
        "getNegativePooled", +[](P2Vec2& v) { return &v.getNegativePooled(); });
    c.method(
        "negativeSelf", +[](P2Vec2& v) { v.negativeSelf(); });
    // copy(true) gives a pool vector holding the receiver's value, copy(false) a new independent
    // one.
    c.method(
        "copy", +[](P2Vec2& v, bool pooled) { return pooledOr(pooled, v); });
    c.method(
        "add", +[](P2Vec2& v, const P2Vec2& o) { v.add(o); });
    c.method(
        "subtract", +[](P2Vec2& v, const P2Vec2& o) { v.subtract(o); });
    c.method(
        "multiply", +[](P2Vec2& v, double a) { v.multiply(a); });
    c.method(
        "mulM", +[](P2Vec2& v, const P2Mat22& m) { v.mulM(m); });
    c.method(
        "mulTM", +[](P2Vec2& v, const P2Mat22& m) { v.mulTM(m); });
    c.method(
        "crossVF", +[](P2Vec2& v, double s) { v.crossVF(s); });
    c.method(
        "crossFV", +[](P2Vec2& v, double s) { v.crossFV(s); });
    c.method(
        "minV", +[](P2Vec2& v, const P2Vec2& o) { v.minV(o); });
    c.method(
        "maxV", +[](P2Vec2& v, const P2Vec2& o) { v.maxV(o); });
    c.method(
        "abs", +[](P2Vec2& v) { v.abs(); });
    // Bound directly: their C++ results are what scripts get.
    c.method("length", &P2Vec2::length);
    c.method("lengthSquared", &P2Vec2::lengthSquared);
    c.method("normalize", &P2Vec2::normalize);
    c.method("perpDot", &P2Vec2::perpDot);
    c.method("winding", &P2Vec2::winding);
    c.method("isValid", &P2Vec2::isValid);
}

// Unlike P2Vec2, no pool or pooled variants are registered for P2Vec3.
RT_DEFINE_BOXED(P2Vec3, "physics2d.common.math.P2Vec3", rt::Object) {
    c.ctor<double, double, double>();
    c.field("x", &P2Vec3::x);
    c.field("y", &P2Vec3::y);
    c.field("z", &P2Vec3::z);
    c.method(
        "setZero", +[](P2Vec3& v) { v.setZero(); });
    c.method(
        "set", +[](P2Vec3& v, double x, double y, double z) { v.set(x, y, z); });
    c.method(
        "setV", +[](P2Vec3& v, const P2Vec3& o) { v.setV(o); });
    c.method("getNegative", &P2Vec3::getNegative);
    c.method(
        "negativeSelf", +[](P2Vec3& v) { v.negativeSelf(); });
    c.method("copy", &P2Vec3::copy);
    c.method(
        "add", +[](P2Vec3& v, const P2Vec3& o) { v.add(o); });
    c.method(
        "subtract", +[](P2Vec3& v, const P2Vec3& o) { v.subtract(o); });
    c.method(
        "multiply", +[](P2Vec3& v, double a) { v.multiply(a); });
}

RT_DEFINE_BOXED(P2Mat22, "physics2d.common.math.P2Mat22", rt::Object) {
    c.ctor<>();
    c.field("col1", &P2Mat22::col1);
    c.field("col2", &P2Mat22::col2);
    // fromAngle and fromVV answer new matrices; setAngle and setVV below fill the receiver
    // instead.
    c.staticMethod("fromAngle", &P2Mat22::fromAngle);
    c.staticMethod("fromVV", &P2Mat22::fromVV);
    // set is setAngle by another name: col1 becomes (cos, sin) and col2 (-sin, cos).
    c.method(
        "set", +[](P2Mat22& m, double angle) { m.set(angle); });
    c.method(
        "setAngle", +[](P2Mat22& m, double angle) { m.setAngle(angle); });
    c.method(
        "setVV", +[](P2Mat22& m, const P2Vec2& c1, const P2Vec2& c2) { m.setVV(c1, c2); });
    // copy answers a separate matrix; setM copies another matrix's columns into the receiver.
    c.method("copy", &P2Mat22::copy);
    c.method(
        "setM", +[](P2Mat22& m, const P2Mat22& o) { m.setM(o); });
    c.method(
        "addM", +[](P2Mat22& m, const P2Mat22& o) { m.addM(o); });
    // multiplyV answers a new vector and changes neither the matrix nor v.
    c.method("multiplyV", &P2Mat22::multiplyV);
    c.method(
        "setIdentity", +[](P2Mat22& m) { m.setIdentity(); });
    c.method(
        "setZero", +[](P2Mat22& m) { m.setZero(); });
    // The angle of col1 from atan2, within -pi..pi.
    c.method("getAngle", &P2Mat22::getAngle);
    // Writes the inverse into out. Example: [2 0; 0 4] has determinant 8, so out becomes [0.5 0; 0
    // 0.25]; a singular receiver makes out the zero matrix.
    c.method(
        "getInverse", +[](P2Mat22& m, const rt::Value& out) {
            return intoOut<P2Mat22>(out, [&](P2Mat22& o) { m.getInverse(o); });
        });
    // Solves receiver * out = (bX, bY). Example: [2 0; 0 4] with b (2, 8) gives out (1, 2); a
    // singular matrix gives (0, 0).
    c.method(
        "solve", +[](P2Mat22& m, const rt::Value& out, double bX, double bY) {
            return intoOut<P2Vec2>(out, [&](P2Vec2& o) { m.solve(o, bX, bY); });
        });
    // Calls abs on each column in place.
    c.method(
        "abs", +[](P2Mat22& m) { m.abs(); });
}

RT_DEFINE_BOXED(P2Mat33, "physics2d.common.math.P2Mat33", rt::Object) {
    // Columns left out are zero, as with none given.
    c.ctor<P2Vec3, P2Vec3, P2Vec3>();
    c.field("col1", &P2Mat33::col1);
    c.field("col2", &P2Mat33::col2);
    c.field("col3", &P2Mat33::col3);
    // setVVV replaces all three columns of the receiver.
    c.method(
        "setVVV", +[](P2Mat33& m, const P2Vec3& c1, const P2Vec3& c2, const P2Vec3& c3) {
            m.setVVV(c1, c2, c3);
        });
    c.method("copy", &P2Mat33::copy);
    c.method(
        "setM", +[](P2Mat33& m, const P2Mat33& o) { m.setM(o); });
    c.method(
        "addM", +[](P2Mat33& m, const P2Mat33& o) { m.addM(o); });
    c.method(
        "setIdentity", +[](P2Mat33& m) { m.setIdentity(); });
    c.method(
        "setZero", +[](P2Mat33& m) { m.setZero(); });
    // solve22 writes into a P2Vec2 out and solve33 into a P2Vec3 out; an out of the wrong type or
    // null changes nothing and answers null.
    c.method(
        "solve22", +[](P2Mat33& m, const rt::Value& out, double bX, double bY) {
            return intoOut<P2Vec2>(out, [&](P2Vec2& o) { m.solve22(o, bX, bY); });
        });
    c.method(
        "solve33", +[](P2Mat33& m, const rt::Value& out, double bX, double bY, double bZ) {
            return intoOut<P2Vec3>(out, [&](P2Vec3& o) { m.solve33(o, bX, bY, bZ); });
        });
}

RT_DEFINE_BOXED(P2Transform, "physics2d.common.math.P2Transform", rt::Object) {
    // A transform made by name takes a position and a rotation matrix.
    c.ctor<P2Vec2, P2Mat22>();
    c.field("position", &P2Transform::position);
    c.field("R", &P2Transform::R);
    c.method(
        "initialize",
        +[](P2Transform& t, const P2Vec2& pos, const P2Mat22& r) { t.initialize(pos, r); });
    c.method(
        "setIdentity", +[](P2Transform& t) { t.setIdentity(); });
    c.method(
        "set", +[](P2Transform& t, const P2Transform& o) { t.set(o); });
    c.method("getAngle", &P2Transform::getAngle);
    c.method("multiply", &P2Transform::multiply);
}

RT_DEFINE_BOXED(P2Sweep, "physics2d.common.math.P2Sweep", rt::Object) {
    c.ctor<>();
    c.field("localCenter", &P2Sweep::localCenter);
    c.field("c0", &P2Sweep::c0);
    c.field("c", &P2Sweep::c);
    c.field("a0", &P2Sweep::a0);
    c.field("a", &P2Sweep::a);
    c.field("t0", &P2Sweep::t0);
    c.method(
        "set", +[](P2Sweep& s, const P2Sweep& o) { s.set(o); });
    c.method("copy", &P2Sweep::copy);
    // A null transform is skipped without error; otherwise getTransform writes into it with alpha
    // passed through, and the call answers nothing.
    c.method(
        "getTransform", +[](P2Sweep& s, P2Transform* xf, double alpha) {
            if (xf) s.getTransform(*xf, alpha);
        });
    c.method("advance", &P2Sweep::advance);
}

RT_DEFINE_BOXED(P2Math, "physics2d.common.math.P2Math", rt::Object) {
    // The constants read by name as copies: a write to one changes nothing shared.
    c.staticProperty("p2Vec2_zero", [] { return P2Math::p2Vec2_zero; });
    c.staticProperty("p2Mat22_identity", [] { return P2Math::p2Mat22_identity; });
    c.staticProperty("p2Transform_identity", [] { return P2Math::p2Transform_identity; });
    c.staticField("MIN_VALUE", &P2Math::MIN_VALUE);
    c.staticField("MAX_VALUE", &P2Math::MAX_VALUE);
    // isValid, dot and crossVV answer plain values and are bound directly.
    c.staticMethod("isValid", &P2Math::isValid);
    c.staticMethod("dot", &P2Math::dot);
    c.staticMethod("crossVV", &P2Math::crossVV);
    c.staticMethod(
        "crossVF", +[](const P2Vec2& a, double s, bool pooled) {
            return pooledOr(pooled, P2Math::crossVF(a, s));
        });
    c.staticMethod(
        "crossFV", +[](double s, const P2Vec2& a, bool pooled) {
            return pooledOr(pooled, P2Math::crossFV(s, a));
        });
    c.staticMethod(
        "mulMV", +[](const P2Mat22& m, const P2Vec2& v, bool pooled) {
            return pooledOr(pooled, P2Math::mulMV(m, v));
        });
    c.staticMethod(
        "mulTMV", +[](const P2Mat22& m, const P2Vec2& v, bool pooled) {
            return pooledOr(pooled, P2Math::mulTMV(m, v));
        });
    c.staticMethod(
        "mulX", +[](const P2Transform& t, const P2Vec2& v, bool pooled) {
            // mulX follows the same choice; mulXT below does not.
            return pooledOr(pooled, P2Math::mulX(t, v));
        });
    // Always a pool vector; the third argument is accepted and has no effect.
    c.staticMethod(
        "mulXT", +[](const P2Transform& t, const P2Vec2& v, bool) { return &P2Math::mulXT(t, v); });
    // addVV and subtractVV are bound directly; subtractVVPooled is answered as a pointer to the
    // vector the C++ call returns by reference.
    c.staticMethod("addVV", &P2Math::addVV);
    c.staticMethod("subtractVV", &P2Math::subtractVV);
    c.staticMethod(
        "subtractVVPooled",
        +[](const P2Vec2& a, const P2Vec2& b) { return &P2Math::subtractVVPooled(a, b); });
    c.staticMethod("distance", &P2Math::distance);
    c.staticMethod("distanceSquared", &P2Math::distanceSquared);
    c.staticMethod("mulFV", &P2Math::mulFV);
    c.staticMethod("addMM", &P2Math::addMM);
    c.staticMethod("mulMM", &P2Math::mulMM);
    c.staticMethod("mulTMM", &P2Math::mulTMM);
    c.staticMethod("abs", &P2Math::abs);
    c.staticMethod("absV", &P2Math::absV);
    c.staticMethod("absM", &P2Math::absM);
    // min, max and clamp and their vector forms are bound directly, each answering its result.
    c.staticMethod("min", &P2Math::min);
    c.staticMethod("max", &P2Math::max);
    c.staticMethod("minV", &P2Math::minV);
    c.staticMethod("maxV", &P2Math::maxV);
    c.staticMethod("clamp", &P2Math::clamp);
    c.staticMethod("clampV", &P2Math::clampV);
    // By name the two arrays are lists: their first entries change places.
    c.staticMethod(
        "swap", +[](const rt::Value& a, const rt::Value& b) {
            // A value that is not a list gives a null handle, and then nothing changes.
            auto la = a.as<rt::List>(), lb = b.as<rt::List>();
            // Both lists must be non-empty; only index 0 moves. Example: [a, x] and [b] become [b,
            // x] and [a].
            if (la && lb && !la->empty() && !lb->empty()) std::swap(la->items()[0], lb->items()[0]);
        });
    c.staticMethod("random", &P2Math::random);
    c.staticMethod("randomRange", &P2Math::randomRange);
    c.staticMethod("nextPowerOfTwo", &P2Math::nextPowerOfTwo);
    c.staticMethod("isPowerOfTwo", &P2Math::isPowerOfTwo);
}

}  // namespace physics2d::common::math
