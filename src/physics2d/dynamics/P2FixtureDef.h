#pragma once
// The record a fixture is made from. The fixture copies the shape; the definition does not own
// it.

#include "physics2d/dynamics/P2FilterData.h"

namespace rt {
class Object;
}

namespace physics2d::collision::shapes {
class P2Shape;
}

namespace physics2d::dynamics {

class P2FixtureDef {
public:
    const collision::shapes::P2Shape* shape = nullptr;
    rt::Object* userData = nullptr;  // the owning actor, not owned
    double friction = 0.2;
    double restitution = 0;
    double density = 0;
    bool isSensor = false;
    P2FilterData filter;
    int groupID = 3;  // -1000 takes the body's group
};

}  // namespace physics2d::dynamics
