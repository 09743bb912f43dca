#pragma once
// World normal, points and separations of a contact constraint at the bodies' current positions.

#include "physics2d/collision/P2Manifold.h"
#include "physics2d/collision/P2WorldManifold.h"
#include "physics2d/common/P2Settings.h"
#include "physics2d/common/math/P2Transform.h"
#include "physics2d/common/math/P2Vec2.h"
#include "physics2d/dynamics/contacts/P2ContactConstraint.h"

namespace physics2d::dynamics::contacts {

class P2PositionSolverManifold {
public:
    common::math::P2Vec2 m_normal;
    common::math::P2Vec2 m_points[common::P2Settings::p2_maxManifoldPoints];
    double m_separations[common::P2Settings::p2_maxManifoldPoints] = {};

    // xfA and xfB are the frames of the constraint's bodies in which its local points are given:
    // the bodies' current rotations about their centres of mass. Inline: the position
    // passes call it for every contact.
    void initialize(const P2ContactConstraint& cc, const common::math::P2Transform& xfA,
                    const common::math::P2Transform& xfB);

private:
    // A face manifold: the plane lies on the body at xfPlane, the points on the body at xfClip.
    void initializeFace(const P2ContactConstraint& cc, const common::math::P2Transform& xfPlane,
                        const common::math::P2Transform& xfClip) {
        m_normal = xfPlane.R.multiplyV(cc.localPlaneNormal);
        common::math::P2Vec2 planePoint = xfPlane.multiply(cc.localPoint);
        for (int i = 0; i < cc.pointCount; ++i) {
            common::math::P2Vec2 clip = xfClip.multiply(cc.points[i].localPoint);
            m_separations[i] = (clip.x - planePoint.x) * m_normal.x +
                               (clip.y - planePoint.y) * m_normal.y - cc.radius;
            m_points[i] = clip;
        }
    }
};

inline void P2PositionSolverManifold::initialize(const P2ContactConstraint& cc,
                                                 const common::math::P2Transform& xfA,
                                                 const common::math::P2Transform& xfB) {
    common::P2Settings::p2Assert(cc.pointCount > 0);
    switch (cc.type) {
        case collision::P2Manifold::e_circles: {
            common::math::P2Vec2 pA = xfA.multiply(cc.localPoint);
            common::math::P2Vec2 pB = xfB.multiply(cc.points[0].localPoint);
            common::math::P2Vec2 d(pB.x - pA.x, pB.y - pA.y);
            m_normal = collision::circlesNormal(pA, pB);
            m_points[0].set(0.5 * (pA.x + pB.x), 0.5 * (pA.y + pB.y));
            m_separations[0] = d.x * m_normal.x + d.y * m_normal.y - cc.radius;
            break;
        }
        case collision::P2Manifold::e_faceA:
        case collision::P2Manifold::e_faceB: {
            // Which body carries the face varies from contact to contact without a pattern: the
            // transforms are picked and the normal turned to point from A to B without a branch.
            bool onB = cc.type == collision::P2Manifold::e_faceB;
            initializeFace(cc, onB ? xfB : xfA, onB ? xfA : xfB);
            double sign = onB ? -1.0 : 1.0;
            m_normal.set(sign * m_normal.x, sign * m_normal.y);
            break;
        }
        default:
            break;
    }
}

}  // namespace physics2d::dynamics::contacts
