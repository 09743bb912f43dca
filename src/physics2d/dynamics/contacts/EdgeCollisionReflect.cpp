// The edge colliders' records by name, for scripts and data: the axis kinds, the axis, the
// reference face, the polygon in the edge's frame and the clip vertex.

#include "physics2d/P2Classes.h"
#include "physics2d/dynamics/contacts/ClipVertex.h"
#include "physics2d/dynamics/contacts/EPAxis.h"
#include "physics2d/dynamics/contacts/ReferenceFace.h"
#include "physics2d/dynamics/contacts/TempPolygon.h"

namespace physics2d::dynamics::contacts {

using common::math::P2Vec2;

namespace {
// By name an axis kind is its index: UNKNOWN 0, EDGE_A 1, EDGE_B 2.
constexpr int32_t kindIndex(Type t) {
    return static_cast<int32_t>(t);
}
Type kindOf(const rt::Value& v) {
    int32_t i = rt::Conv<int32_t>::from(v);
    return i == kindIndex(Type::EDGE_A)   ? Type::EDGE_A
           : i == kindIndex(Type::EDGE_B) ? Type::EDGE_B
                                          : Type::UNKNOWN;
}

constexpr int32_t kUnknown = kindIndex(Type::UNKNOWN);
constexpr int32_t kEdgeA = kindIndex(Type::EDGE_A);
constexpr int32_t kEdgeB = kindIndex(Type::EDGE_B);

// A fixed array of vectors by name: a new list of copies; writing a list sets the entries it holds.
template <size_t N>
void setVectors(P2Vec2 (&array)[N], const rt::Value& v) {
    auto given = vectorsOf(v);
    for (size_t i = 0; i < given.size() && i < N; ++i) array[i] = given[i];
}
}  // namespace

RT_DEFINE_BOXED(Type, "physics2d.dynamics.contacts.Type", rt::Object) {
    c.staticField("UNKNOWN", &kUnknown);
    c.staticField("EDGE_A", &kEdgeA);
    c.staticField("EDGE_B", &kEdgeB);
}

RT_DEFINE_BOXED(EPAxis, "physics2d.dynamics.contacts.EPAxis", rt::Object) {
    c.ctor<>();
    c.field(
        "type", +[](EPAxis& a) { return rt::Value(kindIndex(a.type)); },
        +[](EPAxis& a, const rt::Value& v) { a.type = kindOf(v); });
    c.field("index", &EPAxis::index);
    c.field("separation", &EPAxis::separation);
}

RT_DEFINE_BOXED(ReferenceFace, "physics2d.dynamics.contacts.ReferenceFace", rt::Object) {
    c.ctor<>();
    c.field("i1", &ReferenceFace::i1);
    c.field("i2", &ReferenceFace::i2);
    c.field("v1", &ReferenceFace::v1);
    c.field("v2", &ReferenceFace::v2);
    c.field("normal", &ReferenceFace::normal);
    c.field("sideNormal1", &ReferenceFace::sideNormal1);
    c.field("sideNormal2", &ReferenceFace::sideNormal2);
    c.field("sideOffset1", &ReferenceFace::sideOffset1);
    c.field("sideOffset2", &ReferenceFace::sideOffset2);
}

RT_DEFINE_BOXED(TempPolygon, "physics2d.dynamics.contacts.TempPolygon", rt::Object) {
    c.ctor<>();
    c.field(
        "vertices", +[](TempPolygon& p) { return vectorList(p.vertices, TempPolygon::CAPACITY); },
        +[](TempPolygon& p, const rt::Value& v) { setVectors(p.vertices, v); });
    c.field(
        "normals", +[](TempPolygon& p) { return vectorList(p.normals, TempPolygon::CAPACITY); },
        +[](TempPolygon& p, const rt::Value& v) { setVectors(p.normals, v); });
    c.field("count", &TempPolygon::count);
}

RT_DEFINE_BOXED(ClipVertex, "physics2d.dynamics.contacts.ClipVertex", rt::Object) {
    c.ctor<>();
    c.field("v", &ClipVertex::v);
    c.field("id", &ClipVertex::id);
    c.method(
        "set", +[](ClipVertex& cv, const ClipVertex& other) { cv.set(other); });
}

}  // namespace physics2d::dynamics::contacts
