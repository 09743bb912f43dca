/*
 * Converts one shared world point into both bodies' frames, so the two anchors coincide when the
 * joint is created.
 */
#include "physics2d/dynamics/joints/P2FrictionJointDef.h"

#include "physics2d/dynamics/P2Body.h"

namespace physics2d::dynamics::joints {

void P2FrictionJointDef::initialize(P2Body* bA, P2Body* bB, const common::math::P2Vec2& anchor) {
    bodyA = bA;
    bodyB = bB;
    localAnchorA = bA->getLocalPoint(anchor);
    localAnchorB = bB->getLocalPoint(anchor);
}

}  // namespace physics2d::dynamics::joints
