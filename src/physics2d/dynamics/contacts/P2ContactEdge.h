#pragma once
// Links a contact into one body's list of contact edges.

namespace physics2d::dynamics {
class P2Body;
}

namespace physics2d::dynamics::contacts {

class P2Contact;

class P2ContactEdge {
public:
    P2Body* other = nullptr;
    P2Contact* contact = nullptr;
    P2ContactEdge* prev = nullptr;
    P2ContactEdge* next = nullptr;
};

}  // namespace physics2d::dynamics::contacts
