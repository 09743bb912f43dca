// The distance and time-of-impact records and functions by name, for scripts and data: proxies,
// inputs and outputs, the simplex and its cache, the separation function.
//
// A proxy refers to the vertices of the shape it was set from, and a separation function to the
// proxies it was initialised with, as in the step: the script keeps those alive while it uses them.

#include <algorithm>
#include <vector>

#include "physics2d/P2Classes.h"
#include "physics2d/collision/P2Distance.h"
#include "physics2d/collision/P2DistanceInput.h"
#include "physics2d/collision/P2DistanceOutput.h"
#include "physics2d/collision/P2DistanceProxy.h"
#include "physics2d/collision/P2SeparationFunction.h"
#include "physics2d/collision/P2Simplex.h"
#include "physics2d/collision/P2SimplexCache.h"
#include "physics2d/collision/P2SimplexVertex.h"
#include "physics2d/collision/P2TOIInput.h"
#include "physics2d/collision/P2TimeOfImpact.h"
#include "physics2d/collision/shapes/P2Shape.h"
#include "rt/List.h"
#include "rt/MemberAccess.h"

namespace physics2d::collision {

using common::math::P2Transform;
using common::math::P2Vec2;

namespace {

// A proxy's vertices can be read: it was set from a shape that has some.
bool hasVertices(const P2DistanceProxy* p) {
    return p && p->m_vertices && p->m_count > 0;
}

// The three cached indices as a list, and back (missing entries are 0).
rt::Value indexList(const int (&indices)[3]) {
    return rt::Conv<std::vector<int32_t>>::to(std::vector<int32_t>(indices, indices + 3));
}
void setIndices(int (&indices)[3], const rt::Value& v) {
    std::vector<int32_t> given = rt::Conv<std::vector<int32_t>>::from(v);
    for (size_t i = 0; i < 3; ++i) indices[i] = i < given.size() ? given[i] : 0;
}

// A vertex count written by name: at most the three vertices a simplex or its cache holds.
template <auto Count, class C>
void writeVertexCount(C& owner, const rt::Value& v) {
    owner.*Count = std::clamp(rt::Conv<int32_t>::from(v), 0, 3);
}

}  // namespace

RT_DEFINE_BOXED(P2DistanceProxy, "physics2d.collision.P2DistanceProxy", rt::Object) {
    c.ctor<>();
    // The vertices the proxy refers to, as copies; they are set through `set`.
    c.field(
        "m_vertices",
        +[](rt::Object&, P2DistanceProxy& p) {
            return hasVertices(&p) ? vectorList(p.m_vertices, p.m_count) : vectorList(nullptr, 0);
        },
        nullptr);
    c.field(
        "m_count", +[](rt::Object&, P2DistanceProxy& p) { return rt::Value(p.m_count); }, nullptr);
    c.field("m_radius", &P2DistanceProxy::m_radius);
    // A shape of a kind the distance does not know fails the assertion.
    c.method(
        "set", +[](P2DistanceProxy& p, const shapes::P2Shape* shape) {
            if (shape) p.set(*shape);
        });
    c.method("getSupport", &P2DistanceProxy::getSupport);
    c.method(
        "getSupportVertex", +[](P2DistanceProxy& p, const P2Vec2& d) -> rt::Value {
            if (!hasVertices(&p)) return {};
            return rt::Conv<P2Vec2>::to(p.getSupportVertex(d));
        });
    c.method("getVertexCount", &P2DistanceProxy::getVertexCount);
    // An index out of range fails the assertion.
    c.method(
        "getVertex", +[](P2DistanceProxy& p, int32_t i) { return p.getVertex(i); });
}

RT_DEFINE_BOXED(P2DistanceInput, "physics2d.collision.P2DistanceInput", rt::Object) {
    c.ctor<>();
    c.field("proxyA", &P2DistanceInput::proxyA);
    c.field("proxyB", &P2DistanceInput::proxyB);
    c.field("transformA", &P2DistanceInput::transformA);
    c.field("transformB", &P2DistanceInput::transformB);
    c.field("useRadii", &P2DistanceInput::useRadii);
}

RT_DEFINE_BOXED(P2DistanceOutput, "physics2d.collision.P2DistanceOutput", rt::Object) {
    c.ctor<>();
    c.field("pointA", &P2DistanceOutput::pointA);
    c.field("pointB", &P2DistanceOutput::pointB);
    c.field("distance", &P2DistanceOutput::distance);
    c.field("iterations", &P2DistanceOutput::iterations);
}

RT_DEFINE_BOXED(P2SimplexCache, "physics2d.collision.P2SimplexCache", rt::Object) {
    c.ctor<>();
    c.field("metric", &P2SimplexCache::metric);
    c.field("count", &rt::readMember<&P2SimplexCache::count>,
            &writeVertexCount<&P2SimplexCache::count>);
    c.field(
        "indexA", +[](P2SimplexCache& s) { return indexList(s.indexA); },
        +[](P2SimplexCache& s, const rt::Value& v) { setIndices(s.indexA, v); });
    c.field(
        "indexB", +[](P2SimplexCache& s) { return indexList(s.indexB); },
        +[](P2SimplexCache& s, const rt::Value& v) { setIndices(s.indexB, v); });
}

RT_DEFINE_BOXED(P2SimplexVertex, "physics2d.collision.P2SimplexVertex", rt::Object) {
    c.ctor<>();
    c.field("wA", &P2SimplexVertex::wA);
    c.field("wB", &P2SimplexVertex::wB);
    c.field("w", &P2SimplexVertex::w);
    c.field("a", &P2SimplexVertex::a);
    c.field("indexA", &P2SimplexVertex::indexA);
    c.field("indexB", &P2SimplexVertex::indexB);
    c.method("set", &P2SimplexVertex::set);
}

RT_DEFINE_BOXED(P2Simplex, "physics2d.collision.P2Simplex", rt::Object) {
    c.ctor<>();
    c.field("m_v1", &P2Simplex::m_v1);
    c.field("m_v2", &P2Simplex::m_v2);
    c.field("m_v3", &P2Simplex::m_v3);
    // The simplex's own three vertices, live and in order.
    c.field(
        "m_vertices",
        +[](rt::Object& o, P2Simplex& s) {
            auto list = rt::List::make();
            for (P2SimplexVertex* v : s.m_vertices) list->push(rt::partOf(o, *v));
            return rt::Value(list);
        },
        nullptr);
    c.field("m_count", &rt::readMember<&P2Simplex::m_count>,
            &writeVertexCount<&P2Simplex::m_count>);
    // A cache with more than three vertices, or indices beyond a proxy's vertices, fails the
    // assertion.
    c.method("readCache", &P2Simplex::readCache);
    c.method(
        "writeCache", +[](P2Simplex& s, P2SimplexCache* cache) {
            if (cache) s.writeCache(*cache);
        });
    c.method("getSearchDirection", &P2Simplex::getSearchDirection);
    c.method("getClosestPoint", &P2Simplex::getClosestPoint);
    c.method(
        "getWitnessPoints", +[](P2Simplex& s, P2Vec2* pA, P2Vec2* pB) {
            if (pA && pB) s.getWitnessPoints(*pA, *pB);
        });
    c.method("getMetric", &P2Simplex::getMetric);
    c.method("solve2", &P2Simplex::solve2);
    c.method("solve3", &P2Simplex::solve3);
}

RT_DEFINE_BOXED(P2Distance, "physics2d.collision.P2Distance", rt::Object) {
    c.staticField("p2_gjkCalls", &P2Distance::p2_gjkCalls);
    c.staticField("p2_gjkIters", &P2Distance::p2_gjkIters);
    c.staticField("p2_gjkMaxIters", &P2Distance::p2_gjkMaxIters);
    // Proxies that were never set fail the assertion.
    c.staticMethod(
        "distance",
        +[](P2DistanceOutput* output, P2SimplexCache* cache, const P2DistanceInput& input) {
            if (output && cache) P2Distance::distance(*output, *cache, input);
        });
}

RT_DEFINE_BOXED(P2TOIInput, "physics2d.collision.P2TOIInput", rt::Object) {
    c.ctor<>();
    c.field("proxyA", &P2TOIInput::proxyA);
    c.field("proxyB", &P2TOIInput::proxyB);
    c.field("sweepA", &P2TOIInput::sweepA);
    c.field("sweepB", &P2TOIInput::sweepB);
    c.field("tolerance", &P2TOIInput::tolerance);
}

RT_DEFINE_BOXED(P2SeparationFunction, "physics2d.collision.P2SeparationFunction", rt::Object) {
    c.ctor<>();
    c.staticField("e_points", &P2SeparationFunction::e_points);
    c.staticField("e_faceA", &P2SeparationFunction::e_faceA);
    c.staticField("e_faceB", &P2SeparationFunction::e_faceB);
    c.field("m_proxyA", &rt::readMember<&P2SeparationFunction::m_proxyA>,
            &rt::writeKept<&P2SeparationFunction::m_proxyA>);
    c.field("m_proxyB", &rt::readMember<&P2SeparationFunction::m_proxyB>,
            &rt::writeKept<&P2SeparationFunction::m_proxyB>);
    c.field("m_type", &P2SeparationFunction::m_type);
    c.field("m_localPoint", &P2SeparationFunction::m_localPoint);
    c.field("m_axis", &P2SeparationFunction::m_axis);
    // The function keeps the proxies given (the objects themselves). A cache of other than one
    // or two vertices fails the assertion.
    c.method(
        "initialize",
        +[](P2SeparationFunction& f, const P2SimplexCache& cache, const P2DistanceProxy* proxyA,
            const P2Transform& xfA, const P2DistanceProxy* proxyB, const P2Transform& xfB) {
            if (hasVertices(proxyA) && hasVertices(proxyB))
                f.initialize(cache, *proxyA, xfA, *proxyB, xfB);
        });
    // 0 without proxies to measure.
    c.method(
        "evaluate", +[](P2SeparationFunction& f, const P2Transform& xfA, const P2Transform& xfB) {
            if (!hasVertices(f.m_proxyA) || !hasVertices(f.m_proxyB)) return 0.0;
            return f.evaluate(xfA, xfB);
        });
}

RT_DEFINE_BOXED(P2TimeOfImpact, "physics2d.collision.P2TimeOfImpact", rt::Object) {
    c.staticField("p2_toiCalls", &P2TimeOfImpact::p2_toiCalls);
    c.staticField("p2_toiIters", &P2TimeOfImpact::p2_toiIters);
    c.staticField("p2_toiMaxIters", &P2TimeOfImpact::p2_toiMaxIters);
    c.staticField("p2_toiRootIters", &P2TimeOfImpact::p2_toiRootIters);
    c.staticField("p2_toiMaxRootIters", &P2TimeOfImpact::p2_toiMaxRootIters);
    // Sweeps that do not start together, or proxies that were never set, fail the assertion.
    c.staticMethod("timeOfImpact", &P2TimeOfImpact::timeOfImpact);
}

}  // namespace physics2d::collision
