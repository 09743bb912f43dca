#pragma once
// A 2x2 matrix [col1.x col2.x; col1.y col2.y]. A new matrix has both columns (0, 1): it must be
// given its value before use.

#include "physics2d/common/math/P2SinCos.h"
#include "physics2d/common/math/P2Vec2.h"

namespace physics2d::common::math {

class P2Mat22 {
public:
    P2Vec2 col1{0, 1};
    P2Vec2 col2{0, 1};

    P2Mat22() = default;

    P2Mat22& set(double angle) { return setAngle(angle); }
    P2Mat22& setVV(const P2Vec2& c1, const P2Vec2& c2) {
        col1 = c1;
        col2 = c2;
        return *this;
    }
    P2Mat22 copy() const { return *this; }
    P2Mat22& setM(const P2Mat22& m) {
        col1 = m.col1;
        col2 = m.col2;
        return *this;
    }
    P2Mat22& addM(const P2Mat22& m) {
        col1.add(m.col1);
        col2.add(m.col2);
        return *this;
    }
    P2Vec2 multiplyV(const P2Vec2& v) const {
        return P2Vec2(col1.x * v.x + col2.x * v.y, col1.y * v.x + col2.y * v.y);
    }
    P2Mat22& setIdentity() {
        col1.set(1, 0);
        col2.set(0, 1);
        return *this;
    }
    P2Mat22& setZero() {
        col1.set(0, 0);
        col2.set(0, 0);
        return *this;
    }
    // Inline: every body sets its rotation from its angle at least once per step.
    P2Mat22& setAngle(double angle) {
        double s, c;
        sinCos(angle, s, c);
        col1.set(c, s);
        col2.set(-s, c);
        return *this;
    }
    double getAngle() const;
    // The inverse into out; a singular matrix gives the zero matrix. Inline: the contact
    // solver's set-up inverts a matrix for every two-point contact.
    P2Mat22& getInverse(P2Mat22& out) const {
        double a = col1.x, b = col2.x, c = col1.y, d = col2.y;
        double det = a * d - b * c;
        if (det != 0) det = 1.0 / det;
        out.col1.set(det * d, -det * c);
        out.col2.set(-det * b, det * a);
        return out;
    }
    // Solves A * out = b; a singular matrix gives (0, 0).
    P2Vec2& solve(P2Vec2& out, double bX, double bY) const;
    P2Mat22& abs() {
        col1.abs();
        col2.abs();
        return *this;
    }

    static P2Mat22 fromAngle(double angle) {
        P2Mat22 m;
        m.setAngle(angle);
        return m;
    }
    static P2Mat22 fromVV(const P2Vec2& c1, const P2Vec2& c2) {
        P2Mat22 m;
        m.setVV(c1, c2);
        return m;
    }
};

}  // namespace physics2d::common::math
