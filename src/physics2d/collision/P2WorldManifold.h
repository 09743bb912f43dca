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
    const common::math::P2Vec2& getNormal() const { return m_normal; }
    // The points, p2_maxManifoldPoints of them; those beyond the manifold's point count are (0, 0).
    const common::math::P2Vec2* getPoints() const { return m_points; }
    // A representative point: the midpoint of the two points.
    common::math::P2Vec2 getPoint() const;

private:
    // A face manifold: the face's plane lies on the shape at xfPlane, the points on the shape at
    // xfClip; each world point is midway between the two surfaces. The normal is the face's.
    void initializeFace(const P2Manifold& manifold, const common::math::P2Transform& xfPlane,
                        double radiusPlane, const common::math::P2Transform& xfClip,
                        double radiusClip) {
        m_normal = xfPlane.R.multiplyV(manifold.m_localPlaneNormal);
        common::math::P2Vec2 planePoint = xfPlane.multiply(manifold.m_localPoint);
        for (int i = 0; i < manifold.m_pointCount; ++i) {
            common::math::P2Vec2 clip = xfClip.multiply(manifold.m_points[i].m_localPoint);
            double s =
                radiusPlane -
                ((clip.x - planePoint.x) * m_normal.x + (clip.y - planePoint.y) * m_normal.y) -
                radiusClip;
            m_points[i].set(clip.x + 0.5 * s * m_normal.x, clip.y + 0.5 * s * m_normal.y);
        }
    }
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
        case P2Manifold::e_faceA:
            initializeFace(manifold, xfA, radiusA, xfB, radiusB);
            break;
        case P2Manifold::e_faceB:
            initializeFace(manifold, xfB, radiusB, xfA, radiusA);
            m_normal.set(-m_normal.x, -m_normal.y);  // it points from A to B
            break;
        default:
            break;
    }
}

}  // namespace physics2d::collision
