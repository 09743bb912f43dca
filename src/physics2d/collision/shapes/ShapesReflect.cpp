// Shapes and mass data by name, for scripts and data. A shape by name always stands for its own
// kind, so that a circle handed out as a shape offers the circle's members.

#include <algorithm>
#include <memory>

#include "physics2d/P2Classes.h"
#include "physics2d/collision/P2AABB.h"
#include "physics2d/collision/P2OBB.h"
#include "physics2d/collision/P2RayCastInput.h"
#include "physics2d/collision/P2RayCastOutput.h"
#include "physics2d/collision/shapes/P2CircleShape.h"
#include "physics2d/collision/shapes/P2EdgeShape.h"
#include "physics2d/collision/shapes/P2MassData.h"
#include "physics2d/collision/shapes/P2PolygonShape.h"
#include "physics2d/common/math/P2Transform.h"
#include "rt/MemberAccess.h"
#include "rt/TextError.h"
#include "rt/Trace.h"

namespace physics2d::collision::shapes {

using common::math::P2Transform;
using common::math::P2Vec2;

const rt::ClassInfo& rtBoxedDynamicClass(const P2Shape* s) {
    if (dynamic_cast<const P2PolygonShape*>(s)) return rt::classOf<P2PolygonShape>();
    if (dynamic_cast<const P2CircleShape*>(s)) return rt::classOf<P2CircleShape>();
    if (dynamic_cast<const P2EdgeShape*>(s)) return rt::classOf<P2EdgeShape>();
    return rt::classOf<P2Shape>();
}

namespace {

// A box for the shape as the class of its kind, sharing the shape's ownership (none: borrowed).
rt::Value boxShape(std::shared_ptr<P2Shape> s) {
    return s ? rt::Value(rt::box(std::move(s))) : rt::Value();
}

// Vertices given by name with the count to use: a count of 0, or more than the list holds,
// uses the whole list.
std::vector<P2Vec2> verticesOf(const rt::Value& list, int32_t& count) {
    std::vector<P2Vec2> vertices = vectorsOf(list);
    int32_t size = static_cast<int32_t>(vertices.size());
    if (count <= 0 || count > size) count = size;
    return vertices;
}

rt::Value polygonVertices(P2PolygonShape& s) {
    return vectorList(s.m_vertices.data(), s.m_vertexCount);
}
rt::Value polygonNormals(P2PolygonShape& s) {
    return vectorList(s.m_normals.data(), s.m_vertexCount);
}
void setPolygon(P2PolygonShape& s, const rt::Value& vertices, int32_t count) {
    s.setAsArray(vectorsOf(vertices), count);
}

// Vertices written by name make the polygon as setAsArray does. A list that makes no polygon
// (fewer than two vertices, or two neighbours at one place) fails the polygon's own check on a
// trial polygon and is refused with a trace: the polygon stays as it was.
void writeVertices(P2PolygonShape& s, const rt::Value& v) {
    std::vector<P2Vec2> vertices = vectorsOf(v);
    try {
        P2PolygonShape().setAsArray(vertices);
    } catch (const rt::TextError&) {
        rt::trace("P2PolygonShape", 0,
                  "The vertices written make no polygon; the polygon is left as it was");
        return;
    }
    s.setAsArray(vertices);
}

// A vertex count written by name counts only vertices the polygon holds (its arrays never
// shrink): none for a polygon without vertices, else from two up to all it holds.
void writeVertexCount(P2PolygonShape& s, const rt::Value& v) {
    int32_t held = static_cast<int32_t>(std::min(s.m_vertices.size(), s.m_normals.size()));
    s.m_vertexCount = std::clamp(rt::Conv<int32_t>::from(v), std::min(2, held), held);
}

}  // namespace

RT_DEFINE_BOXED(P2MassData, "physics2d.collision.shapes.P2MassData", rt::Object) {
    c.ctor<>();
    c.field("mass", &P2MassData::mass);
    c.field("center", &P2MassData::center);
    c.field("I", &P2MassData::I);
}

RT_DEFINE_BOXED(P2Shape, "physics2d.collision.shapes.P2Shape", rt::Object) {
    c.staticField("e_unknownShape", &P2Shape::e_unknownShape);
    c.staticField("e_circleShape", &P2Shape::e_circleShape);
    c.staticField("e_polygonShape", &P2Shape::e_polygonShape);
    c.staticField("e_edgeShape", &P2Shape::e_edgeShape);
    c.staticField("e_shapeTypeCount", &P2Shape::e_shapeTypeCount);
    c.staticField("e_hitCollide", &P2Shape::e_hitCollide);
    c.staticField("e_missCollide", &P2Shape::e_missCollide);
    c.staticField("e_startsInsideCollide", &P2Shape::e_startsInsideCollide);
    // The kind follows the shape's class: written by name, the engine would read one kind as
    // another.
    c.field(
        "m_type", +[](rt::Object&, P2Shape& s) { return rt::Value(s.m_type); }, nullptr);
    c.field("m_radius", &P2Shape::m_radius);
    c.method(
        "copy", +[](P2Shape& s) { return boxShape(s.copy()); });
    c.method(
        "set", +[](P2Shape& s, const P2Shape* other) {
            if (other) s.set(*other);
        });
    c.method("getType", &P2Shape::getType);
    c.method("testPoint", &P2Shape::testPoint);
    c.method(
        "rayCast", +[](P2Shape& s, P2RayCastOutput* out, const P2RayCastInput& in,
                       const P2Transform& xf) { return out && s.rayCast(*out, in, xf); });
    c.method(
        "computeAABB", +[](P2Shape& s, P2AABB* box, const P2Transform& xf) {
            if (box) s.computeAABB(*box, xf);
        });
    c.method(
        "computeMass", +[](P2Shape& s, P2MassData* massData, double density) {
            if (massData) s.computeMass(*massData, density);
        });
    // The centre of the submerged part goes into the last argument when it is a vector.
    c.method(
        "computeSubmergedArea", +[](P2Shape& s, const P2Vec2& normal, double offset,
                                    const P2Transform& xf, P2Vec2* centre) {
            P2Vec2 ignored;
            return s.computeSubmergedArea(normal, offset, xf, centre ? *centre : ignored);
        });
    c.staticMethod(
        "testOverlap",
        +[](const P2Shape* a, const P2Transform& xfA, const P2Shape* b, const P2Transform& xfB) {
            return a && b && P2Shape::testOverlap(*a, xfA, *b, xfB);
        });
}

// The vertex and normal lists by name are copies: the arrays are reallocated when a polygon grows.
RT_DEFINE_BOXED(P2PolygonShape, "physics2d.collision.shapes.P2PolygonShape", P2Shape) {
    c.ctor<>();
    c.field("m_centroid", &P2PolygonShape::m_centroid);
    c.field("m_vertices", polygonVertices, writeVertices);
    c.field(
        "m_normals", polygonNormals, +[](P2PolygonShape& s, const rt::Value& v) {
            auto normals = vectorsOf(v);
            for (size_t i = 0; i < normals.size() && i < s.m_normals.size(); ++i) {
                s.m_normals[i] = normals[i];
            }
        });
    c.field("m_vertexCount", &rt::readMember<&P2PolygonShape::m_vertexCount>, writeVertexCount);
    c.method("setAsArray", setPolygon);
    c.method("setAsVector", setPolygon);
    c.method("setAsBox", &P2PolygonShape::setAsBox);
    c.method("setAsOrientedBox", &P2PolygonShape::setAsOrientedBox);
    c.method("setAsEdge", &P2PolygonShape::setAsEdge);
    c.method("getVertexCount", &P2PolygonShape::getVertexCount);
    c.method("getVertices", polygonVertices);
    c.method("getNormals", polygonNormals);
    c.method("getSupport", &P2PolygonShape::getSupport);
    // Null for a polygon without vertices.
    c.method(
        "getSupportVertex", +[](P2PolygonShape& s, const P2Vec2& d) -> rt::Value {
            if (s.m_vertexCount <= 0) return {};
            return rt::Conv<P2Vec2>::to(s.getSupportVertex(d));
        });
    c.method("validate", &P2PolygonShape::validate);
    c.method(
        "reserve", +[](P2PolygonShape& s, int32_t count) { s.reserve(count); });
    c.staticMethod(
        "asArray", +[](const rt::Value& vertices, int32_t count) {
            return P2PolygonShape::asArray(vectorsOf(vertices), count);
        });
    c.staticMethod(
        "asVector", +[](const rt::Value& vertices, int32_t count) {
            return P2PolygonShape::asVector(vectorsOf(vertices), count);
        });
    c.staticMethod("asBox", &P2PolygonShape::asBox);
    c.staticMethod("asOrientedBox", &P2PolygonShape::asOrientedBox);
    c.staticMethod("asEdge", &P2PolygonShape::asEdge);
    c.staticMethod(
        "computeCentroid", +[](const rt::Value& vertices, int32_t count) {
            std::vector<P2Vec2> vs = verticesOf(vertices, count);
            return P2PolygonShape::computeCentroid(vs, count);
        });
    c.staticMethod(
        "computeOBB", +[](P2OBB* obb, const rt::Value& vertices, int32_t count) {
            std::vector<P2Vec2> vs = verticesOf(vertices, count);
            if (obb && count > 0) P2PolygonShape::computeOBB(*obb, vs, count);
        });
}

RT_DEFINE_BOXED(P2CircleShape, "physics2d.collision.shapes.P2CircleShape", P2Shape) {
    c.ctor<double>();
    c.field("m_p", &P2CircleShape::m_p);
    c.method(
        "getLocalPosition", +[](rt::Object& o, P2CircleShape& s) { return rt::partOf(o, s.m_p); });
    c.method("setLocalPosition", &P2CircleShape::setLocalPosition);
    c.method("getRadius", &P2CircleShape::getRadius);
    c.method("setRadius", &P2CircleShape::setRadius);
}

namespace {
// An edge's reads of its own vectors answer the live vectors.
template <P2Vec2 P2EdgeShape::*Member>
rt::Value edgeVector(rt::Object& o, P2EdgeShape& e) {
    return rt::partOf(o, e.*Member);
}
}  // namespace

RT_DEFINE_BOXED(P2EdgeShape, "physics2d.collision.shapes.P2EdgeShape", P2Shape) {
    c.ctor<P2Vec2, P2Vec2>();
    c.field("s_supportVec", &P2EdgeShape::s_supportVec);
    c.field("m_v1", &P2EdgeShape::m_v1);
    c.field("m_v2", &P2EdgeShape::m_v2);
    c.field("m_v0", &P2EdgeShape::m_v0);
    c.field("m_v3", &P2EdgeShape::m_v3);
    c.field("m_hasVertex0", &P2EdgeShape::m_hasVertex0);
    c.field("m_hasVertex3", &P2EdgeShape::m_hasVertex3);
    c.field("m_coreV1", &P2EdgeShape::m_coreV1);
    c.field("m_coreV2", &P2EdgeShape::m_coreV2);
    c.field("m_length", &P2EdgeShape::m_length);
    c.field("m_normal", &P2EdgeShape::m_normal);
    c.field("m_direction", &P2EdgeShape::m_direction);
    c.field("m_cornerDir1", &P2EdgeShape::m_cornerDir1);
    c.field("m_cornerDir2", &P2EdgeShape::m_cornerDir2);
    c.field("m_cornerConvex1", &P2EdgeShape::m_cornerConvex1);
    c.field("m_cornerConvex2", &P2EdgeShape::m_cornerConvex2);
    c.field("m_nextEdge", &rt::readMember<&P2EdgeShape::m_nextEdge>,
            &rt::writeKept<&P2EdgeShape::m_nextEdge>);
    c.field("m_prevEdge", &rt::readMember<&P2EdgeShape::m_prevEdge>,
            &rt::writeKept<&P2EdgeShape::m_prevEdge>);
    c.method("getLength", &P2EdgeShape::getLength);
    c.method("getVertex1", edgeVector<&P2EdgeShape::m_v1>);
    c.method("getVertex2", edgeVector<&P2EdgeShape::m_v2>);
    c.method("getCoreVertex1", edgeVector<&P2EdgeShape::m_coreV1>);
    c.method("getCoreVertex2", edgeVector<&P2EdgeShape::m_coreV2>);
    c.method("getNormalVector", edgeVector<&P2EdgeShape::m_normal>);
    c.method("getDirectionVector", edgeVector<&P2EdgeShape::m_direction>);
    c.method("getCorner1Vector", edgeVector<&P2EdgeShape::m_cornerDir1>);
    c.method("getCorner2Vector", edgeVector<&P2EdgeShape::m_cornerDir2>);
    c.method("corner1IsConvex", &P2EdgeShape::corner1IsConvex);
    c.method("corner2IsConvex", &P2EdgeShape::corner2IsConvex);
    c.method("getFirstVertex", &P2EdgeShape::getFirstVertex);
    c.method("getNextEdge", &P2EdgeShape::getNextEdge);
    c.method("getPrevEdge", &P2EdgeShape::getPrevEdge);
    // The edge's own support vector, as the step's code sees it.
    c.method(
        "support", +[](rt::Object& o, P2EdgeShape& e, const P2Transform& xf, double dx, double dy) {
            e.support(xf, dx, dy);
            return rt::partOf(o, e.s_supportVec);
        });
    c.method("setPrevEdge", &P2EdgeShape::setPrevEdge);
    c.method("setNextEdge", &P2EdgeShape::setNextEdge);
}

}  // namespace physics2d::collision::shapes

namespace rt {

using physics2d::collision::shapes::P2Shape;

P2Shape* Conv<P2Shape*>::from(const Value& v) {
    const Box* b = boxOf(v, classOf<P2Shape>());
    return b ? unbox<P2Shape>(*b) : nullptr;
}

Value Conv<P2Shape*>::to(P2Shape* p) {
    return physics2d::collision::shapes::boxShape(
        std::shared_ptr<P2Shape>(std::shared_ptr<void>(), p));
}

}  // namespace rt
