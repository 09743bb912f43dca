#pragma once
// Links a joint into one body's list of joint edges.

namespace physics2d::dynamics {
class P2Body;
}

namespace physics2d::dynamics::joints {

class P2Joint;

class P2JointEdge {
public:
    P2Body* other = nullptr;
    P2Joint* joint = nullptr;
    P2JointEdge* prev = nullptr;
    P2JointEdge* next = nullptr;
};

}  // namespace physics2d::dynamics::joints
