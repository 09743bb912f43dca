/*
 * Finds how far through the step two swept shapes can move before their cores come within a target
 * gap. Each outer pass runs the distance query at the current alpha, builds a separating axis from
 * its warm-started cache, and root-finds where the separation along that axis reaches the target.
 * alpha then advances to that point. The static counters accumulate over every call.
 */
#include "physics2d/collision/P2TimeOfImpact.h"

#include "physics2d/collision/P2Distance.h"
#include "physics2d/collision/P2SeparationFunction.h"
#include "physics2d/common/P2Settings.h"
#include "physics2d/common/math/P2Math.h"

namespace physics2d::collision {

using common::P2Settings;
using common::math::P2Math;
using common::math::P2Transform;

int P2TimeOfImpact::p2_toiCalls = 0;
int P2TimeOfImpact::p2_toiIters = 0;
int P2TimeOfImpact::p2_toiMaxIters = 0;
int P2TimeOfImpact::p2_toiRootIters = 0;
int P2TimeOfImpact::p2_toiMaxRootIters = 0;

double P2TimeOfImpact::timeOfImpact(const P2TOIInput& input) {
    ++p2_toiCalls;
    const auto& sweepA = input.sweepA;
    const auto& sweepB = input.sweepB;
    P2Settings::p2Assert(sweepA.t0 == sweepB.t0);
    P2Settings::p2Assert(1.0 - sweepA.t0 > P2Math::MIN_VALUE);

    // Radii are left out of the distance query and folded into the target instead, so separation
    // is measured between the shapes' cores.
    double radius = input.proxyA.m_radius + input.proxyB.m_radius;
    double tolerance = input.tolerance;
    double alpha = 0;
    int iter = 0;
    double target = 0;

    P2SimplexCache cache;
    P2DistanceInput distanceInput;
    distanceInput.proxyA = input.proxyA;
    distanceInput.proxyB = input.proxyB;
    distanceInput.useRadii = false;
    P2DistanceOutput distanceOutput;
    P2SeparationFunction fcn;
    P2Transform xfA, xfB;

    for (;;) {
        sweepA.getTransform(xfA, alpha);
        sweepB.getTransform(xfB, alpha);
        distanceInput.transformA = xfA;
        distanceInput.transformB = xfB;
        P2Distance::distance(distanceOutput, cache, distanceInput);
        if (distanceOutput.distance <= 0) {
            alpha = 1;
            break;
        }
        fcn.initialize(cache, distanceInput.proxyA, xfA, distanceInput.proxyB, xfB);
        double separation = fcn.evaluate(xfA, xfB);
        if (separation <= 0) {
            alpha = 1;
            break;
        }
        if (iter == 0) {
            // The target is chosen on the first pass only. Example with radius 0.02 and tolerance
            // 0.002: a separation of 1 gives max(0.018, 0.015) = 0.018, and a separation of 0.01
            // gives max(0.008, 0.0004) = 0.008.
            if (separation > radius)
                target = P2Math::max(radius - tolerance, 0.75 * radius);
            else
                target = P2Math::max(separation - tolerance, 0.02 * radius);
        }
        if (separation - target < 0.5 * tolerance) {
            // If the shapes are already at the target on the first pass, the result is 1.
            if (iter == 0) alpha = 1;
            break;
        }

        double newAlpha = alpha;
        {
            double x1 = alpha, x2 = 1.0;
            double f1 = separation;
            sweepA.getTransform(xfA, x2);
            sweepB.getTransform(xfB, x2);
            double f2 = fcn.evaluate(xfA, xfB);
            // If the shapes are still beyond the target at the end of the step along this axis,
            // there is no impact within it.
            if (f2 >= target) {
                alpha = 1;
                break;
            }
            int rootIterCount = 0;
            for (;;) {
                double x;
                // Odd passes use false position on the bracket [x1, x2] and even passes bisect it,
                // so the bracket at least halves every two passes.
                if (rootIterCount & 1)
                    x = x1 + (target - f1) * (x2 - x1) / (f2 - f1);
                else
                    x = 0.5 * (x1 + x2);
                sweepA.getTransform(xfA, x);
                sweepB.getTransform(xfB, x);
                double f = fcn.evaluate(xfA, xfB);
                if (P2Math::abs(f - target) < 0.025 * tolerance) {
                    newAlpha = x;
                    break;
                }
                // An f above the target means the shapes are still too far apart at x, so the root
                // lies later.
                if (f > target) {
                    x1 = x;
                    f1 = f;
                } else {
                    x2 = x;
                    f2 = f;
                }
                ++rootIterCount;
                ++p2_toiRootIters;
                // Hitting the limit leaves newAlpha at alpha, and the no-progress check below
                // turns that into an exit.
                if (rootIterCount == k_maxRootIterations) break;
            }
            p2_toiMaxRootIters =
                p2_toiMaxRootIters > rootIterCount ? p2_toiMaxRootIters : rootIterCount;
        }

        // No advancement: a repeated search from the same alpha would give the same answer, so
        // stop instead of repeating it up to the iteration limit.
        if (newAlpha <= alpha) break;
        alpha = newAlpha;
        ++iter;
        ++p2_toiIters;
        if (iter == k_maxIterations) break;
    }

    p2_toiMaxIters = p2_toiMaxIters > iter ? p2_toiMaxIters : iter;
    return alpha;
}

}  // namespace physics2d::collision
