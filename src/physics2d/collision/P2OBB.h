#pragma once
// An oriented box: rotation, centre and half extents.

#include "physics2d/common/math/P2Mat22.h"
#include "physics2d/common/math/P2Vec2.h"

namespace physics2d::collision {

class P2OBB {
public:
    common::math::P2Mat22 R;
    common::math::P2Vec2 center;
    common::math::P2Vec2 extents;
};

}  // namespace physics2d::collision
