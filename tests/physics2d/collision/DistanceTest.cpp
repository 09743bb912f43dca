/*
 * Exercises the simplex-based distance query, simplex caching, support-vertex selection and time
 * of impact on circles, boxes and an edge. distanceOf wraps two shapes in proxies and a
 * P2DistanceInput, then runs P2Distance::distance with either the caller's P2SimplexCache or a
 * throwaway one, so a test can warm-start a call and inspect what the cache holds afterwards. The
 * time-of-impact tests check the returned fraction, then move B to it and recompute the distance.
 * Out-of-range vertex indices and sweeps with mismatched start times throw rt::TextError.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "physics2d/collision/P2Distance.h"
#include "physics2d/collision/P2Simplex.h"
#include "physics2d/collision/P2TimeOfImpact.h"
#include "physics2d/collision/shapes/P2CircleShape.h"
#include "physics2d/collision/shapes/P2EdgeShape.h"
#include "physics2d/collision/shapes/P2PolygonShape.h"
#include "rt/TextError.h"

using namespace physics2d::collision;
using namespace physics2d::collision::shapes;
using namespace physics2d::common::math;

namespace {
P2Transform at(double x, double y, double angle = 0) {
    P2Transform xf;
    xf.position.set(x, y);
    xf.R.set(angle);
    return xf;
}

P2DistanceOutput distanceOf(const P2Shape& a, const P2Transform& xa, const P2Shape& b,
                            const P2Transform& xb, bool useRadii,
                            P2SimplexCache* cacheIn = nullptr) {
    P2DistanceInput in;
    in.proxyA.set(a);
    in.proxyB.set(b);
    in.transformA = xa;
    in.transformB = xb;
    in.useRadii = useRadii;
    // Without a caller's cache, each call starts from an empty local cache.
    P2SimplexCache local;
    P2SimplexCache& cache = cacheIn ? *cacheIn : local;
    P2DistanceOutput out;
    P2Distance::distance(out, cache, in);
    return out;
}
}  // namespace

TEST(Distance, CirclesWithAndWithoutRadii) {
    P2CircleShape a(1), b(2);
    // The centres are 10 apart and the radii 1 and 2, so the surfaces are 7 apart, at (1, 0) and
    // (8, 0).
    P2DistanceOutput out = distanceOf(a, at(0, 0), b, at(10, 0), true);
    EXPECT_DOUBLE_EQ(out.distance, 7);
    EXPECT_EQ(out.pointA, P2Vec2(1, 0));
    EXPECT_EQ(out.pointB, P2Vec2(8, 0));

    out = distanceOf(a, at(0, 0), b, at(10, 0), false);
    EXPECT_DOUBLE_EQ(out.distance, 10);

    // Radii summing above the centre distance: zero distance, both points at the midpoint.
    out = distanceOf(a, at(0, 0), b, at(2, 0), true);
    EXPECT_EQ(out.distance, 0);
    EXPECT_EQ(out.pointA, P2Vec2(1, 0));
    EXPECT_EQ(out.pointB, P2Vec2(1, 0));
}

TEST(Distance, PolygonsOverlappingAndApart) {
    P2PolygonShape box = P2PolygonShape::asBox(1, 1);
    P2SimplexCache cache;
    // The boxes overlap, so the distance is 0 and the cache is left holding a three-vertex
    // simplex.
    P2DistanceOutput out = distanceOf(box, at(0, 0), box, at(0.5, 0.3, 0.2), false, &cache);
    EXPECT_EQ(cache.count, 3);
    EXPECT_EQ(out.distance, 0);
    EXPECT_EQ(out.pointA, out.pointB);

    // Reuses the cache from the overlapping call. The faces at x = 1 and x = 5 − 1 = 4 leave a gap
    // of 3.
    out = distanceOf(box, at(0, 0), box, at(5, 0.5), false, &cache);
    EXPECT_NEAR(out.distance, 3, 1e-12);
    EXPECT_NEAR(out.pointA.x, 1, 1e-12);
    EXPECT_NEAR(out.pointB.x, 4, 1e-12);
    EXPECT_LE(out.iterations, P2Distance::k_maxIters);

    // A polygon against an edge, rotated.
    P2EdgeShape edge(P2Vec2(-3, 2), P2Vec2(3, 2));
    // The box turned 45° reaches y = √2 at its top corner, leaving 2 − √2 ≈ 0.586 to the edge.
    out = distanceOf(edge, at(0, 0), box, at(0, 0, M_PI / 4), false);
    EXPECT_NEAR(out.distance, 2 - std::sqrt(2.0), 1e-12);
}

TEST(Distance, StaleCacheIsDiscardedAndStartsFromVertexPairZero) {
    P2PolygonShape box = P2PolygonShape::asBox(1, 1);
    P2Simplex simplex;
    P2DistanceProxy pa, pb;
    pa.set(box);
    pb.set(box);
    P2SimplexCache cache;
    // The cached pair uses A's vertices 1 and 2 against the same B vertex, so its metric is the
    // length of A's edge between them: 2.
    cache.count = 2;
    cache.indexA[0] = 1;
    cache.indexB[0] = 3;
    cache.indexA[1] = 2;
    cache.indexB[1] = 3;
    cache.metric = 100;  // far from the metric the cached vertices now give (2)
    simplex.readCache(cache, pa, at(0, 0), pb, at(5, 0));
    EXPECT_EQ(simplex.m_count, 1);
    EXPECT_EQ(simplex.m_v1.indexA, 0);
    EXPECT_EQ(simplex.m_v1.indexB, 0);

    // 2.5 lies between half and twice the fresh metric of 2, so both cached vertices are read
    // back.
    cache.metric = 2.5;  // within a factor of two: kept
    simplex.readCache(cache, pa, at(0, 0), pb, at(5, 0));
    EXPECT_EQ(simplex.m_count, 2);
}

TEST(Distance, SupportTiesTakeTheLowestIndexAndBadProxiesAssert) {
    P2PolygonShape box = P2PolygonShape::asBox(1, 1);
    P2DistanceProxy proxy;
    proxy.set(box);
    // With half-extents 1, vertices 1 and 2 share x = 1, and the tie goes to the lower index.
    EXPECT_EQ(proxy.getSupport(P2Vec2(1, 0)), 1);  // vertices 1 and 2 tie
    EXPECT_EQ(proxy.getSupport(P2Vec2(0, 1)), 2);  // vertices 2 and 3 tie
    EXPECT_EQ(box.getSupport(P2Vec2(0, 1)), 2);
    // A box has vertices 0 to 3, so index 4 is out of range.
    EXPECT_THROW(proxy.getVertex(4), rt::TextError);
}

TEST(TimeOfImpact, CirclesApproachingReachTheTargetDistance) {
    P2CircleShape circle(0.5);
    P2TOIInput in;
    in.proxyA.set(circle);
    in.proxyB.set(circle);
    in.tolerance = 0.005;
    in.sweepA.c0.set(0, 0);
    in.sweepA.c.set(0, 0);
    in.sweepB.c0.set(3, 0);
    in.sweepB.c.set(-1, 0);
    // The root-iteration counter is static and cumulative, so it can only grow across calls.
    int rootItersBefore = P2TimeOfImpact::p2_toiRootIters;
    double t = P2TimeOfImpact::timeOfImpact(in);
    // B's centre moves as 3 − 4t, and 0.50125 is the t at which that distance falls to 0.995, the
    // radii sum of 1 less the 0.005 tolerance.
    EXPECT_NEAR(t, 0.50125, 1e-4);
    double centreDistance = 3 - 4 * t;
    EXPECT_NEAR(centreDistance, 0.995, 0.000125);
    EXPECT_GE(P2TimeOfImpact::p2_toiRootIters, rootItersBefore);

    struct Case {
        double startX, endX;
        double expect;
    };
    for (const Case& c : {Case{0, -1, 1.0},    // cores overlapping at the start
                          Case{5, 4, 1.0}}) {  // stays apart
        in.sweepB.c0.set(c.startX, 0);
        in.sweepB.c.set(c.endX, 0);
        EXPECT_EQ(P2TimeOfImpact::timeOfImpact(in), c.expect) << c.startX;
    }

    // Two boxes (skins 0.005 each) whose cores start 0.002 apart are already within half the
    // tolerance of their target: the answer is 1 even though they approach.
    P2PolygonShape box = P2PolygonShape::asBox(0.5, 0.5);
    in.proxyA.set(box);
    in.proxyB.set(box);
    in.sweepB.c0.set(1.002, 0);
    in.sweepB.c.set(-1, 0);
    EXPECT_EQ(P2TimeOfImpact::timeOfImpact(in), 1.0);
}

// The wall spans x −0.05 to 0.05, and B's centre moves as −3 + 6t while turning 0.5 rad. At t =
// 0.5 the centre would be at x = 0, inside the wall, so the first touch comes a little earlier.
TEST(TimeOfImpact, BoxSweepingIntoAWallAndMismatchedSweepsAssert) {
    P2PolygonShape wall = P2PolygonShape::asBox(0.05, 2);
    P2PolygonShape box = P2PolygonShape::asBox(0.1, 0.1);
    P2TOIInput in;
    in.proxyA.set(wall);
    in.proxyB.set(box);
    in.tolerance = 0.005;
    in.sweepB.c0.set(-3, 0);
    in.sweepB.c.set(3, 0);
    in.sweepB.a = 0.5;
    double t = P2TimeOfImpact::timeOfImpact(in);
    EXPECT_GT(t, 0.4);
    EXPECT_LT(t, 0.5);
    P2Transform xfB;
    // Places B at the returned fraction of its sweep, so the distance can be measured where the
    // motion stopped.
    in.sweepB.getTransform(xfB, t);
    P2Transform xfA;
    xfA.setIdentity();
    P2DistanceInput di;
    di.proxyA = in.proxyA;
    di.proxyB = in.proxyB;
    di.transformA = xfA;
    di.transformB = xfB;
    P2SimplexCache cache;
    P2DistanceOutput out;
    P2Distance::distance(out, cache, di);
    EXPECT_GT(out.distance, 0);  // stopped before the cores meet
    EXPECT_LT(out.distance, 0.02);

    // B's sweep now starts at 0.5 while A's does not, and the mismatch is rejected with
    // rt::TextError instead of a result.
    in.sweepB.t0 = 0.5;
    EXPECT_THROW(P2TimeOfImpact::timeOfImpact(in), rt::TextError);
}
