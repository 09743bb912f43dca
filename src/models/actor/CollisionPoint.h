#pragma once
// One contact point of a collision with its normal. In physics mode the position is a world point
// of the physics world (physics units) and the normal points from the contact's first fixture
// towards its second.

#include "rt/Runtime.h"

namespace com::vennic::models::actor {

class CollisionPoint : public rt::Object {
    RT_CLASS(CollisionPoint)
public:
    CollisionPoint(double x, double y, double normalX, double normalY)
        : x(x), y(y), normalX(normalX), normalY(normalY) {}

    double x;
    double y;
    double normalX;
    double normalY;
};

using CollisionPointRef = std::shared_ptr<CollisionPoint>;

}  // namespace com::vennic::models::actor
