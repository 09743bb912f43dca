/*
 * Holds up to three simplex vertices in fixed slots, with the live ones always in the first
 * m_count. readCache seeds it, solve2 or solve3 reduces it and sets the weights, and the getters
 * and writeCache read the result.
 */
#pragma once
// The GJK simplex of up to three vertices.

#include "physics2d/collision/P2DistanceProxy.h"
#include "physics2d/collision/P2SimplexCache.h"
#include "physics2d/collision/P2SimplexVertex.h"
#include "physics2d/common/math/P2Transform.h"

namespace physics2d::collision {

class P2Simplex {
public:
    P2SimplexVertex m_v1, m_v2, m_v3;
    P2SimplexVertex* m_vertices[3] = {&m_v1, &m_v2, &m_v3};
    int m_count = 0;

    P2Simplex() = default;
    // Copying is deleted because m_vertices points into this object's own members, and a copy
    // would still point into the source.
    P2Simplex(const P2Simplex&) = delete;
    P2Simplex& operator=(const P2Simplex&) = delete;

    void readCache(const P2SimplexCache& cache, const P2DistanceProxy& proxyA,
                   const common::math::P2Transform& transformA, const P2DistanceProxy& proxyB,
                   const common::math::P2Transform& transformB);
    void writeCache(P2SimplexCache& cache) const;
    common::math::P2Vec2 getSearchDirection() const;
    common::math::P2Vec2 getClosestPoint() const;
    void getWitnessPoints(common::math::P2Vec2& pA, common::math::P2Vec2& pB) const;
    double getMetric() const;
    void solve2();
    void solve3();
};

}  // namespace physics2d::collision
