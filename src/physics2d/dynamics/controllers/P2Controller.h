#pragma once
// Acts on a set of bodies once per world step, before the islands are solved. The base step and
// draw do nothing.

#include "physics2d/dynamics/P2TimeStep.h"
#include "physics2d/dynamics/controllers/P2ControllerEdge.h"

namespace physics2d::dynamics {
class P2World;
class P2DebugDraw;
}  // namespace physics2d::dynamics

namespace physics2d::dynamics::controllers {

class P2Controller {
public:
    P2Controller* m_next = nullptr;
    P2Controller* m_prev = nullptr;
    P2ControllerEdge* m_bodyList = nullptr;
    int m_bodyCount = 0;
    P2World* m_world = nullptr;

    P2Controller() = default;
    virtual ~P2Controller();
    P2Controller(const P2Controller&) = delete;
    P2Controller& operator=(const P2Controller&) = delete;

    virtual void step(const P2TimeStep&) {}
    virtual void draw(P2DebugDraw*) {}
    void addBody(P2Body* body);
    // Removes this controller's first edge in the body's list; a body the controller does not
    // hold is ignored.
    void removeBody(P2Body* body);
    void clear();
    P2Controller* getNext() const { return m_next; }
    P2World* getWorld() const { return m_world; }
    P2ControllerEdge* getBodyList() const { return m_bodyList; }
};

}  // namespace physics2d::dynamics::controllers
