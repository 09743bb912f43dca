/*
 * Threads each controller-body pairing through one heap edge linked into two doubly linked lists
 * at once, the controller's body list and the body's controller list, keeping both counts in step.
 */
#include "physics2d/dynamics/controllers/P2Controller.h"

#include "physics2d/dynamics/P2Body.h"

namespace physics2d::dynamics::controllers {

P2Controller::~P2Controller() {
    // Edges still linked into bodies would dangle: take them out first.
    clear();
}

void P2Controller::addBody(P2Body* body) {
    // The edge belongs to both lists until removeBody deletes it; adding the same body twice makes
    // two edges.
    auto* edge = new P2ControllerEdge();
    edge->controller = this;
    edge->body = body;
    edge->nextBody = m_bodyList;
    edge->prevBody = nullptr;
    if (m_bodyList) m_bodyList->prevBody = edge;
    m_bodyList = edge;
    ++m_bodyCount;
    edge->nextController = body->m_controllerList;
    edge->prevController = nullptr;
    if (body->m_controllerList) body->m_controllerList->prevController = edge;
    body->m_controllerList = edge;
    ++body->m_controllerCount;
}

void P2Controller::removeBody(P2Body* body) {
    P2ControllerEdge* edge = body->m_controllerList;
    while (edge && edge->controller != this) edge = edge->nextController;
    if (!edge) return;
    if (edge->prevBody) edge->prevBody->nextBody = edge->nextBody;
    if (edge->nextBody) edge->nextBody->prevBody = edge->prevBody;
    if (edge->nextController) edge->nextController->prevController = edge->prevController;
    if (edge->prevController) edge->prevController->nextController = edge->nextController;
    // Head pointers are fixed separately because a head edge has no prev link to patch.
    if (m_bodyList == edge) m_bodyList = edge->nextBody;
    if (body->m_controllerList == edge) body->m_controllerList = edge->nextController;
    --body->m_controllerCount;
    --m_bodyCount;
    delete edge;
}

// Each removal takes out the head edge, so the loop ends once the list is empty.
void P2Controller::clear() {
    while (m_bodyList) removeBody(m_bodyList->body);
}

}  // namespace physics2d::dynamics::controllers
