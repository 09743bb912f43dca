/*
 * Reads the rotation angle of the matrix and solves its 2x2 linear system.
 */
#include "physics2d/common/math/P2Mat22.h"

#include <cmath>

namespace physics2d::common::math {

double P2Mat22::getAngle() const {
    return std::atan2(col1.y, col1.x);
}

P2Vec2& P2Mat22::solve(P2Vec2& out, double bX, double bY) const {
    double a11 = col1.x, a12 = col2.x, a21 = col1.y, a22 = col2.y;
    double det = a11 * a22 - a12 * a21;
    // A zero determinant stays 0, so out becomes (0, 0).
    if (det != 0) det = 1.0 / det;
    out.set(det * (a22 * bX - a12 * bY), det * (a11 * bY - a21 * bX));
    return out;
}

}  // namespace physics2d::common::math
