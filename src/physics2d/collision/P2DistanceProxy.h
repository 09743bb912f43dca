#pragma once
// A convex vertex set with a radius, as GJK sees a shape. A polygon proxy refers to the
// polygon's own vertex array (the polygon must outlive the proxy's use); circles and edges copy
// their one or two points into the proxy.

#include "physics2d/common/math/P2Vec2.h"

namespace physics2d::collision {

namespace shapes {
class P2Shape;
}

class P2DistanceProxy {
public:
    const common::math::P2Vec2* m_vertices = nullptr;
    int m_count = 0;
    double m_radius = 0;

    P2DistanceProxy() = default;
    P2DistanceProxy(const P2DistanceProxy& o) { *this = o; }
    P2DistanceProxy& operator=(const P2DistanceProxy& o);

    void set(const shapes::P2Shape& shape);
    int getSupport(const common::math::P2Vec2& d) const;
    const common::math::P2Vec2& getSupportVertex(const common::math::P2Vec2& d) const {
        return m_vertices[getSupport(d)];
    }
    int getVertexCount() const { return m_count; }
    const common::math::P2Vec2& getVertex(int index) const;

private:
    common::math::P2Vec2 m_buffer[2];
};

}  // namespace physics2d::collision
