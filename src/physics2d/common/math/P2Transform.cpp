/*
 * Recovers the rotation angle from R's first column with atan2, giving a value in [-pi, pi].
 */
#include "physics2d/common/math/P2Transform.h"

#include <cmath>

namespace physics2d::common::math {

double P2Transform::getAngle() const {
    return std::atan2(R.col1.y, R.col1.x);
}

}  // namespace physics2d::common::math
