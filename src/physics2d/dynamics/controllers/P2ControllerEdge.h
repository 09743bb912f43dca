#pragma once
// Links one controller and one body into the controller's body list and the body's controller
// list at once.

namespace physics2d::dynamics {
class P2Body;
}

namespace physics2d::dynamics::controllers {

class P2Controller;

class P2ControllerEdge {
public:
    P2Controller* controller = nullptr;
    P2Body* body = nullptr;
    P2ControllerEdge* prevBody = nullptr;
    P2ControllerEdge* nextBody = nullptr;
    P2ControllerEdge* prevController = nullptr;
    P2ControllerEdge* nextController = nullptr;
};

}  // namespace physics2d::dynamics::controllers
