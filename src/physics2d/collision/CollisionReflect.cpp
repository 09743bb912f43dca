// Boxes and world manifolds by name, for scripts and data.

#include "physics2d/P2Classes.h"
#include "physics2d/collision/P2AABB.h"
#include "physics2d/collision/P2WorldManifold.h"

namespace physics2d::collision {

RT_DEFINE_BOXED(P2AABB, "physics2d.collision.P2AABB", rt::Object) {
    c.ctor<>();
    c.field("lowerBound", &P2AABB::lowerBound);
    c.field("upperBound", &P2AABB::upperBound);
    c.method("testOverlap", &P2AABB::testOverlap);
}

RT_DEFINE_BOXED(P2WorldManifold, "physics2d.collision.P2WorldManifold", rt::Object) {
    c.ctor<>();
    c.field("m_normal", &P2WorldManifold::m_normal);
    // A new list of copies of the points; writing a list sets the points it holds.
    c.field(
        "m_points",
        +[](P2WorldManifold& wm) {
            return vectorList(wm.m_points, common::P2Settings::p2_maxManifoldPoints);
        },
        +[](P2WorldManifold& wm, const rt::Value& v) {
            auto points = vectorsOf(v);
            for (size_t i = 0; i < points.size() && i < std::size(wm.m_points); ++i) {
                wm.m_points[i] = points[i];
            }
        });
}

}  // namespace physics2d::collision
