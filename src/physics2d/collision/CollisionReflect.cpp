// Boxes, manifolds, contact ids and features, clip vertices, contact points, ray-cast records and
// the narrow-phase functions by name, for scripts and data.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "physics2d/P2Classes.h"
#include "physics2d/collision/ClipVertex.h"
#include "physics2d/collision/P2AABB.h"
#include "physics2d/collision/P2Collision.h"
#include "physics2d/collision/P2ContactPoint.h"
#include "physics2d/collision/P2Manifold.h"
#include "physics2d/collision/P2OBB.h"
#include "physics2d/collision/P2RayCastInput.h"
#include "physics2d/collision/P2RayCastOutput.h"
#include "physics2d/collision/P2WorldManifold.h"
#include "physics2d/collision/shapes/P2CircleShape.h"
#include "physics2d/collision/shapes/P2PolygonShape.h"
#include "rt/List.h"
#include "rt/MemberAccess.h"

namespace physics2d::collision {

using common::P2Settings;
using common::math::P2Transform;
using common::math::P2Vec2;
using shapes::P2CircleShape;
using shapes::P2PolygonShape;

namespace {

// A contact key by name: a number, exact for every 32-bit key (the flip byte takes the high bits).
rt::Value keyValue(std::uint32_t key) {
    // Keys up to 2147483647 stay integers; a larger key such as 3000000000 goes out as a double,
    // which holds any 32-bit integer exactly, so keyOf reads it back unchanged.
    if (key <= static_cast<std::uint32_t>(std::numeric_limits<int32_t>::max()))
        return rt::Value(static_cast<int32_t>(key));
    return rt::Value(static_cast<double>(key));
}
// The inverse of keyValue, so a key read by name and written back keeps every bit.
std::uint32_t keyOf(const rt::Value& v) {
    if (v.isFloat()) {
        double d = v.asFloat();
        // The negated test also rejects NaN. Any float outside 0 up to 4294967295 becomes 0, which
        // keeps the cast within the unsigned range. In-range fractions truncate, so 3000000000.7
        // gives 3000000000.
        if (!(d >= 0 && d < 4294967296.0)) return 0;
        return static_cast<std::uint32_t>(d);
    }
    // Integers pass through int32_t and wrap modulo 2^32 into the unsigned key, so -1 becomes
    // 4294967295.
    return static_cast<std::uint32_t>(rt::Conv<int32_t>::from(v));
}

// Live boxes of the elements of a member array, kept alive by the owner of o.
template <class E>
rt::Value partsList(rt::Object& o, E* first, int count) {
    // Each call makes a fresh list, but its elements alias the array, so writes through them
    // change the owner's elements. count must not exceed the array's length.
    auto list = rt::List::make();
    for (int i = 0; i < count; ++i) list->push(rt::partOf(o, first[i]));
    return rt::Value(list);
}

// The clip vertices of a list given by name; empty unless it holds `count` clip vertices.
std::vector<ClipVertex*> clipVerticesOf(const rt::Value& list, size_t count) {
    // The pointers refer to the script's own objects, so callers that write through them update
    // those objects in place. A value that is not a list yields an empty result.
    std::vector<ClipVertex*> out;
    if (auto* l = list.ptr<rt::List>()) {
        for (const rt::Value& v : l->items()) {
            // The size is checked before converting, so items after the first count are ignored
            // even if they are not clip vertices.
            if (out.size() == count) break;
            ClipVertex* cv = rt::Conv<ClipVertex*>::from(v);
            // One item that is not a clip vertex within the first count rejects the whole list.
            if (!cv) return {};
            out.push_back(cv);
        }
    }
    // A short list, such as one item when count is 2, also comes back empty, and callers treat
    // empty as malformed.
    if (out.size() != count) out.clear();
    return out;
}

// The narrow phase needs polygons with vertices, and edge indices among them.
bool usable(const P2PolygonShape* p) {
    // A null polygon or one with no vertices is refused, so the narrow-phase calls below never
    // receive an empty polygon.
    return p && p->m_vertexCount > 0;
}
bool usableEdge(const P2PolygonShape* p, int edge) {
    // The edge must lie in 0 to m_vertexCount - 1, so a polygon with 4 vertices accepts edges 0 to
    // 3.
    return usable(p) && edge >= 0 && edge < p->m_vertexCount;
}

}  // namespace

RT_DEFINE_BOXED(P2AABB, "physics2d.collision.P2AABB", rt::Object) {
    c.ctor<P2Vec2, P2Vec2>();
    c.field("lowerBound", &P2AABB::lowerBound);
    c.field("upperBound", &P2AABB::upperBound);
    c.method("isValid", &P2AABB::isValid);
    c.method("getCenter", &P2AABB::getCenter);
    c.method("getExtents", &P2AABB::getExtents);
    c.method("contains", &P2AABB::contains);
    // The output record may be missing by name. The short-circuit then returns false without
    // casting, so box.rayCast never receives a null reference.
    c.method(
        "rayCast", +[](P2AABB& box, P2RayCastOutput* out, const P2RayCastInput& in) {
            return out && box.rayCast(*out, in);
        });
    c.method("testOverlap", &P2AABB::testOverlap);
    c.method("combine", &P2AABB::combine);
}

RT_DEFINE_BOXED(P2ManifoldPoint, "physics2d.collision.P2ManifoldPoint", rt::Object) {
    c.ctor<>();
    c.field("m_localPoint", &P2ManifoldPoint::m_localPoint);
    c.field("m_normalImpulse", &P2ManifoldPoint::m_normalImpulse);
    c.field("m_tangentImpulse", &P2ManifoldPoint::m_tangentImpulse);
    c.field("m_id", &P2ManifoldPoint::m_id);
    c.method("reset", &P2ManifoldPoint::reset);
    c.method("set", &P2ManifoldPoint::set);
}

RT_DEFINE_BOXED(P2Manifold, "physics2d.collision.P2Manifold", rt::Object) {
    c.ctor<>();
    c.staticField("e_circles", &P2Manifold::e_circles);
    c.staticField("e_faceA", &P2Manifold::e_faceA);
    c.staticField("e_faceB", &P2Manifold::e_faceB);
    // The manifold's own points, live; the array itself is fixed.
    c.field(
        "m_points",
        +[](rt::Object& o, P2Manifold& m) {
            // All p2_maxManifoldPoints slots are listed whatever m_pointCount holds, so slots past
            // the count are listed too.
            return partsList(o, m.m_points, P2Settings::p2_maxManifoldPoints);
        },
        nullptr);
    c.field("m_localPlaneNormal", &P2Manifold::m_localPlaneNormal);
    c.field("m_localPoint", &P2Manifold::m_localPoint);
    c.field("m_type", &P2Manifold::m_type);
    // At most the points the manifold holds: the step's loops run to the count.
    c.field(
        "m_pointCount", +[](P2Manifold& m) { return rt::Value(m.m_pointCount); },
        +[](P2Manifold& m, const rt::Value& v) {
            // For example, writing -1 stores 0, and writing a count above p2_maxManifoldPoints
            // stores that maximum.
            m.m_pointCount =
                std::clamp(rt::Conv<int32_t>::from(v), 0, P2Settings::p2_maxManifoldPoints);
        });
    c.method("reset", &P2Manifold::reset);
    c.method("set", &P2Manifold::set);
    c.method("copy", &P2Manifold::copy);
}

RT_DEFINE_BOXED(P2ContactID, "physics2d.collision.P2ContactID", rt::Object) {
    c.ctor<>();
    c.staticField("VERTEX", &P2ContactID::VERTEX);
    c.staticField("FACE", &P2ContactID::FACE);
    // The id's own features; writing features by name copies their values through the
    // setters, so the key follows and the features stay this id's.
    c.field(
        "features", +[](rt::Object& o, P2ContactID& id) { return rt::partOf(o, id.features); },
        +[](P2ContactID& id, const rt::Value& v) {
            // A value that is not a Features leaves the id unchanged.
            if (const Features* f = rt::Conv<Features*>::from(v)) {
                // The snapshot keeps the source values fixed while the four setters run, even when
                // f is this id's own features.
                Features values = *f;
                id.features.set_referenceEdge(values._referenceEdge);
                id.features.set_incidentEdge(values._incidentEdge);
                id.features.set_incidentVertex(values._incidentVertex);
                id.features.set_flip(values._flip);
            }
        });
    // This field reads and writes the stored key directly, while key, get_key and set_key go
    // through the id's accessors. All of them pass through keyValue and keyOf, so keys with the
    // high bit set survive a round trip.
    c.field(
        "_key", +[](P2ContactID& id) { return keyValue(id._key); },
        +[](P2ContactID& id, const rt::Value& v) { id._key = keyOf(v); });
    c.field("indexA", &P2ContactID::indexA);
    c.field("indexB", &P2ContactID::indexB);
    c.field("typeA", &P2ContactID::typeA);
    c.field("typeB", &P2ContactID::typeB);
    c.property(
        "key", +[](P2ContactID& id) { return keyValue(id.get_key()); },
        +[](P2ContactID& id, const rt::Value& v) { id.set_key(keyOf(v)); });
    c.method("set", &P2ContactID::set);
    c.method("copy", &P2ContactID::copy);
    c.method(
        "get_key", +[](P2ContactID& id) { return keyValue(id.get_key()); });
    c.method(
        "set_key", +[](P2ContactID& id, const rt::Value& v) { id.set_key(keyOf(v)); });
}

RT_DEFINE_BOXED(Features, "physics2d.collision.Features", rt::Object) {
    c.ctor<>();
    c.field("_referenceEdge", &Features::_referenceEdge);
    c.field("_incidentEdge", &Features::_incidentEdge);
    c.field("_incidentVertex", &Features::_incidentVertex);
    c.field("_flip", &Features::_flip);
    // The owning id is the one that holds these features: it is read, not reassigned, by name.
    c.field(
        "_m_id", +[](rt::Object&, Features& f) { return rt::Conv<P2ContactID*>::to(f._m_id); },
        nullptr);
    // Each property and its matching get_ and set_ methods bind the same accessor, so both routes
    // behave alike.
    c.property("referenceEdge", &Features::get_referenceEdge, &Features::set_referenceEdge);
    c.property("incidentEdge", &Features::get_incidentEdge, &Features::set_incidentEdge);
    c.property("incidentVertex", &Features::get_incidentVertex, &Features::set_incidentVertex);
    c.property("flip", &Features::get_flip, &Features::set_flip);
    c.method("get_referenceEdge", &Features::get_referenceEdge);
    c.method("set_referenceEdge", &Features::set_referenceEdge);
    c.method("get_incidentEdge", &Features::get_incidentEdge);
    c.method("set_incidentEdge", &Features::set_incidentEdge);
    c.method("get_incidentVertex", &Features::get_incidentVertex);
    c.method("set_incidentVertex", &Features::set_incidentVertex);
    c.method("get_flip", &Features::get_flip);
    c.method("set_flip", &Features::set_flip);
}

RT_DEFINE_BOXED(ClipVertex, "physics2d.collision.ClipVertex", rt::Object) {
    c.ctor<>();
    c.field("v", &ClipVertex::v);
    c.field("id", &ClipVertex::id);
    c.method("set", &ClipVertex::set);
}

// The normal is an ordinary field. Only the points need the list conversion below.
RT_DEFINE_BOXED(P2WorldManifold, "physics2d.collision.P2WorldManifold", rt::Object) {
    c.ctor<>();
    c.field("m_normal", &P2WorldManifold::m_normal);
    // A new list of copies of the points (each initialisation hands out new points); writing a
    // list sets the points it holds.
    c.field(
        "m_points",
        +[](P2WorldManifold& wm) {
            return vectorList(wm.m_points, common::P2Settings::p2_maxManifoldPoints);
        },
        +[](P2WorldManifold& wm, const rt::Value& v) {
            // Only as many points as both the list and the array hold are copied. A one-point list
            // rewrites m_points[0] and leaves the rest as they were, and extra points are ignored.
            auto points = vectorsOf(v);
            for (size_t i = 0; i < points.size() && i < std::size(wm.m_points); ++i) {
                wm.m_points[i] = points[i];
            }
        });
    c.method("reset", &P2WorldManifold::reset);
    c.method("initialize", &P2WorldManifold::initialize);
    c.method("getPoint", &P2WorldManifold::getPoint);
}

RT_DEFINE_BOXED(P2ContactPoint, "physics2d.collision.P2ContactPoint", rt::Object) {
    c.ctor<>();
    c.field("shape1", &rt::readMember<&P2ContactPoint::shape1>,
            &rt::writeKept<&P2ContactPoint::shape1>);
    c.field("shape2", &rt::readMember<&P2ContactPoint::shape2>,
            &rt::writeKept<&P2ContactPoint::shape2>);
    c.field("position", &P2ContactPoint::position);
    c.field("velocity", &P2ContactPoint::velocity);
    c.field("normal", &P2ContactPoint::normal);
    c.field("separation", &P2ContactPoint::separation);
    c.field("friction", &P2ContactPoint::friction);
    c.field("restitution", &P2ContactPoint::restitution);
    c.field("id", &P2ContactPoint::id);
}

namespace {
// The maximum fraction of a ray made by name: 1 when it is left out.
struct MaxFraction {
    double value;
    operator double() const { return value; }
};
}  // namespace

}  // namespace physics2d::collision

