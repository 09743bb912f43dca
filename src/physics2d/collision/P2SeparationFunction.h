#pragma once
// A separating axis built from a GJK simplex cache, evaluated at given transforms.

#include "physics2d/collision/P2DistanceProxy.h"
#include "physics2d/collision/P2SimplexCache.h"
#include "physics2d/common/math/P2Transform.h"

namespace physics2d::collision {

class P2SeparationFunction {
public:
    static constexpr int e_points = 1;
    static constexpr int e_faceA = 2;
    static constexpr int e_faceB = 4;

    const P2DistanceProxy* m_proxyA = nullptr;
    const P2DistanceProxy* m_proxyB = nullptr;
    int m_type = 0;
    common::math::P2Vec2 m_localPoint;
    common::math::P2Vec2 m_axis;

    void initialize(const P2SimplexCache& cache, const P2DistanceProxy& proxyA,
                    const common::math::P2Transform& transformA, const P2DistanceProxy& proxyB,
                    const common::math::P2Transform& transformB);
    // Separation along the axis; negative when the shapes overlap along it.
    double evaluate(const common::math::P2Transform& transformA,
                    const common::math::P2Transform& transformB) const;
};

}  // namespace physics2d::collision
