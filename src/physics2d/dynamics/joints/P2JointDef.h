#pragma once
// Base of the joint definitions. ID, actor1 and actor2 belong to the engine; the physics engine
// never reads them.

namespace rt {
class Object;
}

namespace physics2d::dynamics {
class P2Body;
}

namespace physics2d::dynamics::joints {

class P2JointDef {
public:
    static constexpr const char* CENTER = "center";

    int type = 0;  // P2Joint::e_unknownJoint
    rt::Object* userData = nullptr;
    P2Body* bodyA = nullptr;
    P2Body* bodyB = nullptr;
    bool collideConnected = false;
    int ID = 0;
    int actor1 = 0;
    int actor2 = 0;

    virtual ~P2JointDef() = default;
};

}  // namespace physics2d::dynamics::joints
