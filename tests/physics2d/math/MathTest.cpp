/*
 * Pins down the math layer's numeric rules. These cover the shared `P2Vec2` pool and its
 * wrap-around, zero results from singular solves, sweep interpolation, AABB overlap and ray casts,
 * colour packing, the `P2Math` and `P2Settings` statics, and the accuracy of `sinCos`. Cases are
 * mostly tables of inputs with expected outputs derived by hand. The pool check relies on call
 * order, because every `getFromPool` call advances one shared cursor until `freePool` resets it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "physics2d/collision/P2AABB.h"
#include "physics2d/common/P2Color.h"
#include "physics2d/common/P2Settings.h"
#include "physics2d/common/math/P2Mat22.h"
#include "physics2d/common/math/P2Mat33.h"
#include "physics2d/common/math/P2Math.h"
#include "physics2d/common/math/P2SinCos.h"
#include "physics2d/common/math/P2Sweep.h"
#include "physics2d/common/math/P2Vec2.h"
#include "rt/TextError.h"

using namespace physics2d::common;
using namespace physics2d::common::math;
using physics2d::collision::P2AABB;
using physics2d::collision::P2RayCastInput;
using physics2d::collision::P2RayCastOutput;

TEST(VectorPool, ReusesSlotsEveryStepAndWrapsAfter501Requests) {
    // `freePool` puts the shared cursor back at slot 0; every pool check starts with it, since
    // earlier calls move the same cursor.
    P2Vec2::freePool();
    P2Vec2& first = P2Vec2::getFromPool();
    first.set(7, 8);
    P2Vec2::freePool();
    P2Vec2& again = P2Vec2::getFromPool();
    EXPECT_EQ(&first, &again);
    // A reused slot is handed out zeroed, not with the old (7, 8).
    EXPECT_EQ(again, P2Vec2(0, 0));

    P2Vec2::freePool();
    P2Vec2* slot0 = &P2Vec2::getFromPool();
    slot0->set(3, 4);
    for (int i = 1; i < 501; ++i) P2Vec2::getFromPool().set(1, 1);
    // 501 requests fill the pool to 501 slots and leave slot 0 untouched.
    EXPECT_EQ(P2Vec2::poolSize(), 501u);
    EXPECT_EQ(slot0->x, 3);
    // Request 502 wraps to slot 0 and zeroes it; the pool does not grow.
    P2Vec2& wrapped = P2Vec2::getFromPool();  // the 502nd request
    EXPECT_EQ(&wrapped, slot0);
    EXPECT_EQ(*slot0, P2Vec2(0, 0));
    EXPECT_EQ(P2Vec2::poolSize(), 501u);

    // mulXT always hands out a pool vector.
    P2Vec2::freePool();
    P2Transform xf;
    xf.setIdentity();
    // Even the identity transform returns a reference into the pool, here slot 0 after the reset.
    P2Vec2& r = P2Math::mulXT(xf, P2Vec2(2, 3), false);
    EXPECT_EQ(&r, &P2Vec2::poolAt(0));
    EXPECT_EQ(r, P2Vec2(2, 3));
}

TEST(Vec2, NormalizeAndWinding) {
    struct Case {
        P2Vec2 in;
        double len;
        P2Vec2 out;
    };
    for (const Case& c : {Case{{0, 0}, 0, {0, 0}}, Case{{3, 4}, 5, {0.6, 0.8}},
                          Case{{1e-309, 0}, 0, {1e-309, 0}}}) {
        P2Vec2 v = c.in;
        EXPECT_EQ(v.normalize(), c.len);
        EXPECT_NEAR(v.x, c.out.x, 1e-15);
        EXPECT_NEAR(v.y, c.out.y, 1e-15);
    }
    P2Vec2 a(0, 0);
    // The sign of the turn from the first to the second point: left is positive, right is
    // negative, collinear is zero.
    EXPECT_GT(a.winding(P2Vec2(1, 0), P2Vec2(1, 1)), 0);
    EXPECT_LT(a.winding(P2Vec2(1, 0), P2Vec2(1, -1)), 0);
    EXPECT_EQ(a.winding(P2Vec2(1, 0), P2Vec2(2, 0)), 0);
    P2Vec2 m(1, 2);
    // Multiplying by the transpose of the π/2 rotation turns (1, 2) by -π/2, to (2, -1).
    m.mulTM(P2Mat22::fromAngle(M_PI / 2));
    EXPECT_NEAR(m.x, 2, 1e-15);
    EXPECT_NEAR(m.y, -1, 1e-15);
}

TEST(Matrices, DefaultIsNotIdentityAndSingularSolvesGiveZeros) {
    P2Mat22 m;
    // A default-built matrix has both columns (0, 1), so callers must set it before use.
    EXPECT_EQ(m.col1, P2Vec2(0, 1));
    EXPECT_EQ(m.col2, P2Vec2(0, 1));
    m.setIdentity();
    EXPECT_EQ(m.col1, P2Vec2(1, 0));

    // The columns (1, 2) and (2, 4) are parallel, so the determinant is 0 and both inverse and
    // solve yield all zeros.
    P2Mat22 singular = P2Mat22::fromVV(P2Vec2(1, 2), P2Vec2(2, 4));
    P2Mat22 inv;
    singular.getInverse(inv);
    P2Vec2 out(9, 9);
    singular.solve(out, 1, 1);
    EXPECT_EQ(inv.col1, P2Vec2(0, 0));
    EXPECT_EQ(inv.col2, P2Vec2(0, 0));
    EXPECT_EQ(out, P2Vec2(0, 0));

    P2Mat33 zero;
    P2Vec3 o3(9, 9, 9);
    zero.solve33(o3, 1, 2, 3);
    zero.solve22(out, 1, 2);
    EXPECT_EQ(o3.x, 0);
    EXPECT_EQ(o3.y, 0);
    EXPECT_EQ(o3.z, 0);
    EXPECT_EQ(out, P2Vec2(0, 0));

    // A regular system is solved exactly.
    P2Mat22 a = P2Mat22::fromVV(P2Vec2(2, 0), P2Vec2(1, 4));  // [2 1; 0 4]
    // [2 1; 0 4] x = (4, 8): 4y = 8 gives y = 2, then 2x + 2 = 4 gives x = 1.
    a.solve(out, 4, 8);
    EXPECT_EQ(out, P2Vec2(1, 2));
    P2Mat33 b(P2Vec3(2, 0, 0), P2Vec3(0, 3, 0), P2Vec3(1, 0, 4));
    // Rows 2x + z = 3, 3y = 6 and 4z = 8 give z = 2, y = 2, x = (3 - 2) / 2 = 0.5.
    b.solve33(o3, 3, 6, 8);
    EXPECT_DOUBLE_EQ(o3.x, 0.5);
    EXPECT_DOUBLE_EQ(o3.y, 2);
    EXPECT_DOUBLE_EQ(o3.z, 2);
    P2Mat22 invA;
    a.getInverse(invA);
    P2Mat22 prod = P2Math::mulMM(a, invA);
    EXPECT_DOUBLE_EQ(prod.col1.x, 1);
    EXPECT_DOUBLE_EQ(prod.col2.y, 1);
    EXPECT_DOUBLE_EQ(prod.col1.y, 0);
}

TEST(Sweep, InterpolatesAroundTheCentreOfMassAndAdvances) {
    P2Sweep s;
    s.c0.set(0, 0);
    s.c.set(2, 0);
    s.a0 = 0;
    s.a = M_PI / 2;
    s.localCenter.set(1, 0);
    P2Transform xf;
    // At t = 0.5 the centre is (1, 0) and the angle π/4. The returned position is centre minus the
    // rotated local centre: (1 - 0.7071, 0 - 0.7071).
    s.getTransform(xf, 0.5);
    EXPECT_NEAR(xf.position.x, 0.2928932188134524, 1e-15);
    EXPECT_NEAR(xf.position.y, -0.7071067811865476, 1e-15);
    EXPECT_NEAR(xf.getAngle(), M_PI / 4, 1e-15);

    // `advance` moves the start of the sweep to t = 0.5, taking the interpolated centre and angle
    // at that time.
    s.advance(0.5);
    EXPECT_EQ(s.c0, P2Vec2(1, 0));
    EXPECT_DOUBLE_EQ(s.a0, M_PI / 4);
    EXPECT_EQ(s.t0, 0.5);
    s.advance(0.25);  // not after t0: nothing changes
    EXPECT_EQ(s.t0, 0.5);
    EXPECT_EQ(s.c0, P2Vec2(1, 0));
}

TEST(AABB, OverlapCountsTouchingBoxes) {
    P2AABB a(P2Vec2(0, 0), P2Vec2(1, 1));
    struct Case {
        P2AABB b;
        bool overlap;
    };
    for (const Case& c :
         {Case{P2AABB({1, 0}, {2, 1}), true},  // shared edge
          Case{P2AABB({1, 1}, {2, 2}), true},  // shared corner
          Case{P2AABB({0.5, 0.5}, {3, 3}), true}, Case{P2AABB({1.0001, 0}, {2, 1}), false},
          Case{P2AABB({0, -2}, {1, -0.0001}), false}}) {
        EXPECT_EQ(a.testOverlap(c.b), c.overlap);
        EXPECT_EQ(c.b.testOverlap(a), c.overlap);
    }
    P2AABB u;
    u.combine(a, P2AABB({-1, 0.5}, {0.5, 3}));
    EXPECT_EQ(u.lowerBound, P2Vec2(-1, 0));
    EXPECT_EQ(u.upperBound, P2Vec2(1, 3));
    EXPECT_TRUE(u.contains(a));
    EXPECT_FALSE(a.contains(u));
    EXPECT_TRUE(a.isValid());
    // A box whose lower x exceeds its upper x is invalid.
    EXPECT_FALSE(P2AABB({1, 0}, {0, 1}).isValid());
}

TEST(AABB, RayCastSlabTest) {
    P2AABB box(P2Vec2(0, 0), P2Vec2(2, 2));
    struct Case {
        P2Vec2 p1, p2;
        bool hit;
        double fraction;
        P2Vec2 normal;
    };
    const Case cases[] = {
        {{-2, 1}, {4, 1}, true, 2.0 / 6.0, {-1, 0}},  // enters the left face
        {{1, 5}, {1, -5}, true, 0.3, {0, 1}},   // vertical ray, start x inside: y slab decides
        {{3, 5}, {3, -5}, false, 0, {0, 0}},    // vertical ray, start x outside
        {{-2, 5}, {-1, 6}, false, 0, {0, 0}},   // pointing away
        {{1, 1}, {3, 1}, true, -0.5, {-1, 0}},  // starts inside: negative fraction
    };
    for (const Case& c : cases) {
        P2RayCastOutput out;
        // The hit at 1/3 is reported although it is beyond 0.1.
        P2RayCastInput in(c.p1, c.p2, 0.1);  // maxFraction is not consulted
        ASSERT_EQ(box.rayCast(out, in), c.hit) << c.p1.x << "," << c.p1.y;
        if (!c.hit) continue;
        EXPECT_NEAR(out.fraction, c.fraction, 1e-15);
        EXPECT_EQ(out.normal, c.normal);
    }
}

TEST(Color, ChannelsTruncateAndPack) {
    P2Color c;
    // Channels are scaled by 255, cut to whole numbers and capped: 0.5 → 127, 2 → 255.
    c.set(1, 0.5, 2);
    EXPECT_EQ(c._r, 255);
    EXPECT_EQ(c._g, 127);
    EXPECT_EQ(c._b, 255);
    // (255 << 16) | (127 << 8) | 255 = 16744447.
    EXPECT_EQ(c.get_color(), 16744447);
    // A negative channel is raised to 0 and returned.
    EXPECT_EQ(c.set_g(-3), 0);
    EXPECT_EQ(c.get_color(), 0xFF00FF);
}

TEST(MathStatics, PowersOfTwoAndClamps) {
    struct Case {
        int x;
        int next;
        bool pow2;
    };
    // `nextPowerOfTwo` returns the next strictly larger power (4 → 8, 0 → 1), and 0 is not a power
    // of two.
    for (const Case& c : {Case{0, 1, false}, Case{1, 2, true}, Case{4, 8, true}, Case{5, 8, false},
                          Case{1023, 1024, false}}) {
        EXPECT_EQ(P2Math::nextPowerOfTwo(c.x), c.next) << c.x;
        EXPECT_EQ(P2Math::isPowerOfTwo(c.x), c.pow2) << c.x;
    }
    EXPECT_EQ(P2Math::clamp(5, 0, 1), 1);
    EXPECT_EQ(P2Math::clamp(-5, 0, 1), 0);
    EXPECT_EQ(P2Math::clampV(P2Vec2(5, -5), P2Vec2(0, 0), P2Vec2(1, 1)), P2Vec2(1, 0));
    EXPECT_FALSE(P2Math::isValid(NAN));
    EXPECT_FALSE(P2Math::isValid(-INFINITY));
    for (int i = 0; i < 100; ++i) {
        // Values lie in [-1, 1).
        double r = P2Math::random();
        EXPECT_GE(r, -1);
        EXPECT_LT(r, 1);
    }
}

TEST(Settings, MixingRulesAssertionAndConstants) {
    EXPECT_EQ(P2Settings::p2MixFriction(0, 0.7), 0);
    // Friction mixes as the geometric mean: √(0.4 * 0.9) = √0.36 = 0.6; restitution takes the
    // larger value in either order.
    EXPECT_NEAR(P2Settings::p2MixFriction(0.4, 0.9), 0.6, 1e-15);
    EXPECT_EQ(P2Settings::p2MixRestitution(0.2, 0.7), 0.7);
    EXPECT_EQ(P2Settings::p2MixRestitution(0.7, 0.2), 0.7);
    EXPECT_NO_THROW(P2Settings::p2Assert(true));
    try {
        P2Settings::p2Assert(false);
        FAIL() << "no exception";
    } catch (const rt::TextError& e) {
        EXPECT_EQ(e.text(), "Assertion Failed");
    }
    // 0.0111... = 2/180, so the slop is 2 degrees in radians.
    EXPECT_EQ(P2Settings::p2_angularSlop, 0.011111111111111112 * 3.141592653589793);
    // 2.4674011002723395 is (π/2)².
    EXPECT_EQ(P2Settings::p2_maxRotationSquared, 2.4674011002723395);
}

// The rotation's sine and cosine: within one unit in the last place of the true values (taken in
// extended precision) over small, large and quadrant-edge angles, exact where the answer is, and
// the library's values beyond the reduced range.
TEST(SinCos, WithinOneUnitInTheLastPlaceOnEveryQuadrant) {
    // Error in units of the last place of the correctly rounded value. When that value is 0, the
    // smallest subnormal is the unit.
    auto ulpError = [](double got, long double exact) {
        double rounded = static_cast<double>(exact);
        double ulp = std::nextafter(std::fabs(rounded), INFINITY) - std::fabs(rounded);
        if (rounded == 0) ulp = std::numeric_limits<double>::denorm_min();
        return static_cast<double>(std::fabs(static_cast<long double>(got) - exact) / ulp);
    };
    std::vector<double> angles = {0.0,
                                  1e-300,
                                  -1e-12,
                                  0.5,
                                  -0.785398163397448,
                                  0.7853981633974484,
                                  1.5707963267948966,
                                  M_PI,
                                  -M_PI,
                                  3 * M_PI / 2,
                                  2 * M_PI,
                                  100.0,
                                  -1000.25,
                                  123456.789,
                                  524287.9};
    // A fixed seed keeps the 20000 extra angles the same on every run; they alternate between [-4,
    // 4) and [-3000, 3000).
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> small(-4.0, 4.0), wide(-3000.0, 3000.0);
    for (int i = 0; i < 20000; ++i) angles.push_back(i % 2 ? small(random) : wide(random));
    double worstSin = 0, worstCos = 0;
    for (double a : angles) {
        double s, c;
        sinCos(a, s, c);
        worstSin = std::max(worstSin, ulpError(s, sinl(static_cast<long double>(a))));
        worstCos = std::max(worstCos, ulpError(c, cosl(static_cast<long double>(a))));
        P2Mat22 m = P2Mat22::fromAngle(a);
        // `fromAngle` must use exactly the values `sinCos` gives, with cosine and sine in the
        // first column.
        EXPECT_EQ(m.col1, P2Vec2(c, s));
        EXPECT_EQ(m.col2, P2Vec2(-s, c));
    }
    EXPECT_LE(worstSin, 1.0);
    EXPECT_LE(worstCos, 1.0);

    double s, c;
    sinCos(0.0, s, c);
    EXPECT_EQ(s, 0.0);
    EXPECT_EQ(c, 1.0);
    sinCos(M_PI / 2, s, c);  // the double nearest pi/2: its sine rounds to 1
    EXPECT_EQ(s, 1.0);
    // 524288 (2^19) and larger inputs must match `std::sin` and `std::cos` bit for bit.
    for (double big : {524288.0, -1e9, 1e300}) {
        sinCos(big, s, c);
        EXPECT_EQ(s, std::sin(big));
        EXPECT_EQ(c, std::cos(big));
    }
    // NaN and infinity both give NaN for sine and cosine.
    sinCos(NAN, s, c);
    EXPECT_TRUE(std::isnan(s) && std::isnan(c));
    sinCos(INFINITY, s, c);
    EXPECT_TRUE(std::isnan(s) && std::isnan(c));
}
