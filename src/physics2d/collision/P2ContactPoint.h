#pragma once
// A contact point record: the two shapes, where and how fast they touch, and the material values
// of the touch. Nothing in the step fills it; scripts and data may.

#include "physics2d/collision/P2ContactID.h"
#include "physics2d/common/math/P2Vec2.h"

namespace physics2d::collision {

namespace shapes {
class P2Shape;
}

class P2ContactPoint {
public:
    shapes::P2Shape* shape1 = nullptr;
    shapes::P2Shape* shape2 = nullptr;
    common::math::P2Vec2 position;
    common::math::P2Vec2 velocity;
    common::math::P2Vec2 normal;
    double separation = 0;
    double friction = 0;
    double restitution = 0;
    P2ContactID id;
};

}  // namespace physics2d::collision
