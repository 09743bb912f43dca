#pragma once
// Definition of a pulley joint: two bodies hang from two ground anchors on one rope.

#include "physics2d/common/math/P2Vec2.h"
#include "physics2d/dynamics/joints/P2JointDef.h"

namespace physics2d::dynamics::joints {

class P2PulleyJointDef : public P2JointDef {
public:
    common::math::P2Vec2 groundAnchorA{-1, 1}, groundAnchorB{1, 1};
    common::math::P2Vec2 localAnchorA{-1, 0}, localAnchorB{1, 0};
    double lengthA = 0, maxLengthA = 0;
    double lengthB = 0, maxLengthB = 0;
    double ratio = 1.0;

    P2PulleyJointDef() {
        type = 4;
        collideConnected = true;
    }
    void initialize(P2Body* bA, P2Body* bB, const common::math::P2Vec2& groundA,
                    const common::math::P2Vec2& groundB, const common::math::P2Vec2& anchorA,
                    const common::math::P2Vec2& anchorB, double r);
};

}  // namespace physics2d::dynamics::joints
