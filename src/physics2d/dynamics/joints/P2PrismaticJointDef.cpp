/*
 * Fills a prismatic joint definition from a world anchor and axis, storing both in body frames.
 */
#include "physics2d/dynamics/joints/P2PrismaticJointDef.h"

#include "physics2d/dynamics/P2Body.h"

namespace physics2d::dynamics::joints {

void P2PrismaticJointDef::initialize(P2Body* bA, P2Body* bB, const common::math::P2Vec2& anchor,
                                     const common::math::P2Vec2& axis) {
    bodyA = bA;
    bodyB = bB;
    localAnchorA = bA->getLocalPoint(anchor);
    localAnchorB = bB->getLocalPoint(anchor);
    localAxisA = bA->getLocalVector(axis);
    // The relative angle at setup becomes the zero of the joint, so the joint holds that rotation.
    referenceAngle = bB->getAngle() - bA->getAngle();
}

}  // namespace physics2d::dynamics::joints
