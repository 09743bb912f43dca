#pragma once
// Mass, centre of mass and rotational inertia (about the shape's origin) of a shape.

#include "physics2d/common/math/P2Vec2.h"

namespace physics2d::collision::shapes {

class P2MassData {
public:
    double mass = 0;
    common::math::P2Vec2 center;
    double I = 0;
};

}  // namespace physics2d::collision::shapes
