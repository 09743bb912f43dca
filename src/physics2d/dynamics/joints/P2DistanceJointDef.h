#pragma once
// Definition of a distance joint: two anchors kept at a rest length, rigidly or as a spring.

#include "physics2d/common/math/P2Vec2.h"
#include "physics2d/dynamics/joints/P2JointDef.h"

namespace physics2d::dynamics::joints {

class P2DistanceJointDef : public P2JointDef {
public:
    common::math::P2Vec2 localAnchorA, localAnchorB;
    double length = 1.0;
    double frequencyHz = 0;  // 0 is rigid
    double dampingRatio = 0;

    P2DistanceJointDef() { type = 3; }
    // World anchors: stored in each body's frame; length = their distance; spring off.
    void initialize(P2Body* bA, P2Body* bB, const common::math::P2Vec2& anchorA,
                    const common::math::P2Vec2& anchorB);
};

}  // namespace physics2d::dynamics::joints
