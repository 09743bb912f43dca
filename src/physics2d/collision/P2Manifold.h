/*
 * Holds the contact geometry of two shapes: a type tag, a reference point and normal, and a fixed
 * array whose first m_pointCount entries are live. P2WorldManifold::initialize converts it to
 * world coordinates.
 */
#pragma once
// A contact manifold: up to two points in the shapes' local frames.

#include "physics2d/collision/P2ManifoldPoint.h"
#include "physics2d/common/P2Settings.h"
#include "physics2d/common/math/P2Vec2.h"

namespace physics2d::collision {

class P2Manifold {
public:
    static constexpr int e_circles = 1;
    static constexpr int e_faceA = 2;
    static constexpr int e_faceB = 4;

    P2ManifoldPoint m_points[common::P2Settings::p2_maxManifoldPoints];
    common::math::P2Vec2 m_localPlaneNormal;
    common::math::P2Vec2 m_localPoint;
    // One of the e_ constants. The reset value 0 matches none of them.
    int m_type = 0;
    int m_pointCount = 0;

    void reset() {
        for (auto& p : m_points) p.reset();
        m_localPlaneNormal.setZero();
        m_localPoint.setZero();
        m_type = 0;
        m_pointCount = 0;
    }
    void set(const P2Manifold& o) {
        // Copies every slot, not only the live ones, so stale points and impulses carry over too.
        for (int i = 0; i < common::P2Settings::p2_maxManifoldPoints; ++i)
            m_points[i].set(o.m_points[i]);
        m_localPlaneNormal = o.m_localPlaneNormal;
        m_localPoint = o.m_localPoint;
        m_type = o.m_type;
        m_pointCount = o.m_pointCount;
    }
    int getPointCount() const { return m_pointCount; }
    P2Manifold copy() const {
        P2Manifold m;
        m.set(*this);
        return m;
    }
};

}  // namespace physics2d::collision
