// Controllers and controller edges by name, for scripts and data. A controller made by name and
// handed to a world by name is kept alive while the world lists it.

#include "physics2d/dynamics/DynamicsReflect.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2DebugDraw.h"
#include "physics2d/dynamics/P2World.h"
#include "physics2d/dynamics/controllers/P2Controller.h"
#include "physics2d/dynamics/controllers/P2ControllerEdge.h"

namespace physics2d::dynamics::controllers {

// Adding or removing a null body does nothing. The links of the world's list, the controller's
// list of bodies with its count and the world that lists it are kept in step by the world's and
// the controller's operations: they read, and a write is refused with a trace.
RT_DEFINE_BOXED(P2Controller, "physics2d.dynamics.controllers.P2Controller", rt::Object) {
    c.ctor<>();
    c.field("m_next", &rt::readMember<&P2Controller::m_next>, nullptr);
    c.field("m_prev", &rt::readMember<&P2Controller::m_prev>, nullptr);
    c.field("m_bodyList", &rt::readMember<&P2Controller::m_bodyList>, nullptr);
    c.field("m_bodyCount", &rt::readMember<&P2Controller::m_bodyCount>, nullptr);
    c.field("m_world", &rt::readMember<&P2Controller::m_world>, nullptr);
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

// An edge links a controller and a body into both their lists, as addBody sets it: it reads, and
// a write is refused with a trace.
RT_DEFINE_BOXED(P2ControllerEdge, "physics2d.dynamics.controllers.P2ControllerEdge", rt::Object) {
    c.ctor<>();
    c.field("controller", &rt::readMember<&P2ControllerEdge::controller>, nullptr);
    c.field("body", &rt::readMember<&P2ControllerEdge::body>, nullptr);
    c.field("prevBody", &rt::readMember<&P2ControllerEdge::prevBody>, nullptr);
    c.field("nextBody", &rt::readMember<&P2ControllerEdge::nextBody>, nullptr);
    c.field("prevController", &rt::readMember<&P2ControllerEdge::prevController>, nullptr);
    c.field("nextController", &rt::readMember<&P2ControllerEdge::nextController>, nullptr);
}

}  // namespace physics2d::dynamics::controllers
