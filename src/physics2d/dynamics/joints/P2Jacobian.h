/*
 * Stores one constraint row as linear and angular parts for each body; compute takes its dot
 * product with both bodies' velocities.
 */
#pragma once
// A constraint row over two bodies (linear and angular parts), used by the gear joint.

#include "physics2d/common/math/P2Vec2.h"

namespace physics2d::dynamics::joints {

class P2Jacobian {
public:
    common::math::P2Vec2 linearA;
    double angularA = 0;
    common::math::P2Vec2 linearB;
    double angularB = 0;

    void setZero() {
        linearA.setZero();
        angularA = 0;
        linearB.setZero();
        angularB = 0;
    }
    void set(const common::math::P2Vec2& x1, double a1, const common::math::P2Vec2& x2, double a2) {
        linearA = x1;
        angularA = a1;
        linearB = x2;
        angularB = a2;
    }
    // For example, angularA -1, angularB -2, spins 1 and -0.5, and zero linear parts give -1 + 1 =
    // 0, a satisfied constraint.
    double compute(const common::math::P2Vec2& x1, double a1, const common::math::P2Vec2& x2,
                   double a2) const {
        return linearA.x * x1.x + linearA.y * x1.y + angularA * a1 + linearB.x * x2.x +
               linearB.y * x2.y + angularB * a2;
    }
};

}  // namespace physics2d::dynamics::joints
