// Shapes and mass data by name, for scripts and data.

#include "physics2d/P2Classes.h"
#include "physics2d/collision/P2AABB.h"
#include "physics2d/collision/shapes/P2CircleShape.h"
#include "physics2d/collision/shapes/P2EdgeShape.h"
#include "physics2d/collision/shapes/P2MassData.h"
#include "physics2d/collision/shapes/P2PolygonShape.h"
#include "physics2d/common/math/P2Transform.h"

namespace physics2d::collision::shapes {

using common::math::P2Transform;
using common::math::P2Vec2;

RT_DEFINE_BOXED(P2MassData, "physics2d.collision.shapes.P2MassData", rt::Object) {
    c.ctor<>();
    c.field("mass", &P2MassData::mass);
    c.field("center", &P2MassData::center);
    c.field("I", &P2MassData::I);
}

RT_DEFINE_BOXED(P2Shape, "physics2d.collision.shapes.P2Shape", rt::Object) {
    c.field("m_radius", &P2Shape::m_radius);
    c.method(
        "computeAABB", +[](P2Shape& s, P2AABB* box, const P2Transform& xf) {
            if (box) s.computeAABB(*box, xf);
        });
}

namespace {
rt::Value polygonVertices(P2PolygonShape& s) {
    return vectorList(s.m_vertices.data(), s.m_vertexCount);
}
void setPolygon(P2PolygonShape& s, const rt::Value& vertices, int32_t count) {
    s.setAsArray(vectorsOf(vertices), count);
}
}  // namespace

RT_DEFINE_BOXED(P2PolygonShape, "physics2d.collision.shapes.P2PolygonShape", P2Shape) {
    c.ctor<>();
    c.field(
        "m_vertices", polygonVertices,
        +[](P2PolygonShape& s, const rt::Value& v) { setPolygon(s, v, 0); });
    c.field(
        "m_normals",
        +[](P2PolygonShape& s) { return vectorList(s.m_normals.data(), s.m_vertexCount); },
        +[](P2PolygonShape& s, const rt::Value& v) {
            auto normals = vectorsOf(v);
            for (size_t i = 0; i < normals.size() && i < s.m_normals.size(); ++i) {
                s.m_normals[i] = normals[i];
            }
        });
    c.field("m_vertexCount", &P2PolygonShape::m_vertexCount);
    c.method("setAsArray", setPolygon);
    c.method("setAsVector", setPolygon);
    c.method("setAsBox", &P2PolygonShape::setAsBox);
    c.method("getVertexCount", &P2PolygonShape::getVertexCount);
    c.method("getVertices", polygonVertices);
    c.staticMethod(
        "asArray", +[](const rt::Value& vertices, int32_t count) {
            return P2PolygonShape::asArray(vectorsOf(vertices), count);
        });
}

RT_DEFINE_BOXED(P2CircleShape, "physics2d.collision.shapes.P2CircleShape", P2Shape) {
    c.ctor<double>();
    c.field("m_p", &P2CircleShape::m_p);
    c.method("getRadius", &P2CircleShape::getRadius);
    c.method("setRadius", &P2CircleShape::setRadius);
}

RT_DEFINE_BOXED(P2EdgeShape, "physics2d.collision.shapes.P2EdgeShape", P2Shape) {
    c.ctor<P2Vec2, P2Vec2>();
    c.field("m_v0", &P2EdgeShape::m_v0);
    c.field("m_v1", &P2EdgeShape::m_v1);
    c.field("m_v2", &P2EdgeShape::m_v2);
    c.field("m_v3", &P2EdgeShape::m_v3);
    c.field("m_hasVertex0", &P2EdgeShape::m_hasVertex0);
    c.field("m_hasVertex3", &P2EdgeShape::m_hasVertex3);
}

}  // namespace physics2d::collision::shapes
