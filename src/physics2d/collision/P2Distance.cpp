/*
 * Runs GJK on the Minkowski difference B minus A. The cached simplex is solved toward the origin
 * and grows by one support point per iteration. The search stops when the simplex is a triangle,
 * when a support pair repeats, or when k_maxIters is reached. The witness points then give the
 * distance, the simplex goes back into the cache, and the radii are optionally taken off.
 */
#include "physics2d/collision/P2Distance.h"

#include "physics2d/collision/P2Simplex.h"
#include "physics2d/common/P2Settings.h"
#include "physics2d/common/math/P2Math.h"

namespace physics2d::collision {

using common::P2Settings;
using common::math::P2Math;
using common::math::P2Vec2;

int P2Distance::p2_gjkCalls = 0;
int P2Distance::p2_gjkIters = 0;
int P2Distance::p2_gjkMaxIters = 0;

void P2Distance::distance(P2DistanceOutput& output, P2SimplexCache& cache,
                          const P2DistanceInput& input) {
    ++p2_gjkCalls;
    const P2DistanceProxy& proxyA = input.proxyA;
    const P2DistanceProxy& proxyB = input.proxyB;
    const auto& transformA = input.transformA;
    const auto& transformB = input.transformB;

    P2Simplex simplex;
    simplex.readCache(cache, proxyA, transformA, proxyB, transformB);

    // Simplex indices from before this iteration's solve, compared against the new support pair to
    // see whether any progress is possible.
    int saveA[3], saveB[3];
    int iter = 0;
    while (iter < k_maxIters) {
        int saveCount = simplex.m_count;
        for (int i = 0; i < saveCount; ++i) {
            saveA[i] = simplex.m_vertices[i]->indexA;
            saveB[i] = simplex.m_vertices[i]->indexB;
        }
        switch (simplex.m_count) {
            case 1:
                break;
            case 2:
                simplex.solve2();
                break;
            case 3:
                simplex.solve3();
                break;
            default:
                P2Settings::p2Assert(false);
        }
        // A triangle that is left after solving ends the search.
        if (simplex.m_count == 3) break;

        P2Vec2 d = simplex.getSearchDirection();
        P2SimplexVertex& vertex = *simplex.m_vertices[simplex.m_count];
        // The search direction is turned into each proxy's local frame; A is searched along -d and
        // B along d, so wB - wA is the support point of the difference.
        vertex.indexA = proxyA.getSupport(P2Math::mulTMV(transformA.R, d.getNegative()));
        vertex.wA = transformA.multiply(proxyA.getVertex(vertex.indexA));
        vertex.indexB = proxyB.getSupport(P2Math::mulTMV(transformB.R, d));
        vertex.wB = transformB.multiply(proxyB.getVertex(vertex.indexB));
        vertex.w = P2Math::subtractVV(vertex.wB, vertex.wA);

        ++iter;
        ++p2_gjkIters;

        bool duplicate = false;
        for (int i = 0; i < saveCount; ++i) {
            if (vertex.indexA == saveA[i] && vertex.indexB == saveB[i]) {
                duplicate = true;
                break;
            }
        }
        // A support pair already in the simplex adds nothing, so the loop ends instead of cycling.
        if (duplicate) break;
        ++simplex.m_count;
    }

    p2_gjkMaxIters = p2_gjkMaxIters > iter ? p2_gjkMaxIters : iter;

    simplex.getWitnessPoints(output.pointA, output.pointB);
    output.distance = P2Math::distance(output.pointA, output.pointB);
    output.iterations = iter;
    // The cache keeps this simplex so the next call on the same pair can start from it.
    simplex.writeCache(cache);

    if (input.useRadii) {
        double rA = proxyA.m_radius, rB = proxyB.m_radius;
        // The shapes are farther apart than their radii: with distance 5, rA 1 and rB 2, the
        // distance becomes 2, pointA moves 1 toward B and pointB moves 2 toward A along the unit
        // normal. The MIN_VALUE test keeps the normal from being a zero vector.
        if (output.distance > rA + rB && output.distance > P2Math::MIN_VALUE) {
            output.distance -= rA + rB;
            P2Vec2 normal = P2Math::subtractVV(output.pointB, output.pointA);
            normal.normalize();
            output.pointA.x += rA * normal.x;
            output.pointA.y += rA * normal.y;
            output.pointB.x -= rB * normal.x;
            output.pointB.y -= rB * normal.y;
        } else {
            // Otherwise the rounded shapes touch or overlap, so both points collapse to their
            // midpoint at distance 0.
            P2Vec2 p(0.5 * (output.pointA.x + output.pointB.x),
                     0.5 * (output.pointA.y + output.pointB.y));
            output.pointA = p;
            output.pointB = p;
            output.distance = 0;
        }
    }
}

}  // namespace physics2d::collision
