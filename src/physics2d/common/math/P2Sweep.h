#pragma once
// The motion of a body over one step: centre and angle at t0 and at the end of the step.

#include "physics2d/common/math/P2Transform.h"
#include "physics2d/common/math/P2Vec2.h"

namespace physics2d::common::math {

class P2Sweep {
public:
    P2Vec2 localCenter;  // centre of mass in body coordinates
    P2Vec2 c0, c;        // world centre at t0 and at the end of the step
    double a0 = 0, a = 0;
    double t0 = 0;

    P2Sweep& set(const P2Sweep& other) { return *this = other; }
    P2Sweep copy() const { return *this; }
    // The body transform at fraction alpha (places the body origin, not the centre of mass).
    void getTransform(P2Transform& xf, double alpha) const;
    // Moves the start of the sweep forward to time t (when t0 < t < 1).
    void advance(double t);
};

}  // namespace physics2d::common::math
