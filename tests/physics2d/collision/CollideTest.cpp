/*
 * Checks the narrow-phase routines of P2Collision against hand-worked and generated poses:
 * circle/circle and polygon/circle manifolds, the choice of reference face between two polygons,
 * segment clipping, how contact ids pack into their key, and exact shape overlap. Each test places
 * shapes with the local at helper and fills a P2Manifold. Where world coordinates matter, it turns
 * that manifold into a P2WorldManifold using the same two transforms and radii. The generated test
 * also calls findMaxSeparation and edgeSeparation directly, so the type and feature ids of each
 * manifold are checked against separations computed by the same class.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "physics2d/collision/P2Collision.h"
#include "physics2d/collision/P2WorldManifold.h"
#include "physics2d/collision/shapes/P2Shape.h"

using namespace physics2d::collision;
using namespace physics2d::collision::shapes;
using namespace physics2d::common::math;

namespace {
// Builds a transform from a position and an angle in radians; the angle defaults to 0, so most
// poses are pure translations.
P2Transform at(double x, double y, double angle = 0) {
    P2Transform xf;
    xf.position.set(x, y);
    xf.R.set(angle);
    return xf;
}
}  // namespace

// Radii 1 and 2 sum to 3, so the boundary is inclusive: a centre distance of exactly 3 still gives
// one point, while 3.0000001 gives none.
TEST(CollideCircles, TouchAtExactlyTheRadiusSum) {
    P2CircleShape a(1), b(2);
    struct Case {
        double x;
        int count;
    };
    for (const Case& c : {Case{3, 1}, Case{2.5, 1}, Case{3.0000001, 0}}) {
        P2Manifold m;
        P2Collision::collideCircles(m, a, at(0, 0), b, at(c.x, 0));
        EXPECT_EQ(m.m_pointCount, c.count) << c.x;
    }
    P2Manifold m;
    P2Collision::collideCircles(m, a, at(0, 0), b, at(3, 0));
    EXPECT_EQ(m.m_type, P2Manifold::e_circles);
    EXPECT_EQ(m.m_points[0].m_id.get_key(), 0u);
    P2WorldManifold wm;
    // A's surface point 0 + 1 and B's surface point 3 − 2 coincide at x = 1, so that is the
    // expected world point; only one point is filled, and m_points[1] keeps its default (0, 0).
    wm.initialize(m, at(0, 0), 1, at(3, 0), 2);
    EXPECT_EQ(wm.m_normal, P2Vec2(1, 0));
    EXPECT_EQ(wm.m_points[0], P2Vec2(1, 0));
    EXPECT_EQ(wm.m_points[1], P2Vec2(0, 0));

    // Coincident centres: the normal falls back to (1, 0).
    P2Collision::collideCircles(m, a, at(4, 4), b, at(4, 4));
    wm.initialize(m, at(4, 4), 1, at(4, 4), 2);
    EXPECT_EQ(wm.m_normal, P2Vec2(1, 0));

    // An empty manifold leaves the world manifold as it was.
    P2Collision::collideCircles(m, a, at(0, 0), b, at(30, 0));
    wm.initialize(m, at(0, 0), 1, at(30, 0), 2);
    EXPECT_EQ(wm.m_normal, P2Vec2(1, 0));
    // 3.5 is left over from the coincident case: along the fallback normal, the surface points 4 +
    // 1 and 4 − 2 average to 3.5.
    EXPECT_EQ(wm.m_points[0].x, 3.5);
}

TEST(CollidePolygonAndCircle, RegionsOfTheClosestFeature) {
    P2PolygonShape box = P2PolygonShape::asBox(1, 1);
    struct Case {
        P2Vec2 centre;
        double r;
        int count;
        P2Vec2 normal;
        P2Vec2 localPoint;
    };
    // The box's skin is 0.005 (the radius passed below), so the face case at gap 1.2 touches when
    // r + 0.005 reaches it: 1.196 gives 1.201 and touches, 1.194 gives 1.199 and misses. In the
    // vertex cases the corner (1, 1) lies √2 ≈ 1.414 from (2, 2), so r 1.5 touches and r 1.0 does
    // not.
    const Case cases[] = {
        {{0.5, 0}, 0.5, 1, {1, 0}, {1, 0}},    // centre inside: face midpoint
        {{2.2, 0}, 1.196, 1, {1, 0}, {1, 0}},  // face region, within the polygon's skin
        {{2.2, 0}, 1.194, 0, {}, {}},          // beyond the skin
        {{2, 2}, 1.5, 1, {std::sqrt(0.5), std::sqrt(0.5)}, {1, 1}},  // vertex region
        {{2, 2}, 1.0, 0, {}, {}},
    };
    for (const Case& c : cases) {
        P2CircleShape circle(c.r);
        P2Manifold m;
        P2Collision::collidePolygonAndCircle(m, box, at(0, 0), circle, at(c.centre.x, c.centre.y));
        ASSERT_EQ(m.m_pointCount, c.count) << c.centre.x << "," << c.centre.y << " r " << c.r;
        // A miss leaves the other manifold fields unspecified, so only the count is checked.
        if (!c.count) continue;
        EXPECT_EQ(m.m_type, P2Manifold::e_faceA);
        EXPECT_NEAR(m.m_localPlaneNormal.x, c.normal.x, 1e-15);
        EXPECT_NEAR(m.m_localPlaneNormal.y, c.normal.y, 1e-15);
        EXPECT_EQ(m.m_localPoint, c.localPoint);
        EXPECT_EQ(m.m_points[0].m_id.get_key(), 0u);
    }
}

// B sits 1.9 above A with half-heights 1, so the boxes overlap by 0.1. A's top face (normal (0,
// 1), midpoint (0, 1)) is the reference, and the points are B's bottom corners in B's own frame.
TEST(CollidePolygons, StackedBoxesGiveTwoPointsWithFeatureKeys) {
    P2PolygonShape box = P2PolygonShape::asBox(1, 1);
    P2Manifold m;
    P2Collision::collidePolygons(m, box, at(0, 0), box, at(0, 1.9));
    ASSERT_EQ(m.m_pointCount, 2);
    EXPECT_EQ(m.m_type, P2Manifold::e_faceA);
    EXPECT_EQ(m.m_localPlaneNormal, P2Vec2(0, 1));
    EXPECT_EQ(m.m_localPoint, P2Vec2(0, 1));
    EXPECT_EQ(m.m_points[0].m_localPoint, P2Vec2(-1, -1));
    EXPECT_EQ(m.m_points[1].m_localPoint, P2Vec2(1, -1));
    // The keys are compared as whole values, so any change in how edges or vertices are numbered
    // shows up here.
    EXPECT_EQ(m.m_points[0].m_id.get_key(), 2u);
    EXPECT_EQ(m.m_points[1].m_id.get_key(), 65794u);

    P2WorldManifold wm;
    wm.initialize(m, at(0, 0), box.m_radius, at(0, 1.9), box.m_radius);
    EXPECT_EQ(wm.m_normal, P2Vec2(0, 1));
    EXPECT_NEAR(wm.m_points[0].x, -1, 1e-15);
    // B's corner lies at world y 0.9, 0.1 below A's face. Pushed out by A's skin it reaches 1 +
    // 0.005 = 1.005, pulled back by B's skin it reaches 0.9 − 0.005 = 0.895, and the midpoint of
    // the two is 0.95.
    EXPECT_NEAR(wm.m_points[0].y, 0.95, 1e-15);
    EXPECT_NEAR(wm.m_points[1].x, 1, 1e-15);

    // Apart beyond both skins: nothing.
    P2Collision::collidePolygons(m, box, at(0, 0), box, at(0, 2.011));
    EXPECT_EQ(m.m_pointCount, 0);
}

// collidePolygons switches to B's face only when separationB exceeds 0.98 × separationA + 0.001,
// as the generated test below restates.
TEST(CollidePolygons, ReferenceFaceMovesToBOnlyBeyondTheTolerance) {
    P2PolygonShape big = P2PolygonShape::asBox(1, 1);
    P2PolygonShape small = P2PolygonShape::asBox(0.25, 0.25);
    P2Manifold m;
    // Equal separations (two boxes face to face): A stays the reference.
    P2Collision::collidePolygons(m, big, at(0, 0), big, at(2, 0));
    EXPECT_EQ(m.m_type, P2Manifold::e_faceA);
    EXPECT_EQ(m.m_points[0].m_id.features.get_flip(), 0);
    // A rotated box A whose corner touches B's face: B's face is the reference, flipped.
    P2Collision::collidePolygons(m, big, at(0, 0, M_PI / 4), small, at(std::sqrt(2.0) + 0.2, 0));
    ASSERT_GT(m.m_pointCount, 0);
    EXPECT_EQ(m.m_type, P2Manifold::e_faceB);
    EXPECT_EQ(m.m_points[0].m_id.features.get_flip(), 1);
    P2WorldManifold wm;
    wm.initialize(m, at(0, 0, M_PI / 4), 0.005, at(std::sqrt(2.0) + 0.2, 0), 0.005);
    // Even with B as the reference, the world normal is flipped back so that it points from A to
    // B.
    EXPECT_NEAR(wm.m_normal.x, 1, 1e-12);  // still from A to B
}

namespace {
// Shapes of several vertex counts in poses that touch, overlap and miss, with the climb over edges
// starting away from the best edge (long thin shapes at many angles).
struct PolygonPair {
    const char* name;
    P2PolygonShape a, b;
};

std::vector<PolygonPair> polygonPairs() {
    P2PolygonShape triangle =
        P2PolygonShape::asArray({P2Vec2(-1, -0.6), P2Vec2(1.2, -0.5), P2Vec2(0.1, 1.1)});
    std::vector<P2Vec2> ring;
    // Six counter-clockwise points on an ellipse with half-axes 1 and 0.7, giving a hexagon with
    // unequal edges.
    for (int i = 0; i < 6; ++i) ring.push_back(P2Vec2(cos(i * M_PI / 3), 0.7 * sin(i * M_PI / 3)));
    P2PolygonShape hexagon = P2PolygonShape::asArray(ring);
    P2PolygonShape plank = P2PolygonShape::asOrientedBox(2, 0.2, P2Vec2(0.3, -0.1), 0.4);
    P2PolygonShape box = P2PolygonShape::asBox(0.5, 0.5);
    return {{"box/box", box, box},
            {"box/plank", box, plank},
            {"plank/plank", plank, plank},
            {"triangle/box", triangle, box},
            {"hexagon/plank", hexagon, plank},
            {"triangle/hexagon", triangle, hexagon}};
}
}  // namespace

TEST(CollidePolygons, SearchEndsOnALocalMaximumAndTheManifoldFollowsIt) {
    for (const PolygonPair& pair : polygonPairs()) {
        const P2PolygonShape& a = pair.a;
        const P2PolygonShape& b = pair.b;
        double totalRadius = a.m_radius + b.m_radius;
        int touching = 0;
        // Each pose turns A by 0.37 rad and nudges it along x by 0, 0.1 or 0.2. B is placed around
        // A at angle 0.61 × pose, at a reach cycling through 0.8 to 1.61; for example, pose 3
        // gives a reach of 0.8 + 0.9 × (21 % 10) / 10 = 0.89.
        for (int pose = 0; pose < 240; ++pose) {
            SCOPED_TRACE(std::string(pair.name) + " pose " + std::to_string(pose));
            P2Transform xfA = at(0.1 * (pose % 3), -0.2, 0.37 * pose);
            double reach = 0.8 + 0.9 * ((pose * 7) % 10) / 10.0;
            P2Transform xfB = at(reach * cos(0.61 * pose), reach * sin(0.61 * pose), -0.23 * pose);

            int edgeA = -1, edgeB = -1;
            // The search is run in both directions, and each call reports the edge it settled on
            // through its out-parameter.
            double separationA = P2Collision::findMaxSeparation(&edgeA, a, xfA, b, xfB);
            double separationB = P2Collision::findMaxSeparation(&edgeB, b, xfB, a, xfA);
            // The climb ends on an edge whose separation is the one returned and no smaller than
            // either neighbour's.
            auto expectClimbEnd = [](const P2PolygonShape& p1, const P2Transform& xf1, int edge,
                                     double separation, const P2PolygonShape& p2,
                                     const P2Transform& xf2) {
                int count = p1.m_vertexCount;
                // Exact equality: the returned value must be the chosen edge's own separation, not
                // an estimate.
                EXPECT_EQ(separation, P2Collision::edgeSeparation(p1, xf1, edge, p2, xf2));
                EXPECT_GE(separation,
                          P2Collision::edgeSeparation(p1, xf1, (edge + 1) % count, p2, xf2));
                EXPECT_GE(separation, P2Collision::edgeSeparation(
                                          p1, xf1, (edge + count - 1) % count, p2, xf2));
            };
            expectClimbEnd(a, xfA, edgeA, separationA, b, xfB);
            expectClimbEnd(b, xfB, edgeB, separationB, a, xfA);

            P2Manifold m;
            P2Collision::collidePolygons(m, a, xfA, b, xfB);
            // Either polygon having a face that separates by more than both skins means no
            // contact.
            if (separationA > totalRadius || separationB > totalRadius) {
                EXPECT_EQ(m.m_pointCount, 0);
                continue;
            }
            // Same tolerance as in collidePolygons. For example, with separationA = −0.1, B's face
            // wins only above −0.097.
            bool faceB = separationB > 0.98 * separationA + 0.001;
            EXPECT_EQ(m.m_type, faceB ? P2Manifold::e_faceB : P2Manifold::e_faceA);
            const P2Transform& xfReference = faceB ? xfB : xfA;
            const P2Transform& xfIncident = faceB ? xfA : xfB;
            P2Vec2 normal = P2Math::mulMV(xfReference.R, m.m_localPlaneNormal);
            P2Vec2 facePoint = xfReference.multiply(m.m_localPoint);
            for (int i = 0; i < m.m_pointCount; ++i) {
                const P2ManifoldPoint& point = m.m_points[i];
                EXPECT_EQ(point.m_id.features.get_referenceEdge(), faceB ? edgeB : edgeA);
                EXPECT_EQ(point.m_id.features.get_flip(), faceB ? 1 : 0);
                P2Vec2 world = xfIncident.multiply(point.m_localPoint);
                // Every incident point, taken to world space, must lie no farther beyond the
                // reference face plane than the two skins, with 1e-12 of slack for rounding.
                EXPECT_LE(P2Math::dot(normal, P2Math::subtractVV(world, facePoint)),
                          totalRadius + 1e-12);
            }
            // Counts the poses that actually produced points, so the check below can tell that the
            // table exercises contacts.
            touching += m.m_pointCount > 0;
        }
        // The table holds touching poses for every pair, not only misses.
        EXPECT_GT(touching, 20) << pair.name;
    }
}

TEST(ClipSegment, EndOnTheLineIsKeptWithoutAnIntersection) {
    ClipVertex in[2], out[2];
    in[0].v.set(0, 0);
    in[0].id.set_key(11);
    in[1].v.set(2, 0);
    in[1].id.set_key(22);
    // Line x <= 0 keeps vertex 0 (distance exactly 0) only.
    EXPECT_EQ(P2Collision::clipSegmentToLine(out, in, P2Vec2(1, 0), 0), 1);
    EXPECT_EQ(out[0].v, P2Vec2(0, 0));
    // Line x <= 1 keeps vertex 0 and adds the crossing with the id of the outside end.
    EXPECT_EQ(P2Collision::clipSegmentToLine(out, in, P2Vec2(1, 0), 1), 2);
    EXPECT_EQ(out[1].v, P2Vec2(1, 0));
    EXPECT_EQ(out[1].id.get_key(), 22u);
    // The flipped line keeps x ≥ 1: vertex 1 at (2, 0) comes first, and the crossing takes the id
    // 11 of vertex 0, the end that lies outside.
    EXPECT_EQ(P2Collision::clipSegmentToLine(out, in, P2Vec2(-1, 0), -1), 2);
    EXPECT_EQ(out[0].v, P2Vec2(2, 0));
    EXPECT_EQ(out[1].id.get_key(), 11u);
}

TEST(ContactID, FeatureSettersWriteOnlyTheirByte) {
    P2ContactID id;
    id.set_key(0x01020304);
    // With key 0x01020304, the lowest byte reads as the reference edge and the highest byte as the
    // flip.
    EXPECT_EQ(id.features.get_referenceEdge(), 4);
    EXPECT_EQ(id.features.get_flip(), 1);
    id.features.set_incidentVertex(300);
    EXPECT_EQ(id.features.get_incidentVertex(), 300);
    // Only the low eight bits of 300 (0x2C) reach the key's byte; the other bytes are unchanged.
    EXPECT_EQ(id.get_key(), 0x012C0304u);
    // Copies keep writing into their own key.
    P2ContactID copy = id;
    copy.features.set_flip(0);
    EXPECT_EQ(copy.get_key(), 0x002C0304u);
    EXPECT_EQ(id.get_key(), 0x012C0304u);
    // set copies the key but not the edge feature records.
    id.indexA = 5;
    copy.set(id);
    EXPECT_EQ(copy.get_key(), id.get_key());
    EXPECT_EQ(copy.indexA, 0);
}

// The two unit circles overlap below a centre distance of 2. Against the box, the corner (1, 1) is
// √2 ≈ 1.41 from (2, 2), which misses a unit circle, but only 0.7√2 ≈ 0.99 from (1.7, 1.7), which
// overlaps.
TEST(ShapeOverlap, ExactTestIncludesTheRadii) {
    P2CircleShape a(1), b(1);
    EXPECT_TRUE(P2Shape::testOverlap(a, at(0, 0), b, at(1.99, 0)));
    EXPECT_FALSE(P2Shape::testOverlap(a, at(0, 0), b, at(2.01, 0)));
    P2PolygonShape box = P2PolygonShape::asBox(1, 1);
    EXPECT_FALSE(P2Shape::testOverlap(box, at(0, 0), a, at(2, 2, 0.3)));
    EXPECT_TRUE(P2Shape::testOverlap(box, at(0, 0), a, at(1.7, 1.7)));
    EXPECT_TRUE(P2Shape::testOverlap(box, at(0, 0), a, at(1.5, 0)));
}
