#pragma once
// Definition of a gear joint coupling two revolute or prismatic joints. bodyA and bodyB must
// still name two different bodies.

#include "physics2d/dynamics/joints/P2JointDef.h"

namespace physics2d::dynamics::joints {

class P2Joint;

class P2GearJointDef : public P2JointDef {
public:
    P2Joint* joint1 = nullptr;
    P2Joint* joint2 = nullptr;
    double ratio = 1.0;

    P2GearJointDef() { type = 6; }
};

}  // namespace physics2d::dynamics::joints
