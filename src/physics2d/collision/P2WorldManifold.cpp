#include "physics2d/collision/P2WorldManifold.h"

namespace physics2d::collision {

using common::math::P2Vec2;

void P2WorldManifold::initialize(const P2Manifold& manifold, const common::math::P2Transform& xfA, double radiusA,
                                 const common::math::P2Transform& xfB, double radiusB) {
    if (manifold.m_pointCount == 0) return;
    reset();
    switch (manifold.m_type) {
        case P2Manifold::e_circles: {
            P2Vec2 pA = xfA.multiply(manifold.m_localPoint);
            P2Vec2 pB = xfB.multiply(manifold.m_points[0].m_localPoint);
            P2Vec2 d(pB.x - pA.x, pB.y - pA.y);
            if (d.lengthSquared() > 0) {
                m_normal = d;
                m_normal.normalize();
            } else {
                m_normal.set(1, 0);
            }
            double cAx = pA.x + radiusA * m_normal.x, cAy = pA.y + radiusA * m_normal.y;
            double cBx = pB.x - radiusB * m_normal.x, cBy = pB.y - radiusB * m_normal.y;
            m_points[0].set(0.5 * (cAx + cBx), 0.5 * (cAy + cBy));
            break;
        }
        case P2Manifold::e_faceA: {
            m_normal = xfA.R.multiplyV(manifold.m_localPlaneNormal);
            P2Vec2 planePoint = xfA.multiply(manifold.m_localPoint);
            for (int i = 0; i < manifold.m_pointCount; ++i) {
                P2Vec2 clip = xfB.multiply(manifold.m_points[i].m_localPoint);
                double s = radiusA - ((clip.x - planePoint.x) * m_normal.x + (clip.y - planePoint.y) * m_normal.y) - radiusB;
                m_points[i].set(clip.x + 0.5 * s * m_normal.x, clip.y + 0.5 * s * m_normal.y);
            }
            break;
        }
        case P2Manifold::e_faceB: {
            P2Vec2 n = xfB.R.multiplyV(manifold.m_localPlaneNormal);
            P2Vec2 planePoint = xfB.multiply(manifold.m_localPoint);
            m_normal.set(-n.x, -n.y);
            for (int i = 0; i < manifold.m_pointCount; ++i) {
                P2Vec2 clip = xfA.multiply(manifold.m_points[i].m_localPoint);
                double s = radiusB - ((clip.x - planePoint.x) * n.x + (clip.y - planePoint.y) * n.y) - radiusA;
                m_points[i].set(clip.x + 0.5 * s * n.x, clip.y + 0.5 * s * n.y);
            }
            break;
        }
        default:
            break;
    }
}

P2Vec2 P2WorldManifold::getPoint() const {
    return P2Vec2(0.5 * (m_points[0].x + m_points[1].x), 0.5 * (m_points[0].y + m_points[1].y));
}

}  // namespace physics2d::collision
