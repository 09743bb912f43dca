// Broad phase and narrow phase costs: updating and pairing 1000 moving boxes, and one manifold
// per shape pair. Allocation counts are reported per iteration (0 expected after warm-up).

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "AllocCounter.h"
#include "physics2d/collision/P2Collision.h"
#include "physics2d/collision/P2DynamicTreeBroadPhase.h"
#include "physics2d/collision/shapes/P2EdgeShape.h"
#include "physics2d/dynamics/contacts/P2EdgeAndCircleContact.h"
#include "physics2d/dynamics/contacts/P2PolyAndEdgeContact.h"

using namespace physics2d::collision;
using namespace physics2d::collision::shapes;
using physics2d::common::math::P2Transform;
using physics2d::common::math::P2Vec2;

namespace {

// Counts the pairs reported by updatePairs; pairs is never reset, so it keeps growing across every
// call made with this callback.
struct CountPairs : P2PairCallback {
    long pairs = 0;
    void addPair(void*, void*) override { ++pairs; }
};

void BM_BroadPhaseMoveAndPair1000(benchmark::State& state) {
    P2DynamicTreeBroadPhase bp;
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> pos(0, 60), vel(-0.3, 0.3);
    struct Box {
        P2DynamicTreeNode* proxy;
        P2Vec2 p, v;
    };
    // The vector is sized before any proxy is made and each box's address is given to the broad
    // phase as user data, so it must not grow or reallocate afterwards.
    std::vector<Box> boxes(1000);
    for (auto& b : boxes) {
        b.p.set(pos(rng), pos(rng));
        b.v.set(vel(rng), vel(rng));
        b.proxy = bp.createProxy(
            P2AABB(P2Vec2(b.p.x - 0.5, b.p.y - 0.5), P2Vec2(b.p.x + 0.5, b.p.y + 0.5)), &b);
    }
    CountPairs cb;
    // One step moves every box by its velocity, turns it back at the 0 to 60 walls, hands the
    // broad phase the new 1 x 1 AABB with the displacement, then collects pairs.
    auto stepAll = [&] {
        for (auto& b : boxes) {
            b.p.add(b.v);
            // The velocity flips only after the centre has crossed, so a box can sit up to one
            // step (0.3) beyond 0 or 60 before it heads back.
            if (b.p.x < 0 || b.p.x > 60) b.v.x = -b.v.x;
            if (b.p.y < 0 || b.p.y > 60) b.v.y = -b.v.y;
            bp.moveProxy(b.proxy,
                         P2AABB(P2Vec2(b.p.x - 0.5, b.p.y - 0.5), P2Vec2(b.p.x + 0.5, b.p.y + 0.5)),
                         b.v);
        }
        bp.updatePairs(cb);
    };
    // Run before the AllocCounter exists, so growth of the broad phase's buffers during these 50
    // steps is not counted per iteration.
    for (int i = 0; i < 50; ++i) stepAll();  // warm-up: buffers reach their size
    AllocCounter allocs;
    for (auto _ : state) stepAll();
    state.counters["allocs/iter"] = allocs.perIteration(state);
    state.counters["pairs/iter"] =
        benchmark::Counter(static_cast<double>(cb.pairs), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BroadPhaseMoveAndPair1000);

// Builds a transform from a position and a rotation angle for the manifold cases below.
P2Transform at(double x, double y, double a) {
    P2Transform xf;
    xf.position.set(x, y);
    xf.R.set(a);
    return xf;
}

// The first collide call runs before counting starts, so any first-call cost is excluded; the same
// manifold is refilled each iteration, and the points counter reports the last result.
template <class F>
void runManifold(benchmark::State& state, F collide) {
    P2Manifold m;
    collide(m);
    AllocCounter allocs;
    for (auto _ : state) {
        collide(m);
        benchmark::DoNotOptimize(m.m_pointCount);
    }
    state.counters["points"] = m.m_pointCount;
    state.counters["allocs/iter"] = allocs.perIteration(state);
}

void BM_ManifoldCircleCircle(benchmark::State& state) {
    P2CircleShape a(0.5), b(0.5);
    runManifold(state, [&](P2Manifold& m) {
        // The centres are hypot(0.9, 0.1) ≈ 0.906 apart against radii summing to 1.0, so the
        // circles overlap by about 0.094.
        P2Collision::collideCircles(m, a, at(0, 0, 0), b, at(0.9, 0.1, 0));
    });
}
BENCHMARK(BM_ManifoldCircleCircle);

void BM_ManifoldPolygonCircle(benchmark::State& state) {
    P2PolygonShape a = P2PolygonShape::asBox(0.5, 0.5);
    P2CircleShape b(0.5);
    runManifold(state, [&](P2Manifold& m) {
        P2Collision::collidePolygonAndCircle(m, a, at(0, 0, 0.3), b, at(0.9, 0.2, 0));
    });
}
BENCHMARK(BM_ManifoldPolygonCircle);

void BM_ManifoldPolygonPolygon(benchmark::State& state) {
    P2PolygonShape a = P2PolygonShape::asBox(0.5, 0.5);
    runManifold(state, [&](P2Manifold& m) {
        // The second box sits 0.99 above the first and is turned 0.05, so two nearly parallel
        // faces barely overlap.
        P2Collision::collidePolygons(m, a, at(0, 0, 0), a, at(0.2, 0.99, 0.05));
    });
}
BENCHMARK(BM_ManifoldPolygonPolygon);

void BM_ManifoldEdgeCircle(benchmark::State& state) {
    P2EdgeShape e(P2Vec2(-2, 0), P2Vec2(2, 0));
    P2CircleShape c(0.5);
    physics2d::dynamics::contacts::P2EdgeAndCircleContact contact;
    runManifold(state, [&](P2Manifold& m) {
        // The circle's centre is 0.49 below the edge and its radius is 0.5, so it overlaps the
        // edge by 0.01.
        contact.p2CollideEdgeAndCircle(m, e, at(0, 0, 0), c, at(0.3, -0.49, 0));
    });
}
BENCHMARK(BM_ManifoldEdgeCircle);

void BM_ManifoldEdgePolygon(benchmark::State& state) {
    P2EdgeShape e(P2Vec2(-2, 0), P2Vec2(2, 0));
    // The extra vertices continue the edge in a straight line on both sides, so each end of the
    // edge is marked as joined to neighbouring edges.
    e.m_v0.set(-3, 0);
    e.m_v3.set(3, 0);
    e.m_hasVertex0 = e.m_hasVertex3 = true;
    P2PolygonShape box = P2PolygonShape::asBox(0.5, 0.5);
    physics2d::dynamics::contacts::P2PolyAndEdgeContact contact;
    runManifold(state, [&](P2Manifold& m) {
        // The box's centre is 0.51 below the edge and it is turned 0.02, so one lower corner is
        // brought close to the edge.
        contact.p2CollidePolyAndEdge(m, e, at(0, 0, 0), box, at(0.3, -0.51, 0.02));
    });
}
BENCHMARK(BM_ManifoldEdgePolygon);

}  // namespace

BENCHMARK_MAIN();
