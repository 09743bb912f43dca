/*
 * Sets up a line joint definition from world data: the shared anchor is stored in each body's
 * local frame, and the axis in bodyA's frame.
 */
#include "physics2d/dynamics/joints/P2LineJointDef.h"

#include "physics2d/dynamics/P2Body.h"

namespace physics2d::dynamics::joints {

void P2LineJointDef::initialize(P2Body* bA, P2Body* bB, const common::math::P2Vec2& anchor,
                                const common::math::P2Vec2& axis) {
    bodyA = bA;
    bodyB = bB;
    localAnchorA = bA->getLocalPoint(anchor);
    localAnchorB = bB->getLocalPoint(anchor);
    localAxisA = bA->getLocalVector(axis);
}

}  // namespace physics2d::dynamics::joints
