#pragma once
// A 2-vector of doubles. Vectors are values; the per-step pool hands out references to
// reusable slots for callers that want the pooled behaviour (a pooled vector stays valid until
// the next world step or 501 further pool requests).

#include <cmath>
#include <cstddef>

namespace physics2d::common::math {

class P2Mat22;

class P2Vec2 {
public:
    double x = 0;
    double y = 0;

    constexpr P2Vec2() = default;
    constexpr P2Vec2(double xx, double yy) : x(xx), y(yy) {}

    static P2Vec2 make(double xx, double yy) { return P2Vec2(xx, yy); }

    P2Vec2& setZero() {
        x = y = 0;
        return *this;
    }
    P2Vec2& reset() { return setZero(); }
    P2Vec2& set(double xx = 0, double yy = 0) {
        x = xx;
        y = yy;
        return *this;
    }
    P2Vec2& setV(const P2Vec2& v) {
        x = v.x;
        y = v.y;
        return *this;
    }
    P2Vec2 getNegative() const { return P2Vec2(-x, -y); }
    P2Vec2& getNegativePooled() const;
    P2Vec2& negativeSelf() {
        x = -x;
        y = -y;
        return *this;
    }
    P2Vec2 copy() const { return *this; }
    P2Vec2& copyPooled() const;
    P2Vec2& add(const P2Vec2& v) {
        x += v.x;
        y += v.y;
        return *this;
    }
    P2Vec2& subtract(const P2Vec2& v) {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    P2Vec2& multiply(double a) {
        x *= a;
        y *= a;
        return *this;
    }
    P2Vec2& mulM(const P2Mat22& a);
    P2Vec2& mulTM(const P2Mat22& a);
    P2Vec2& crossVF(double s) {
        double t = x;
        x = s * y;
        y = -s * t;
        return *this;
    }
    P2Vec2& crossFV(double s) {
        double t = x;
        x = -s * y;
        y = s * t;
        return *this;
    }
    P2Vec2& minV(const P2Vec2& v) {
        x = x < v.x ? x : v.x;
        y = y < v.y ? y : v.y;
        return *this;
    }
    P2Vec2& maxV(const P2Vec2& v) {
        x = x > v.x ? x : v.x;
        y = y > v.y ? y : v.y;
        return *this;
    }
    P2Vec2& abs() {
        x = x < 0 ? -x : x;
        y = y < 0 ? -y : y;
        return *this;
    }
    double length() const { return std::sqrt(x * x + y * y); }
    double lengthSquared() const { return x * x + y * y; }
    // Scales to unit length and returns the old length; a vector shorter than the smallest
    // normal double is left as it is and 0 is returned.
    double normalize() {
        double len = std::sqrt(x * x + y * y);
        if (len < 2.2250738585072014e-308) return 0;  // below the smallest normal double
        double inv = 1.0 / len;
        x *= inv;
        y *= inv;
        return len;
    }
    double perpDot(const P2Vec2& v) const { return x * v.y - y * v.x; }
    // (a - this) perpDot (b - a): positive when this, a, b turn counter-clockwise (y up).
    double winding(const P2Vec2& a, const P2Vec2& b) const;
    bool isValid() const;

    bool operator==(const P2Vec2& o) const { return x == o.x && y == o.y; }

    // The per-step pool.
    static constexpr std::size_t POOL_CAPACITY = 501;
    static P2Vec2& getFromPool();
    static void freePool();
    static std::size_t pooli;       // index of the next pool slot
    static std::size_t poolSize();  // vectors the pool holds so far
    static P2Vec2& poolAt(std::size_t i);
};

}  // namespace physics2d::common::math
