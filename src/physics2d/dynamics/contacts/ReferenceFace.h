#pragma once
// The reference face of the edge-polygon collider with its two side planes.

#include "physics2d/common/math/P2Vec2.h"

namespace physics2d::dynamics::contacts {

class ReferenceFace {
public:
    int i1 = 0, i2 = 0;
    common::math::P2Vec2 v1, v2;
    common::math::P2Vec2 normal;
    common::math::P2Vec2 sideNormal1, sideNormal2;
    double sideOffset1 = 0, sideOffset2 = 0;
};

}  // namespace physics2d::dynamics::contacts