namespace rt {
// The specialization has to sit in the template's own namespace, which is why the collision
// namespace is closed around it and reopened afterwards.
template <>
struct Conv<physics2d::collision::MaxFraction> {
    // A missing argument gives 1.0. Any other value converts as a double, so P2RayCastInput(p1,
    // p2) by name gets a maxFraction of 1.
    static physics2d::collision::MaxFraction from(const Value& v) {
        return {v.isNull() ? 1.0 : Conv<double>::from(v)};
    }
};
}  // namespace rt

namespace physics2d::collision {

RT_DEFINE_BOXED(P2RayCastInput, "physics2d.collision.P2RayCastInput", rt::Object) {
    // MaxFraction converts to double, so the third argument reaches the constructor as the
    // fraction itself.
    c.ctor<P2Vec2, P2Vec2, MaxFraction>();
    c.field("p1", &P2RayCastInput::p1);
    c.field("p2", &P2RayCastInput::p2);
    c.field("maxFraction", &P2RayCastInput::maxFraction);
}

RT_DEFINE_BOXED(P2RayCastOutput, "physics2d.collision.P2RayCastOutput", rt::Object) {
    c.ctor<>();
    c.field("normal", &P2RayCastOutput::normal);
    c.field("fraction", &P2RayCastOutput::fraction);
}

RT_DEFINE_BOXED(P2OBB, "physics2d.collision.P2OBB", rt::Object) {
    c.ctor<>();
    c.field("R", &P2OBB::R);
    c.field("center", &P2OBB::center);
    c.field("extents", &P2OBB::extents);
}

// The narrow-phase functions by name take their records and shapes as the objects given, write
// into them, and do nothing for a missing or malformed one. Arrays are lists: the one-element
// edge index of findMaxSeparation, and pairs of clip vertices.
RT_DEFINE_BOXED(P2Collision, "physics2d.collision.P2Collision", rt::Object) {
    c.staticMethod(
        "collideCircles", +[](P2Manifold* m, const P2CircleShape* a, const P2Transform& xfA,
                              const P2CircleShape* b, const P2Transform& xfB) {
            // A missing manifold or circle makes the call do nothing, so the manifold keeps its
            // previous contents.
            if (m && a && b) P2Collision::collideCircles(*m, *a, xfA, *b, xfB);
        });
    c.staticMethod(
        "collidePolygonAndCircle",
        +[](P2Manifold* m, const P2PolygonShape* a, const P2Transform& xfA, const P2CircleShape* b,
            const P2Transform& xfB) {
            // The polygon must also have vertices; the circle only has to be present.
            if (m && usable(a) && b) P2Collision::collidePolygonAndCircle(*m, *a, xfA, *b, xfB);
        });
    c.staticMethod(
        "collidePolygons", +[](P2Manifold* m, const P2PolygonShape* a, const P2Transform& xfA,
                               const P2PolygonShape* b, const P2Transform& xfB) {
            // Both polygons are checked for vertices before either is handed to the narrow phase.
            if (m && usable(a) && usable(b)) P2Collision::collidePolygons(*m, *a, xfA, *b, xfB);
        });
    c.staticMethod(
        "findMaxSeparation",
        +[](const rt::Value& edgeOut, const P2PolygonShape* p1, const P2Transform& xf1,
            const P2PolygonShape* p2, const P2Transform& xf2) -> rt::Value {
            // A null result tells the script that nothing was measured; the edge list is then left
            // untouched.
            if (!usable(p1) || !usable(p2)) return {};
            int edge = 0;
            double separation = P2Collision::findMaxSeparation(&edge, *p1, xf1, *p2, xf2);
            // If a list was given, the chosen edge is stored at index 0. Any other value for
            // edgeOut still gets the separation back, but no edge.
            if (auto* l = edgeOut.ptr<rt::List>()) l->set(0, rt::Value(edge));
            return rt::Value(separation);
        });
    c.staticMethod(
        "edgeSeparation",
        +[](const P2PolygonShape* p1, const P2Transform& xf1, int32_t edge1,
            const P2PolygonShape* p2, const P2Transform& xf2) -> rt::Value {
            // edge1 is range-checked against p1 before the core function indexes its vertices.
            if (!usableEdge(p1, edge1) || !usable(p2)) return {};
            return rt::Value(P2Collision::edgeSeparation(*p1, xf1, edge1, *p2, xf2));
        });
    c.staticMethod(
        "findIncidentEdge",
        +[](const rt::Value& out, const P2PolygonShape* p1, const P2Transform& xf1, int32_t edge1,
            const P2PolygonShape* p2, const P2Transform& xf2) {
            // The target pair is collected before the shapes are checked, and a malformed list
            // alone is enough to skip the work.
            std::vector<ClipVertex*> targets = clipVerticesOf(out, 2);
            if (targets.empty() || !usableEdge(p1, edge1) || !usable(p2)) return;
            ClipVertex c[2];
            // The core function fills a local two-element array, which is then assigned back to
            // the script's two objects.
            P2Collision::findIncidentEdge(c, *p1, xf1, edge1, *p2, xf2);
            *targets[0] = c[0];
            *targets[1] = c[1];
        });
    c.staticMethod(
        "clipSegmentToLine",
        +[](const rt::Value& vOut, const rt::Value& vIn, const P2Vec2& normal,
            double offset) -> int32_t {
            // Both lists must hold two clip vertices; otherwise the call returns 0 and writes
            // nothing.
            std::vector<ClipVertex*> out = clipVerticesOf(vOut, 2);
            std::vector<ClipVertex*> in = clipVerticesOf(vIn, 2);
            if (out.empty() || in.empty()) return 0;
            ClipVertex cin[2] = {*in[0], *in[1]};
            // The output pair starts from the script's current values, so any slot the function
            // does not write keeps those values when both are copied back.
            ClipVertex cout[2] = {*out[0], *out[1]};
            int n = P2Collision::clipSegmentToLine(cout, cin, normal, offset);
            *out[0] = cout[0];
            *out[1] = cout[1];
            // The count from the core function passes through unchanged, so the script can tell
            // how many of the two output vertices were produced.
            return n;
        });
    c.staticMethod(
        "makeClipPointVector", +[] { return std::vector<ClipVertex>(2); });
    // Bound directly, with none of the null or vertex checks the wrappers above apply.
    c.staticMethod("testOverlap", &P2Collision::testOverlap);
}

}  // namespace physics2d::collision
