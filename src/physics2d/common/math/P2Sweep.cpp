/*
 * Interpolates a body's sweep linearly between its state at t0 and its end state, and rebases that
 * start state to a later time so later fractions are measured from there.
 */
#include "physics2d/common/math/P2Sweep.h"

#include "physics2d/common/math/P2Math.h"

namespace physics2d::common::math {

void P2Sweep::getTransform(P2Transform& xf, double alpha) const {
    xf.position.x = (1.0 - alpha) * c0.x + alpha * c.x;
    xf.position.y = (1.0 - alpha) * c0.y + alpha * c.y;
    double angle = (1.0 - alpha) * a0 + alpha * a;
    xf.R.setAngle(angle);
    xf.position.x -= xf.R.col1.x * localCenter.x + xf.R.col2.x * localCenter.y;
    xf.position.y -= xf.R.col1.y * localCenter.x + xf.R.col2.y * localCenter.y;
}

void P2Sweep::advance(double t) {
    if (t0 < t && 1.0 - t0 > P2Math::MIN_VALUE) {
        // alpha rescales t within [t0, 1]: t0=0.5 and t=0.75 give 0.5, so c0 and a0 move halfway
        // toward c and a.
        double alpha = (t - t0) / (1.0 - t0);
        c0.x = alpha * c.x + (1.0 - alpha) * c0.x;
        c0.y = alpha * c.y + (1.0 - alpha) * c0.y;
        a0 = alpha * a + (1.0 - alpha) * a0;
        t0 = t;
    }
}

}  // namespace physics2d::common::math
