/*
 * Fills a pulley definition from world points. Anchors go into body frames, the current rope
 * lengths are measured, and each side's maximum leaves the other side at least p2_minPulleyLength.
 */
#include "physics2d/dynamics/joints/P2PulleyJointDef.h"

#include "physics2d/common/math/P2Math.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/joints/P2PulleyJoint.h"

namespace physics2d::dynamics::joints {

using common::math::P2Math;

void P2PulleyJointDef::initialize(P2Body* bA, P2Body* bB, const common::math::P2Vec2& groundA,
                                  const common::math::P2Vec2& groundB,
                                  const common::math::P2Vec2& anchorA,
                                  const common::math::P2Vec2& anchorB, double r) {
    bodyA = bA;
    bodyB = bB;
    groundAnchorA = groundA;
    groundAnchorB = groundB;
    localAnchorA = bA->getLocalPoint(anchorA);
    localAnchorB = bB->getLocalPoint(anchorB);
    lengthA = P2Math::distance(anchorA, groundA);
    lengthB = P2Math::distance(anchorB, groundB);
    ratio = r;
    double C = lengthA + ratio * lengthB;
    // With lengths 3 and 4 and ratio 2, C is 11, maxLengthA is 7 and maxLengthB is 4.5.
    maxLengthA = C - ratio * P2PulleyJoint::p2_minPulleyLength;
    maxLengthB = (C - P2PulleyJoint::p2_minPulleyLength) / ratio;
}

}  // namespace physics2d::dynamics::joints
