#pragma once
// Closest points of two convex shapes (GJK), warm-started from a caller-kept simplex cache.

#include "physics2d/collision/P2DistanceInput.h"
#include "physics2d/collision/P2DistanceOutput.h"
#include "physics2d/collision/P2SimplexCache.h"

namespace physics2d::collision {

class P2Distance {
public:
    static constexpr int k_maxIters = 20;

    // Statistics counters (not used for any decision).
    static int p2_gjkCalls;
    static int p2_gjkIters;
    static int p2_gjkMaxIters;

    static void distance(P2DistanceOutput& output, P2SimplexCache& cache,
                         const P2DistanceInput& input);
};

}  // namespace physics2d::collision
