/*
 * Defines the midpoint accessor, which averages both point slots whatever the manifold's point
 * count.
 */
#include "physics2d/collision/P2WorldManifold.h"

namespace physics2d::collision {

using common::math::P2Vec2;

P2Vec2 P2WorldManifold::getPoint() const {
    return P2Vec2(0.5 * (m_points[0].x + m_points[1].x), 0.5 * (m_points[0].y + m_points[1].y));
}

}  // namespace physics2d::collision
