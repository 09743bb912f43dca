/*
 * Gathers stateless static math over P2Vec2, P2Mat22 and P2Transform: dot and cross products,
 * matrix-vector and matrix-matrix products, transforms, component-wise abs, min, max and clamp,
 * and scalar helpers. Plain variants return new values. Each pooled variant and mulXT compute the
 * same value and copy it into a slot from P2Vec2::getFromPool, so the returned reference is
 * overwritten once the pool hands that slot out again.
 */
#pragma once
// Static vector and matrix helpers. Results are values, except the pooled variants, which return
// vectors of the per-step pool.

#include <cstdint>

#include "physics2d/common/math/P2Mat22.h"
#include "physics2d/common/math/P2Transform.h"
#include "physics2d/common/math/P2Vec2.h"

namespace physics2d::common::math {

class P2Math {
public:
    // The smallest positive normal double and the largest finite double.
    static constexpr double MIN_VALUE = 2.2250738585072014e-308;
    static constexpr double MAX_VALUE = 1.7976931348623157e308;
    // Defined in P2Math.cpp; the identity transform has zero position and an identity rotation.
    static const P2Vec2 p2Vec2_zero;
    static const P2Mat22 p2Mat22_identity;
    static const P2Transform p2Transform_identity;

    static bool isValid(double x);
    static double dot(const P2Vec2& a, const P2Vec2& b) { return a.x * b.x + a.y * b.y; }
    // The z component of the cross product of (a, 0) and (b, 0); for example, (1,0) and (0,1) give
    // 1.
    static double crossVV(const P2Vec2& a, const P2Vec2& b) { return a.x * b.y - a.y * b.x; }
    // Crosses a with s along z, giving (s a.y, -s a.x); for example, a=(1,0) and s=2 give (0,-2).
    // crossFV takes the opposite order and so returns the negation, (0,2).
    static P2Vec2 crossVF(const P2Vec2& a, double s) { return P2Vec2(s * a.y, -s * a.x); }
    static P2Vec2 crossFV(double s, const P2Vec2& a) { return P2Vec2(-s * a.y, s * a.x); }
    // A v equals v.x col1 + v.y col2, because the matrix is stored by columns.
    static P2Vec2 mulMV(const P2Mat22& A, const P2Vec2& v) {
        return P2Vec2(A.col1.x * v.x + A.col2.x * v.y, A.col1.y * v.x + A.col2.y * v.y);
    }
    // A^T v: each component is v dotted with one column, which undoes mulMV when A is a rotation.
    static P2Vec2 mulTMV(const P2Mat22& A, const P2Vec2& v) {
        return P2Vec2(dot(v, A.col1), dot(v, A.col2));
    }
    static P2Vec2 mulX(const P2Transform& T, const P2Vec2& v) { return T.multiply(v); }
    static P2Vec2 mulXT_value(const P2Transform& T, const P2Vec2& v) { return T.multiplyT(v); }
    // Pooled variants.
    static P2Vec2& crossVFPooled(const P2Vec2& a, double s) {
        // The result lives in a shared slot, so the caller must use or copy it before the pool
        // cycles back to that slot.
        return P2Vec2::getFromPool().setV(crossVF(a, s));
    }
    static P2Vec2& crossFVPooled(double s, const P2Vec2& a) {
        return P2Vec2::getFromPool().setV(crossFV(s, a));
    }
    static P2Vec2& mulMVPooled(const P2Mat22& A, const P2Vec2& v) {
        return P2Vec2::getFromPool().setV(mulMV(A, v));
    }
    static P2Vec2& mulTMVPooled(const P2Mat22& A, const P2Vec2& v) {
        return P2Vec2::getFromPool().setV(mulTMV(A, v));
    }
    static P2Vec2& mulXPooled(const P2Transform& T, const P2Vec2& v) {
        return P2Vec2::getFromPool().setV(T.multiply(v));
    }
    // Always a pool vector: R^T * (v - position).
    static P2Vec2& mulXT(const P2Transform& T, const P2Vec2& v, bool = false) {
        return P2Vec2::getFromPool().setV(T.multiplyT(v));
    }
    static P2Vec2 addVV(const P2Vec2& a, const P2Vec2& b) { return P2Vec2(a.x + b.x, a.y + b.y); }
    static P2Vec2 subtractVV(const P2Vec2& a, const P2Vec2& b) {
        return P2Vec2(a.x - b.x, a.y - b.y);
    }
    static P2Vec2& subtractVVPooled(const P2Vec2& a, const P2Vec2& b) {
        // Writes the difference straight into the slot instead of building a temporary through
        // subtractVV.
        return P2Vec2::getFromPool().set(a.x - b.x, a.y - b.y);
    }
    static double distance(const P2Vec2& a, const P2Vec2& b);
    static double distanceSquared(const P2Vec2& a, const P2Vec2& b) {
        double cx = a.x - b.x, cy = a.y - b.y;
        return cx * cx + cy * cy;
    }
    static P2Vec2 mulFV(double s, const P2Vec2& a) { return P2Vec2(s * a.x, s * a.y); }
    static P2Mat22 addMM(const P2Mat22& A, const P2Mat22& B) {
        return P2Mat22::fromVV(addVV(A.col1, B.col1), addVV(A.col2, B.col2));
    }
    static P2Mat22 mulMM(const P2Mat22& A, const P2Mat22& B) {
        return P2Mat22::fromVV(mulMV(A, B.col1), mulMV(A, B.col2));
    }
    // Computes A^T B: entry (i, j) is column i of A dotted with column j of B.
    static P2Mat22 mulTMM(const P2Mat22& A, const P2Mat22& B) {
        return P2Mat22::fromVV(P2Vec2(dot(A.col1, B.col1), dot(A.col2, B.col1)),
                               P2Vec2(dot(A.col1, B.col2), dot(A.col2, B.col2)));
    }
    static double abs(double x) { return x > 0 ? x : -x; }
    static P2Vec2 absV(const P2Vec2& a) { return P2Vec2(abs(a.x), abs(a.y)); }
    static P2Mat22 absM(const P2Mat22& A) { return P2Mat22::fromVV(absV(A.col1), absV(A.col2)); }
    static double min(double a, double b) { return a < b ? a : b; }
    static double max(double a, double b) { return a > b ? a : b; }
    static P2Vec2 minV(const P2Vec2& a, const P2Vec2& b) {
        return P2Vec2(min(a.x, b.x), min(a.y, b.y));
    }
    static P2Vec2 maxV(const P2Vec2& a, const P2Vec2& b) {
        return P2Vec2(max(a.x, b.x), max(a.y, b.y));
    }
    // Assumes low <= high. A value below low returns low and one above high returns high.
    static double clamp(double a, double low, double high) {
        return a < low ? low : (a > high ? high : a);
    }
    static P2Vec2 clampV(const P2Vec2& a, const P2Vec2& low, const P2Vec2& high) {
        // Component-wise, with the upper bound applied first: a=(5,-3), low=(0,0), high=(2,2)
        // gives (2,-3), then (2,0).
        return maxV(low, minV(a, high));
    }
    template <class T>
    static void swap(T* a, T* b) {
        // Exchanges only the first element each pointer addresses, so both pointers must be
        // non-null.
        T t = a[0];
        a[0] = b[0];
        b[0] = t;
    }
    // 2r - 1 with r uniform in [0, 1).
    static double random();
    static double randomRange(double lo, double hi);
    static int nextPowerOfTwo(int x);
    // A power of two has one set bit, so x & (x-1) clears it to zero: 8 & 7 is 0, but 6 & 5 is 4.
    // Zero and negatives fail the x > 0 test.
    static bool isPowerOfTwo(int x) { return x > 0 && (x & (x - 1)) == 0; }
};

}  // namespace physics2d::common::math
