#pragma once
// A manifold in world terms: the normal from shape A to shape B and the contact points.

#include "physics2d/collision/P2Manifold.h"
#include "physics2d/common/math/P2Transform.h"
#include "physics2d/common/math/P2Vec2.h"

namespace physics2d::collision {

// The unit normal of two touching circles at centres pA and pB: the direction from A to B, or
// (1, 0) when the centres coincide.
inline common::math::P2Vec2 circlesNormal(const common::math::P2Vec2& pA,
                                          const common::math::P2Vec2& pB) {
    common::math::P2Vec2 d(pB.x - pA.x, pB.y - pA.y);
    if (d.lengthSquared() > 0) {
        d.normalize();
        return d;
    }
    return common::math::P2Vec2(1, 0);
}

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
    inline void initialize(const P2Manifold& manifold, const common::math::P2Transform& xfA,
                           double radiusA, const common::math::P2Transform& xfB, double radiusB);
    // A representative point: the midpoint of the two points.
    common::math::P2Vec2 getPoint() const;
};

// Inline: the contact solver's set-up calls it for every touching contact of every step.
inline void P2WorldManifold::initialize(const P2Manifold& manifold,
                                        const common::math::P2Transform& xfA, double radiusA,
                                        const common::math::P2Transform& xfB, double radiusB) {
    if (manifold.m_pointCount == 0) return;
    reset();
    switch (manifold.m_type) {
        case P2Manifold::e_circles: {
            common::math::P2Vec2 pA = xfA.multiply(manifold.m_localPoint);
            common::math::P2Vec2 pB = xfB.multiply(manifold.m_points[0].m_localPoint);
            m_normal = circlesNormal(pA, pB);
            double cAx = pA.x + radiusA * m_normal.x, cAy = pA.y + radiusA * m_normal.y;
            double cBx = pB.x - radiusB * m_normal.x, cBy = pB.y - radiusB * m_normal.y;
            m_points[0].set(0.5 * (cAx + cBx), 0.5 * (cAy + cBy));
            break;
        }
        case P2Manifold::e_faceA: {
            m_normal = xfA.R.multiplyV(manifold.m_localPlaneNormal);
            common::math::P2Vec2 planePoint = xfA.multiply(manifold.m_localPoint);
            for (int i = 0; i < manifold.m_pointCount; ++i) {
                common::math::P2Vec2 clip = xfB.multiply(manifold.m_points[i].m_localPoint);
                double s =
                    radiusA -
                    ((clip.x - planePoint.x) * m_normal.x + (clip.y - planePoint.y) * m_normal.y) -
                    radiusB;
                m_points[i].set(clip.x + 0.5 * s * m_normal.x, clip.y + 0.5 * s * m_normal.y);
            }
            break;
        }
        case P2Manifold::e_faceB: {
            common::math::P2Vec2 n = xfB.R.multiplyV(manifold.m_localPlaneNormal);
            common::math::P2Vec2 planePoint = xfB.multiply(manifold.m_localPoint);
            m_normal.set(-n.x, -n.y);
            for (int i = 0; i < manifold.m_pointCount; ++i) {
                common::math::P2Vec2 clip = xfA.multiply(manifold.m_points[i].m_localPoint);
                double s = radiusB -
                           ((clip.x - planePoint.x) * n.x + (clip.y - planePoint.y) * n.y) -
                           radiusA;
                m_points[i].set(clip.x + 0.5 * s * n.x, clip.y + 0.5 * s * n.y);
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace physics2d::collision
