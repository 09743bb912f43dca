#include <gtest/gtest.h>

#include <cmath>

#include "physics2d/collision/shapes/P2CircleShape.h"
#include "physics2d/collision/shapes/P2EdgeShape.h"
#include "physics2d/collision/shapes/P2PolygonShape.h"
#include "physics2d/common/math/P2Math.h"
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
}  // namespace

TEST(PolygonShape, BoxGeometryAndMass) {
    P2PolygonShape box;
    box.setAsBox(1, 1);
    ASSERT_EQ(box.getVertexCount(), 4);
    EXPECT_EQ(box.m_normals[1], P2Vec2(1, 0));
    P2MassData md;
    box.computeMass(md, 2);
    EXPECT_DOUBLE_EQ(md.mass, 8);
    EXPECT_EQ(md.center, P2Vec2(0, 0));
    EXPECT_DOUBLE_EQ(md.I, 2 * 8.0 / 3.0);

    P2AABB aabb;
    box.computeAABB(aabb, at(5, 0, M_PI / 4));
    double h = std::sqrt(2.0) + 0.005;  // rotated half diagonal plus the skin
    EXPECT_NEAR(aabb.lowerBound.x, 5 - h, 1e-12);
    EXPECT_NEAR(aabb.upperBound.y, h, 1e-12);
}

TEST(PolygonShape, BuildingFromPointsAndItsFailures) {
    std::vector<P2Vec2> tri = {{0, 0}, {3, 0}, {0, 3}, {9, 9}};
    P2PolygonShape p = P2PolygonShape::asArray(tri, 3);
    EXPECT_EQ(p.m_vertexCount, 3);
    EXPECT_NEAR(p.m_centroid.x, 1, 1e-15);
    EXPECT_NEAR(p.m_centroid.y, 1, 1e-15);
    EXPECT_NEAR(p.m_normals[1].x, std::sqrt(0.5), 1e-15);
    // Count 0 takes the whole list.
    EXPECT_EQ(P2PolygonShape::asArray({{0, 0}, {1, 0}, {1, 1}, {0, 1}}).m_vertexCount, 4);
    // The arrays keep their largest size; only the count shrinks.
    p.setAsBox(1, 1);
    p.setAsArray(tri, 3);
    EXPECT_EQ(p.m_vertices.size(), 4u);
    EXPECT_EQ(p.m_vertexCount, 3);

    for (const std::vector<P2Vec2>& bad :
         {std::vector<P2Vec2>{{1, 1}}, std::vector<P2Vec2>{{1, 1}, {1, 1}, {2, 2}}}) {
        P2PolygonShape q;
        EXPECT_THROW(q.setAsArray(bad), rt::TextError);
    }
    // A two-point polygon has no area: its centroid is the midpoint instead of NaN.
    P2PolygonShape seg = P2PolygonShape::asArray({{0, 0}, {4, 2}});
    EXPECT_EQ(seg.m_centroid, P2Vec2(2, 1));
    P2PolygonShape edge = P2PolygonShape::asEdge(P2Vec2(0, 0), P2Vec2(2, 0));
    EXPECT_EQ(edge.m_centroid, P2Vec2(1, 0));
    EXPECT_EQ(edge.m_normals[0], P2Vec2(0, -1));
    EXPECT_EQ(edge.m_normals[1], P2Vec2(0, 1));
    P2MassData md;
    edge.computeMass(md, 5);
    EXPECT_EQ(md.mass, 0);
    EXPECT_EQ(md.center, P2Vec2(1, 0));
}

TEST(PolygonShape, OrientedBoxPointsAndRays) {
    P2PolygonShape box = P2PolygonShape::asOrientedBox(1, 0.5, P2Vec2(3, 0), M_PI / 2);
    EXPECT_EQ(box.m_centroid, P2Vec2(3, 0));
    EXPECT_NEAR(box.m_vertices[0].x, 3.5, 1e-15);
    EXPECT_NEAR(box.m_vertices[0].y, -1, 1e-15);

    P2PolygonShape unit = P2PolygonShape::asBox(1, 1);
    P2Transform xf = at(10, 0);
    struct PointCase {
        P2Vec2 p;
        bool inside;
    };
    for (const PointCase& c :
         {PointCase{{10, 0}, true}, PointCase{{11, 1}, true}, PointCase{{11.01, 0}, false}}) {
        EXPECT_EQ(unit.testPoint(xf, c.p), c.inside);
    }
    P2RayCastOutput out;
    ASSERT_TRUE(unit.rayCast(out, P2RayCastInput(P2Vec2(0, 0), P2Vec2(20, 0)), xf));
    EXPECT_DOUBLE_EQ(out.fraction, 0.45);
    EXPECT_EQ(out.normal, P2Vec2(-1, 0));
    EXPECT_FALSE(unit.rayCast(out, P2RayCastInput(P2Vec2(0, 0), P2Vec2(20, 0), 0.4), xf));
    EXPECT_FALSE(unit.rayCast(out, P2RayCastInput(P2Vec2(0, 5), P2Vec2(20, 5)), xf));
}

