#pragma once
// A manifold in world terms: the normal from shape A to shape B and the contact points.

#include "physics2d/collision/P2Manifold.h"
#include "physics2d/common/math/P2Transform.h"
#include "physics2d/common/math/P2Vec2.h"

namespace physics2d::collision {

class P2WorldManifold {
public:
    common::math::P2Vec2 m_normal;
    common::math::P2Vec2 m_points[common::P2Settings::p2_maxManifoldPoints];

    void reset() {
        m_normal.setZero();
        for (auto& p : m_points) p.setZero();
    }
    // Fills the world manifold; a manifold without points leaves it as it was. Entries beyond the
    // manifold's point count are (0, 0).
    void initialize(const P2Manifold& manifold, const common::math::P2Transform& xfA, double radiusA,
                    const common::math::P2Transform& xfB, double radiusB);
    // A representative point: the midpoint of the two points.
    common::math::P2Vec2 getPoint() const;
};

}  // namespace physics2d::collision
