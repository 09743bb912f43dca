/*
 * A plain value with public components. Its mutators change it in place and return *this for
 * chaining, while getNegative and copy return new vectors. P2Mat33 stores its columns as these.
 */
#pragma once
// A 3-vector of doubles, used by the joints' 3x3 solves.

namespace physics2d::common::math {

class P2Vec3 {
public:
    double x = 0, y = 0, z = 0;

    constexpr P2Vec3() = default;
    constexpr P2Vec3(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

    P2Vec3& setZero() {
        x = y = z = 0;
        return *this;
    }
    P2Vec3& set(double xx, double yy, double zz) {
        x = xx;
        y = yy;
        z = zz;
        return *this;
    }
    // Whole-object assignment, the same as calling set with v's three components.
    P2Vec3& setV(const P2Vec3& v) { return *this = v; }
    P2Vec3 getNegative() const { return P2Vec3(-x, -y, -z); }
    P2Vec3& negativeSelf() {
        x = -x;
        y = -y;
        z = -z;
        return *this;
    }
    // Returns an independent value, unlike the mutators, which return a reference to this vector.
    P2Vec3 copy() const { return *this; }
    P2Vec3& add(const P2Vec3& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    P2Vec3& subtract(const P2Vec3& v) {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    P2Vec3& multiply(double a) {
        x *= a;
        y *= a;
        z *= a;
        return *this;
    }
};

}  // namespace physics2d::common::math
