#pragma once
// A rigid transform: rotation R then translation by position. A default transform keeps the
// default (not yet set) matrix until initialize, set or setIdentity is called.

#include "physics2d/common/math/P2Mat22.h"
#include "physics2d/common/math/P2Vec2.h"

namespace physics2d::common::math {

class P2Transform {
public:
    P2Vec2 position;
    P2Mat22 R;

    P2Transform() = default;
    P2Transform(const P2Vec2& pos, const P2Mat22& r) : position(pos), R(r) {}

    P2Transform& initialize(const P2Vec2& pos, const P2Mat22& r) {
        position = pos;
        R = r;
        return *this;
    }
    P2Transform& setIdentity() {
        position.setZero();
        R.setIdentity();
        return *this;
    }
    P2Transform& set(const P2Transform& x) { return *this = x; }
    double getAngle() const;
    // R * v + position.
    P2Vec2 multiply(const P2Vec2& v) const {
        return P2Vec2(R.col1.x * v.x + R.col2.x * v.y + position.x,
                      R.col1.y * v.x + R.col2.y * v.y + position.y);
    }
    // R^T * (v - position).
    P2Vec2 multiplyT(const P2Vec2& v) const {
        double dx = v.x - position.x, dy = v.y - position.y;
        return P2Vec2(dx * R.col1.x + dy * R.col1.y, dx * R.col2.x + dy * R.col2.y);
    }
};

}  // namespace physics2d::common::math
