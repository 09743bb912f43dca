/*
 * Builds the vertex set that GJK reads from a circle, polygon or edge shape, and answers support
 * queries over it with dot products.
 */
#include "physics2d/collision/P2DistanceProxy.h"

#include "physics2d/collision/shapes/P2CircleShape.h"
#include "physics2d/collision/shapes/P2EdgeShape.h"
#include "physics2d/collision/shapes/P2PolygonShape.h"
#include "physics2d/common/P2Settings.h"

namespace physics2d::collision {

using common::P2Settings;
using common::math::P2Vec2;

P2DistanceProxy& P2DistanceProxy::operator=(const P2DistanceProxy& o) {
    m_buffer[0] = o.m_buffer[0];
    m_buffer[1] = o.m_buffer[1];
    // When the source points at its own buffer, the copy points at its own buffer instead, so it
    // never refers to another proxy's storage; a polygon's external array is shared.
    m_vertices = o.m_vertices == o.m_buffer ? m_buffer : o.m_vertices;
    m_count = o.m_count;
    m_radius = o.m_radius;
    return *this;
}

void P2DistanceProxy::set(const shapes::P2Shape& shape) {
    switch (shape.getType()) {
        case shapes::P2Shape::e_circleShape: {
            const auto& circle = static_cast<const shapes::P2CircleShape&>(shape);
            // A circle is a single point, rounded out by its radius.
            m_buffer[0] = circle.m_p;
            m_vertices = m_buffer;
            m_count = 1;
            m_radius = circle.m_radius;
            break;
        }
        case shapes::P2Shape::e_polygonShape: {
            const auto& polygon = static_cast<const shapes::P2PolygonShape&>(shape);
            m_vertices = polygon.m_vertices.data();
            m_count = polygon.m_vertexCount;
            m_radius = polygon.m_radius;
            break;
        }
        case shapes::P2Shape::e_edgeShape: {
            const auto& edge = static_cast<const shapes::P2EdgeShape&>(shape);
            m_buffer[0] = edge.m_v1;
            m_buffer[1] = edge.m_v2;
            m_vertices = m_buffer;
            m_count = 2;
            m_radius = edge.m_radius;
            break;
        }
        default:
            P2Settings::p2Assert(false);
    }
}

int P2DistanceProxy::getSupport(const P2Vec2& d) const {
    int bestIndex = 0;
    // With fewer than two vertices the answer is 0 and no vertex is read.
    if (m_count < 2) return 0;
    double bestValue = m_vertices[0].x * d.x + m_vertices[0].y * d.y;
    for (int i = 1; i < m_count; ++i) {
        double value = m_vertices[i].x * d.x + m_vertices[i].y * d.y;
        // The strict comparison keeps the lowest index on ties: for d = (1, 0) and vertices at x =
        // 2, 2, 1, the result is 0.
        if (value > bestValue) {
            bestIndex = i;
            bestValue = value;
        }
    }
    return bestIndex;
}

const P2Vec2& P2DistanceProxy::getVertex(int index) const {
    P2Settings::p2Assert(0 <= index && index < m_count);
    return m_vertices[index];
}

}  // namespace physics2d::collision
