#pragma once
// Definition of a weld joint: two bodies held at a fixed relative position and angle.

#include "physics2d/common/math/P2Vec2.h"
#include "physics2d/dynamics/joints/P2JointDef.h"

namespace physics2d::dynamics::joints {

class P2WeldJointDef : public P2JointDef {
public:
    common::math::P2Vec2 localAnchorA, localAnchorB;
    double referenceAngle = 0;

    P2WeldJointDef() { type = 8; }
    void initialize(P2Body* bA, P2Body* bB, const common::math::P2Vec2& anchor);
};

}  // namespace physics2d::dynamics::joints