TEST(CircleShape, MassPointsAndRays) {
    P2CircleShape c(2);
    c.m_p.set(1, 0);
    P2MassData md;
    c.computeMass(md, 1);
    EXPECT_DOUBLE_EQ(md.mass, M_PI * 4);
    EXPECT_EQ(md.center, P2Vec2(1, 0));
    EXPECT_DOUBLE_EQ(md.I, md.mass * (2 + 1));
    EXPECT_TRUE(c.testPoint(at(0, 0), P2Vec2(3, 0)));  // exactly on the rim
    EXPECT_FALSE(c.testPoint(at(0, 0), P2Vec2(3.0001, 0)));

    P2CircleShape unit(1);
    P2RayCastOutput out;
    ASSERT_TRUE(unit.rayCast(out, P2RayCastInput(P2Vec2(-3, 0), P2Vec2(5, 0)), at(0, 0)));
    EXPECT_DOUBLE_EQ(out.fraction, 0.25);
    EXPECT_EQ(out.normal, P2Vec2(-1, 0));
    EXPECT_FALSE(unit.rayCast(out, P2RayCastInput(P2Vec2(-3, 0), P2Vec2(5, 0), 0.2), at(0, 0)));
    EXPECT_FALSE(unit.rayCast(out, P2RayCastInput(P2Vec2(-3, 2), P2Vec2(5, 2)), at(0, 0)));

    std::unique_ptr<P2Shape> copy = c.copy();
    c.m_p.set(9, 9);
    EXPECT_EQ(static_cast<P2CircleShape&>(*copy).m_p, P2Vec2(1, 0));
    EXPECT_EQ(copy->m_radius, 2);
}

TEST(EdgeShape, ConstructionCopyAndQueries) {
    P2EdgeShape e(P2Vec2(0, 0), P2Vec2(2, 0));
    EXPECT_EQ(e.m_length, 2);
    EXPECT_EQ(e.m_direction, P2Vec2(1, 0));
    EXPECT_EQ(e.m_normal, P2Vec2(0, -1));
    EXPECT_EQ(e.m_cornerDir1, e.m_normal);
    EXPECT_NEAR(e.m_coreV1.x, 0.04, 1e-15);
    EXPECT_NEAR(e.m_coreV1.y, 0.04, 1e-15);
    EXPECT_NEAR(e.m_coreV2.x, 1.96, 1e-15);
    EXPECT_EQ(e.m_radius, 0.005);
    EXPECT_FALSE(e.testPoint(at(0, 0), P2Vec2(1, 0)));  // even on the edge

    e.m_v0.set(-1, 1);
    e.m_hasVertex0 = true;
    std::unique_ptr<P2Shape> c = e.copy();
    auto& ce = static_cast<P2EdgeShape&>(*c);
    EXPECT_TRUE(ce.m_hasVertex0);
    EXPECT_EQ(ce.m_v0, P2Vec2(-1, 1));
    EXPECT_EQ(ce.m_v2, P2Vec2(2, 0));

    P2RayCastOutput out;
    ASSERT_TRUE(e.rayCast(out, P2RayCastInput(P2Vec2(1, -2), P2Vec2(1, 2)), at(0, 0)));
    EXPECT_DOUBLE_EQ(out.fraction, 0.5);
    EXPECT_EQ(out.normal, P2Vec2(0, -1));
    // From behind (one-sided) and beside the segment: no hit.
    EXPECT_FALSE(e.rayCast(out, P2RayCastInput(P2Vec2(1, 2), P2Vec2(1, -2)), at(0, 0)));
    EXPECT_FALSE(e.rayCast(out, P2RayCastInput(P2Vec2(3, -2), P2Vec2(3, 2)), at(0, 0)));

    P2AABB box;
    e.computeAABB(box, at(0, 1));
    EXPECT_EQ(box.lowerBound, P2Vec2(0, 1));
    EXPECT_EQ(box.upperBound, P2Vec2(2, 1));
}

TEST(Shapes, SubmergedAreaBelowAPlane) {
    // The plane y = 0 with normal (0, 1): the part with y < 0 counts.
    P2PolygonShape box = P2PolygonShape::asBox(1, 1);
    P2Vec2 c;
    EXPECT_NEAR(box.computeSubmergedArea(P2Vec2(0, 1), 0, at(0, 0), c), 2, 1e-12);
    EXPECT_NEAR(c.y, -0.5, 1e-12);
    EXPECT_NEAR(box.computeSubmergedArea(P2Vec2(0, 1), 0, at(0, -5), c), 4, 1e-12);
    EXPECT_EQ(box.computeSubmergedArea(P2Vec2(0, 1), 0, at(0, 5), c), 0);
    P2CircleShape circle(1);
    EXPECT_NEAR(circle.computeSubmergedArea(P2Vec2(0, 1), 0, at(0, 0), c), M_PI / 2, 1e-12);
    EXPECT_NEAR(c.y, -4.0 / (3 * M_PI), 1e-12);
}

TEST(Shapes, OrientedBoundingBoxOfARotatedSquare) {
    P2PolygonShape box = P2PolygonShape::asOrientedBox(2, 1, P2Vec2(1, 1), 0.3);
    P2OBB obb;
    P2PolygonShape::computeOBB(obb, box.m_vertices, box.m_vertexCount);
    EXPECT_NEAR(obb.center.x, 1, 1e-12);
    EXPECT_NEAR(obb.center.y, 1, 1e-12);
    EXPECT_NEAR(obb.extents.x * obb.extents.y, 2, 1e-12);
}
