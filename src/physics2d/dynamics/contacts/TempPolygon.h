#pragma once
// A polygon of at most 32 vertices in the edge's frame.

#include "physics2d/common/math/P2Vec2.h"

namespace physics2d::dynamics::contacts {

class TempPolygon {
public:
    static constexpr int CAPACITY = 32;
    common::math::P2Vec2 vertices[CAPACITY];
    common::math::P2Vec2 normals[CAPACITY];
    int count = 0;
};

}  // namespace physics2d::dynamics::contacts
