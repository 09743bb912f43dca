#pragma once
// The solver impulses of one contact, handed to postSolve.

#include "physics2d/common/P2Settings.h"

namespace physics2d::dynamics {

class P2ContactImpulse {
public:
    double normalImpulses[common::P2Settings::p2_maxManifoldPoints] = {};
    double tangentImpulses[common::P2Settings::p2_maxManifoldPoints] = {};
};

}  // namespace physics2d::dynamics
