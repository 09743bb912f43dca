/*
 * Fills a distance definition from two world points, each converted into its own body's frame so
 * that it moves with that body. The rest length is their present distance, so the joint starts
 * unstretched.
 */
#include "physics2d/dynamics/joints/P2DistanceJointDef.h"

#include "physics2d/common/math/P2Math.h"
#include "physics2d/dynamics/P2Body.h"

namespace physics2d::dynamics::joints {

void P2DistanceJointDef::initialize(P2Body* bA, P2Body* bB, const common::math::P2Vec2& anchorA,
                                    const common::math::P2Vec2& anchorB) {
    bodyA = bA;
    bodyB = bB;
    localAnchorA = bA->getLocalPoint(anchorA);
    localAnchorB = bB->getLocalPoint(anchorB);
    length = common::math::P2Math::distance(anchorA, anchorB);
    frequencyHz = 0;
    dampingRatio = 0;
}

}  // namespace physics2d::dynamics::joints
