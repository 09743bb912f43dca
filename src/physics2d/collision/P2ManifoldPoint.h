#pragma once
// One contact point of a manifold with its accumulated solver impulses and feature id.

#include "physics2d/collision/P2ContactID.h"
#include "physics2d/common/math/P2Vec2.h"

namespace physics2d::collision {

class P2ManifoldPoint {
public:
    common::math::P2Vec2 m_localPoint;
    double m_normalImpulse = 0;
    double m_tangentImpulse = 0;
    P2ContactID m_id;

    void reset() {
        m_localPoint.setZero();
        m_normalImpulse = m_tangentImpulse = 0;
        m_id.set_key(0);
    }
    void set(const P2ManifoldPoint& o) {
        m_localPoint = o.m_localPoint;
        m_normalImpulse = o.m_normalImpulse;
        m_tangentImpulse = o.m_tangentImpulse;
        m_id.set(o.m_id);
    }
};

}  // namespace physics2d::collision
