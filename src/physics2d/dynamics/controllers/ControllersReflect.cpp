// Controllers and controller edges by name, for scripts and data. A controller made by name and
// handed to a world by name is kept alive while the world lists it.

#include "physics2d/dynamics/DynamicsReflect.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2DebugDraw.h"
#include "physics2d/dynamics/P2World.h"
#include "physics2d/dynamics/controllers/P2Controller.h"
#include "physics2d/dynamics/controllers/P2ControllerEdge.h"

namespace physics2d::dynamics::controllers {

// Adding or removing a null body does nothing.
RT_DEFINE_BOXED(P2Controller, "physics2d.dynamics.controllers.P2Controller", rt::Object) {
    c.ctor<>();
    c.field("m_next", &P2Controller::m_next);
    c.field("m_prev", &P2Controller::m_prev);
    c.field("m_bodyList", &P2Controller::m_bodyList);
    c.field("m_bodyCount", &P2Controller::m_bodyCount);
    c.field("m_world", &P2Controller::m_world);
    c.method("step", &P2Controller::step);
    c.method("draw", &P2Controller::draw);
    c.method(
        "addBody", +[](P2Controller& ctl, P2Body* body) {
            if (body) ctl.addBody(body);
        });
    c.method(
        "removeBody", +[](P2Controller& ctl, P2Body* body) {
            if (body) ctl.removeBody(body);
        });
    c.method("clear", &P2Controller::clear);
    c.method("getNext", &P2Controller::getNext);
    c.method("getWorld", &P2Controller::getWorld);
    c.method("getBodyList", &P2Controller::getBodyList);
}

RT_DEFINE_BOXED(P2ControllerEdge, "physics2d.dynamics.controllers.P2ControllerEdge", rt::Object) {
    c.ctor<>();
    c.field("controller", &P2ControllerEdge::controller);
    c.field("body", &P2ControllerEdge::body);
    c.field("prevBody", &P2ControllerEdge::prevBody);
    c.field("nextBody", &P2ControllerEdge::nextBody);
    c.field("prevController", &P2ControllerEdge::prevController);
    c.field("nextController", &P2ControllerEdge::nextController);
}

}  // namespace physics2d::dynamics::controllers
