#pragma once
// First fraction of a step at which two moving shapes come within a target distance
// (conservative advancement with a separating-axis root search).

#include "physics2d/collision/P2TOIInput.h"

namespace physics2d::collision {

class P2TimeOfImpact {
public:
    static constexpr int k_maxIterations = 1000;
    static constexpr int k_maxRootIterations = 50;

    // Statistics counters.
    static int p2_toiCalls;
    static int p2_toiIters;
    static int p2_toiMaxIters;
    static int p2_toiRootIters;
    static int p2_toiMaxRootIters;

    // Fraction in [0, 1] relative to the sweeps' common start; 1 when the shapes do not come
    // close within the step or already overlap at its start. The search stops as soon as an
    // iteration makes no progress.
    static double timeOfImpact(const P2TOIInput& input);
};

}  // namespace physics2d::collision
