/*
 * Computes a contact constraint's world normal, points and separations from the bodies' current
 * transforms, read here from each body's m_xf. A circle manifold yields one point midway between
 * the two centres; a face manifold yields one point per clip point, measured against the face's
 * plane.
 */
#include "physics2d/dynamics/contacts/P2PositionSolverManifold.h"

#include "physics2d/collision/P2Manifold.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/contacts/P2ContactConstraint.h"

namespace physics2d::dynamics::contacts {

using collision::P2Manifold;
using common::P2Settings;
using common::math::P2Vec2;

void P2PositionSolverManifold::initialize(const P2ContactConstraint& cc) {
    P2Settings::p2Assert(cc.pointCount > 0);
    const auto& xfA = cc.bodyA->m_xf;
    const auto& xfB = cc.bodyB->m_xf;
    switch (cc.type) {
        case P2Manifold::e_circles: {
            P2Vec2 pA = xfA.multiply(cc.localPoint);
            P2Vec2 pB = xfB.multiply(cc.points[0].localPoint);
            P2Vec2 d(pB.x - pA.x, pB.y - pA.y);
            // Coincident centres have no direction, so (1, 0) keeps the normal unit length and the
            // separation becomes just -radius.
            if (d.lengthSquared() > 0) {
                m_normal = d;
                m_normal.normalize();
            } else {
                m_normal.set(1, 0);
            }
            m_points[0].set(0.5 * (pA.x + pB.x), 0.5 * (pA.y + pB.y));
            // Centre distance less the combined radius, e.g. centres 3 apart with radius 2 gives
            // 1; a negative value means overlap.
            m_separations[0] = d.x * m_normal.x + d.y * m_normal.y - cc.radius;
            break;
        }
        case P2Manifold::e_faceA: {
            m_normal = xfA.R.multiplyV(cc.localPlaneNormal);
            P2Vec2 planePoint = xfA.multiply(cc.localPoint);
            for (int i = 0; i < cc.pointCount; ++i) {
                P2Vec2 clip = xfB.multiply(cc.points[i].localPoint);
                m_separations[i] = (clip.x - planePoint.x) * m_normal.x + (clip.y - planePoint.y) * m_normal.y - cc.radius;
                m_points[i] = clip;
            }
            break;
        }
        case P2Manifold::e_faceB: {
            m_normal = xfB.R.multiplyV(cc.localPlaneNormal);
            P2Vec2 planePoint = xfB.multiply(cc.localPoint);
            for (int i = 0; i < cc.pointCount; ++i) {
                P2Vec2 clip = xfA.multiply(cc.points[i].localPoint);
                m_separations[i] = (clip.x - planePoint.x) * m_normal.x + (clip.y - planePoint.y) * m_normal.y - cc.radius;
                m_points[i] = clip;
            }
            // Separations were measured along B's outward face normal; flipping it only afterwards
            // leaves them intact while the normal ends up pointing from A to B.
            m_normal.negativeSelf();
            break;
        }
        default:
            break;
    }
}

}  // namespace physics2d::dynamics::contacts
