/*
 * Tests two shapes for overlap by running the distance query on them, each placed by its own
 * transform and with radii counted, and reports overlap when the returned distance falls below a
 * tiny threshold.
 */
#include "physics2d/collision/shapes/P2Shape.h"

#include "physics2d/collision/P2Distance.h"

namespace physics2d::collision::shapes {

bool P2Shape::testOverlap(const P2Shape& shapeA, const common::math::P2Transform& transformA,
                          const P2Shape& shapeB, const common::math::P2Transform& transformB) {
    P2DistanceInput input;
    input.proxyA.set(shapeA);
    input.proxyB.set(shapeB);
    input.transformA = transformA;
    input.transformB = transformB;
    input.useRadii = true;
    P2SimplexCache cache;
    P2DistanceOutput output;
    P2Distance::distance(output, cache, input);
    return output.distance < 2.2250738585072014e-307;
}

}  // namespace physics2d::collision::shapes
