/*
 * Checks the polygon, circle and edge shapes against worked numbers: geometry built from boxes,
 * point lists and edges, mass data, bounding boxes, point tests, ray casts, submerged area below a
 * plane and oriented bounding boxes. The later tests translate and rescale shapes in place and
 * check that vertices, normals, centroid, winding and mass stay consistent. The last test shows
 * that a body keeps its old mass after its fixture's shape is rescaled, until resetMassData is
 * called. The helper at builds the transforms that every query takes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "physics2d/collision/shapes/P2CircleShape.h"
#include "physics2d/collision/shapes/P2EdgeShape.h"
#include "physics2d/collision/shapes/P2PolygonShape.h"
#include "physics2d/common/math/P2Math.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2BodyDef.h"
#include "physics2d/dynamics/P2Fixture.h"
#include "physics2d/dynamics/P2World.h"
#include "rt/TextError.h"

using namespace physics2d::collision;
using namespace physics2d::collision::shapes;
using namespace physics2d::common::math;

namespace {
// Builds a transform placed at (x, y) and rotated by angle radians; with the default angle of 0
// the rotation is the identity.
P2Transform at(double x, double y, double angle = 0) {
    P2Transform xf;
    xf.position.set(x, y);
    xf.R.set(angle);
    return xf;
}
}  // namespace

TEST(PolygonShape, BoxGeometryAndMass) {
    P2PolygonShape box;
    // Half-widths of 1 give a 2 by 2 square, so the area is 4; normal 1 being (1, 0) means edge 1
    // is the right side.
    box.setAsBox(1, 1);
    ASSERT_EQ(box.getVertexCount(), 4);
    EXPECT_EQ(box.m_normals[1], P2Vec2(1, 0));
    P2MassData md;
    // With density 2 the mass is 2 * 4 = 8, and the inertia about the centre is m(w² + h²)/12 = 8
    // * 8 / 12 = 2 * 8 / 3.
    box.computeMass(md, 2);
    EXPECT_DOUBLE_EQ(md.mass, 8);
    EXPECT_EQ(md.center, P2Vec2(0, 0));
    EXPECT_DOUBLE_EQ(md.I, 2 * 8.0 / 3.0);

    P2AABB aabb;
    box.computeAABB(aabb, at(5, 0, M_PI / 4));
    double h = std::sqrt(2.0) + 0.005;  // rotated half diagonal plus the skin
    // At 45 degrees a corner points straight along each axis, so the box spans 5 ± h in x and ± h
    // in y.
    EXPECT_NEAR(aabb.lowerBound.x, 5 - h, 1e-12);
    EXPECT_NEAR(aabb.upperBound.y, h, 1e-12);
}

TEST(PolygonShape, BuildingFromPointsAndItsFailures) {
    std::vector<P2Vec2> tri = {{0, 0}, {3, 0}, {0, 3}, {9, 9}};
    // The count 3 limits the build to the first three points, so (9, 9) is ignored; the centroid
    // of (0,0), (3,0), (0,3) is (1, 1).
    P2PolygonShape p = P2PolygonShape::asArray(tri, 3);
    EXPECT_EQ(p.m_vertexCount, 3);
    EXPECT_NEAR(p.m_centroid.x, 1, 1e-15);
    EXPECT_NEAR(p.m_centroid.y, 1, 1e-15);
    // Edge 1 runs from (3, 0) to (0, 3), so its outward unit normal is (1, 1)/√2, whose x is √0.5.
    EXPECT_NEAR(p.m_normals[1].x, std::sqrt(0.5), 1e-15);
    // Count 0 takes the whole list.
    EXPECT_EQ(P2PolygonShape::asArray({{0, 0}, {1, 0}, {1, 1}, {0, 1}}).m_vertexCount, 4);
    // The arrays keep their largest size; only the count shrinks.
    p.setAsBox(1, 1);
    p.setAsArray(tri, 3);
    EXPECT_EQ(p.m_vertices.size(), 4u);
    EXPECT_EQ(p.m_vertexCount, 3);

    // A single point and a list whose first two points coincide are both refused with
    // rt::TextError.
    for (const std::vector<P2Vec2>& bad :
         {std::vector<P2Vec2>{{1, 1}}, std::vector<P2Vec2>{{1, 1}, {1, 1}, {2, 2}}}) {
        P2PolygonShape q;
        EXPECT_THROW(q.setAsArray(bad), rt::TextError);
    }
    // A two-point polygon has no area: its centroid is the midpoint instead of NaN.
    P2PolygonShape seg = P2PolygonShape::asArray({{0, 0}, {4, 2}});
    EXPECT_EQ(seg.m_centroid, P2Vec2(2, 1));
    // asEdge builds a two-vertex polygon whose two normals point to opposite sides of the segment.
    P2PolygonShape edge = P2PolygonShape::asEdge(P2Vec2(0, 0), P2Vec2(2, 0));
    EXPECT_EQ(edge.m_centroid, P2Vec2(1, 0));
    EXPECT_EQ(edge.m_normals[0], P2Vec2(0, -1));
    EXPECT_EQ(edge.m_normals[1], P2Vec2(0, 1));
    P2MassData md;
    // An edge has no area, so any density gives zero mass, with the centre at the midpoint.
    edge.computeMass(md, 5);
    EXPECT_EQ(md.mass, 0);
    EXPECT_EQ(md.center, P2Vec2(1, 0));
}

TEST(PolygonShape, OrientedBoxPointsAndRays) {
    // Half-widths 1 and 0.5 turned by 90 degrees about (3, 0): vertex 0 at (-1, -0.5) turns to
    // (0.5, -1), giving (3.5, -1) once moved.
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
    // The box spans 9..11 in x once placed at (10, 0); the corner (11, 1) counts as inside, and
    // 0.01 past the right side does not.
    for (const PointCase& c :
         {PointCase{{10, 0}, true}, PointCase{{11, 1}, true}, PointCase{{11.01, 0}, false}}) {
        EXPECT_EQ(unit.testPoint(xf, c.p), c.inside);
    }
    P2RayCastOutput out;
    // The ray runs 20 units and meets the left face x = 9 after 9 units, so the fraction is 9/20 =
    // 0.45.
    ASSERT_TRUE(unit.rayCast(out, P2RayCastInput(P2Vec2(0, 0), P2Vec2(20, 0)), xf));
    EXPECT_DOUBLE_EQ(out.fraction, 0.45);
    EXPECT_EQ(out.normal, P2Vec2(-1, 0));
    // A max fraction of 0.4 ends the ray before the face at 0.45, so there is no hit.
    EXPECT_FALSE(unit.rayCast(out, P2RayCastInput(P2Vec2(0, 0), P2Vec2(20, 0), 0.4), xf));
    // At y = 5 the ray passes above the box, which only reaches y = 1.
    EXPECT_FALSE(unit.rayCast(out, P2RayCastInput(P2Vec2(0, 5), P2Vec2(20, 5)), xf));
}

TEST(CircleShape, MassPointsAndRays) {
    P2CircleShape c(2);
    c.m_p.set(1, 0);
    P2MassData md;
    // For radius 2 and density 1 the mass is π r² = 4π, and the inertia about the body origin is
    // m(r²/2 + |p|²) = m(2 + 1).
    c.computeMass(md, 1);
    EXPECT_DOUBLE_EQ(md.mass, M_PI * 4);
    EXPECT_EQ(md.center, P2Vec2(1, 0));
    EXPECT_DOUBLE_EQ(md.I, md.mass * (2 + 1));
    // The point (3, 0) lies exactly 2 from the centre (1, 0).
    EXPECT_TRUE(c.testPoint(at(0, 0), P2Vec2(3, 0)));  // exactly on the rim
    EXPECT_FALSE(c.testPoint(at(0, 0), P2Vec2(3.0001, 0)));

    P2CircleShape unit(1);
    P2RayCastOutput out;
    // The ray is 8 long and meets the circle at x = -1 after 2 units, so the fraction is 2/8 =
    // 0.25.
    ASSERT_TRUE(unit.rayCast(out, P2RayCastInput(P2Vec2(-3, 0), P2Vec2(5, 0)), at(0, 0)));
    EXPECT_DOUBLE_EQ(out.fraction, 0.25);
    EXPECT_EQ(out.normal, P2Vec2(-1, 0));
    EXPECT_FALSE(unit.rayCast(out, P2RayCastInput(P2Vec2(-3, 0), P2Vec2(5, 0), 0.2), at(0, 0)));
    EXPECT_FALSE(unit.rayCast(out, P2RayCastInput(P2Vec2(-3, 2), P2Vec2(5, 2)), at(0, 0)));

    // The copy is independent: moving the original afterwards leaves the copy's centre at (1, 0).
    std::unique_ptr<P2Shape> copy = c.copy();
    c.m_p.set(9, 9);
    EXPECT_EQ(static_cast<P2CircleShape&>(*copy).m_p, P2Vec2(1, 0));
    EXPECT_EQ(copy->m_radius, 2);
}

TEST(EdgeShape, ConstructionCopyAndQueries) {
    // The normal (0, -1) is the direction (1, 0) turned clockwise.
    P2EdgeShape e(P2Vec2(0, 0), P2Vec2(2, 0));
    EXPECT_EQ(e.m_length, 2);
    EXPECT_EQ(e.m_direction, P2Vec2(1, 0));
    EXPECT_EQ(e.m_normal, P2Vec2(0, -1));
    EXPECT_EQ(e.m_cornerDir1, e.m_normal);
    // The core vertices sit 0.04 inside each end along the segment, and the first is also shifted
    // 0.04 to the side away from the normal.
    EXPECT_NEAR(e.m_coreV1.x, 0.04, 1e-15);
    EXPECT_NEAR(e.m_coreV1.y, 0.04, 1e-15);
    EXPECT_NEAR(e.m_coreV2.x, 1.96, 1e-15);
    EXPECT_EQ(e.m_radius, 0.005);
    // A point lying on the segment still tests as outside.
    EXPECT_FALSE(e.testPoint(at(0, 0), P2Vec2(1, 0)));  // even on the edge

    EXPECT_FALSE(e.hasVertex0());
    EXPECT_FALSE(e.hasVertex3());
    // Setting ghost vertices turns on both hasVertex flags, and copy carries the ghosts and the
    // end points over.
    e.setGhostVertices(P2Vec2(-1, 1), P2Vec2(3, 1));
    std::unique_ptr<P2Shape> c = e.copy();
    auto& ce = static_cast<P2EdgeShape&>(*c);
    EXPECT_TRUE(ce.hasVertex0());
    EXPECT_TRUE(ce.hasVertex3());
    EXPECT_EQ(ce.getVertex0(), P2Vec2(-1, 1));
    EXPECT_EQ(ce.getVertex3(), P2Vec2(3, 1));
    EXPECT_EQ(ce.m_v2, P2Vec2(2, 0));

    P2RayCastOutput out;
    // The upward ray from y = -2 to y = 2 crosses y = 0 halfway, on the normal's side, and reports
    // that normal.
    ASSERT_TRUE(e.rayCast(out, P2RayCastInput(P2Vec2(1, -2), P2Vec2(1, 2)), at(0, 0)));
    EXPECT_DOUBLE_EQ(out.fraction, 0.5);
    EXPECT_EQ(out.normal, P2Vec2(0, -1));
    // From behind (one-sided) and beside the segment: no hit.
    EXPECT_FALSE(e.rayCast(out, P2RayCastInput(P2Vec2(1, 2), P2Vec2(1, -2)), at(0, 0)));
    // The vertical line x = 3 passes beyond the end at x = 2.
    EXPECT_FALSE(e.rayCast(out, P2RayCastInput(P2Vec2(3, -2), P2Vec2(3, 2)), at(0, 0)));

    P2AABB box;
    // The box is the bare segment moved up by 1, with no skin margin added.
    e.computeAABB(box, at(0, 1));
    EXPECT_EQ(box.lowerBound, P2Vec2(0, 1));
    EXPECT_EQ(box.upperBound, P2Vec2(2, 1));
}

TEST(Shapes, SubmergedAreaBelowAPlane) {
    // The plane y = 0 with normal (0, 1): the part with y < 0 counts.
    P2PolygonShape box = P2PolygonShape::asBox(1, 1);
    P2Vec2 c;
    // Centred on the plane, half the 2 by 2 box is below it: area 2, with the centroid midway down
    // that half at y = -0.5.
    EXPECT_NEAR(box.computeSubmergedArea(P2Vec2(0, 1), 0, at(0, 0), c), 2, 1e-12);
    EXPECT_NEAR(c.y, -0.5, 1e-12);
    // Moved down by 5, the whole box is under the plane (area 4); moved up by 5, none of it is.
    EXPECT_NEAR(box.computeSubmergedArea(P2Vec2(0, 1), 0, at(0, -5), c), 4, 1e-12);
    EXPECT_EQ(box.computeSubmergedArea(P2Vec2(0, 1), 0, at(0, 5), c), 0);
    P2CircleShape circle(1);
    // Half the unit circle lies below the plane: area π/2, with the centroid of a half disc at
    // -4r/(3π).
    EXPECT_NEAR(circle.computeSubmergedArea(P2Vec2(0, 1), 0, at(0, 0), c), M_PI / 2, 1e-12);
    EXPECT_NEAR(c.y, -4.0 / (3 * M_PI), 1e-12);
}

TEST(Shapes, OrientedBoundingBoxOfARotatedSquare) {
    // The rectangle has half-widths 2 and 1, so a tight oriented box has its centre at (1, 1) and
    // half-extents whose product is 2.
    P2PolygonShape box = P2PolygonShape::asOrientedBox(2, 1, P2Vec2(1, 1), 0.3);
    P2OBB obb;
    P2PolygonShape::computeOBB(obb, box.m_vertices, box.m_vertexCount);
    EXPECT_NEAR(obb.center.x, 1, 1e-12);
    EXPECT_NEAR(obb.center.y, 1, 1e-12);
    EXPECT_NEAR(obb.extents.x * obb.extents.y, 2, 1e-12);
}

namespace {
// Twice the signed area: positive when the vertices run counter-clockwise (y up).
double twiceArea(const P2PolygonShape& p) {
    double a = 0;
    for (int i = 0; i < p.getVertexCount(); ++i) {
        const P2Vec2& u = p.getVertices()[i];
        // The modulo closes the loop by pairing the last vertex with the first.
        const P2Vec2& v = p.getVertices()[(i + 1) % p.getVertexCount()];
        a += u.x * v.y - u.y * v.x;
    }
    return a;
}
}  // namespace

TEST(ShapeOperations, TranslatingAPolygonMovesVerticesAndCentroidButNotNormals) {
    P2PolygonShape tri = P2PolygonShape::asArray({{0, 0}, {3, 0}, {0, 3}});
    // The first three normals are kept so that they can be compared after the move.
    std::vector<P2Vec2> normals(tri.getNormals().begin(), tri.getNormals().begin() + 3);
    // The centroid (1, 1) moves by (2, -1) to (3, 0), while the normals, being directions, stay
    // the same.
    tri.translate(P2Vec2(2, -1));
    EXPECT_EQ(tri.getVertices()[0], P2Vec2(2, -1));
    EXPECT_EQ(tri.getVertices()[1], P2Vec2(5, -1));
    EXPECT_EQ(tri.getVertices()[2], P2Vec2(2, 2));
    EXPECT_NEAR(tri.m_centroid.x, 3, 1e-15);
    EXPECT_NEAR(tri.m_centroid.y, 0, 1e-15);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(tri.getNormals()[i], normals[i]);
    // The moved polygon is whole: a point inside it now, outside it before, and its mass centre.
    EXPECT_TRUE(tri.testPoint(at(0, 0), P2Vec2(4, -0.5)));
    EXPECT_FALSE(tri.testPoint(at(0, 0), P2Vec2(0.5, 0.5)));
    P2MassData md;
    tri.computeMass(md, 1);
    // The mass centre follows the moved vertices, which shows that the stored data agree with each
    // other after the move.
    EXPECT_NEAR(md.center.x, 3, 1e-12);
    EXPECT_NEAR(md.center.y, 0, 1e-12);
}

TEST(ShapeOperations, RescalingAPolygonAboutACentreMirrorsAndKeepsItsWinding) {
    // A lopsided box, so that mirrors show, rescaled about the point (1, 0).
    const std::vector<P2Vec2> box = {{0, 0}, {2, 0}, {2, 1}, {0, 1}};
    const P2Vec2 centre(1, 0);
    struct Case {
        const char* name;
        P2Vec2 from, to;
        std::vector<P2Vec2> want;
    };
    // Each axis is scaled by to/from about the centre, e.g. "grown" scales x by 2 and y by 3, so
    // (0, 0) goes to (1 + (0 - 1) * 2, 0) = (-1, 0). When exactly one factor is negative, the
    // wanted list is the mirrored vertices in reverse order, which keeps them counter-clockwise;
    // two negative factors keep the order.
    const Case cases[] = {
        {"grown", {1, 1}, {2, 3}, {{-1, 0}, {3, 0}, {3, 3}, {-1, 3}}},
        {"shrunk from a scale", {2, 2}, {1, 1}, {{0.5, 0}, {1.5, 0}, {1.5, 0.5}, {0.5, 0.5}}},
        {"mirrored on x", {1, 1}, {-1, 1}, {{2, 1}, {0, 1}, {0, 0}, {2, 0}}},
        {"mirrored on y", {1, 1}, {1, -1}, {{0, -1}, {2, -1}, {2, 0}, {0, 0}}},
        {"mirrored on both", {1, 1}, {-1, -1}, {{2, 0}, {0, 0}, {0, -1}, {2, -1}}},
        {"mirrored back", {-1, 1}, {1, 1}, {{2, 1}, {0, 1}, {0, 0}, {2, 0}}},
        {"mirrored and grown", {1, 1}, {-2, 1}, {{3, 1}, {-1, 1}, {-1, 0}, {3, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        P2PolygonShape p = P2PolygonShape::asArray(box);
        p.rescale(centre, c.from, c.to);
        ASSERT_EQ(p.getVertexCount(), 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(p.getVertices()[i].x, c.want[i].x, 1e-12) << "vertex " << i;
            EXPECT_NEAR(p.getVertices()[i].y, c.want[i].y, 1e-12) << "vertex " << i;
        }
        EXPECT_GT(twiceArea(p), 0) << "counter-clockwise";
        // The normals point outward again: the centroid is inside, and the mass is positive.
        EXPECT_TRUE(p.testPoint(at(0, 0), p.m_centroid));
        P2MassData md;
        p.computeMass(md, 1);
        // For a polygon with density 1 the mass equals its area, so it matches half the signed
        // area only if the winding is counter-clockwise.
        EXPECT_NEAR(md.mass, twiceArea(p) / 2, 1e-12);
    }
    // Mirrored there and back, the polygon is the one it was.
    P2PolygonShape p = P2PolygonShape::asArray(box);
    // Two opposite mirrors restore the same vertices in the same order, exactly.
    p.rescale(centre, P2Vec2(1, 1), P2Vec2(-1, 1));
    p.rescale(centre, P2Vec2(-1, 1), P2Vec2(1, 1));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p.getVertices()[i], box[i]);
}

TEST(ShapeOperations, RescalingACircleMovesItsCentreAndScalesItsRadiusByX) {
    struct Case {
        const char* name;
        P2Vec2 from, to, centre;
        double radius;
    };
    // The centre is scaled per axis about the origin, and the radius by the size of the x factor:
    // "mirrored back and halved" has factors (-0.5, 0.5), giving the centre (-0.5, 0.5) and radius
    // 0.5.
    for (const Case& c : {Case{"grown", {1, 1}, {2, 3}, {2, 3}, 2},
                          Case{"mirrored on x", {1, 1}, {-1, 1}, {-1, 1}, 1},
                          Case{"mirrored back and halved", {-2, 2}, {1, 1}, {-0.5, 0.5}, 0.5}}) {
        SCOPED_TRACE(c.name);
        P2CircleShape circle(1);
        circle.setLocalPosition(P2Vec2(1, 1));
        circle.rescale(P2Vec2(0, 0), c.from, c.to);
        EXPECT_EQ(circle.getLocalPosition(), c.centre);
        EXPECT_EQ(circle.getRadius(), c.radius);
    }
    // An edge is left as it is.
    P2EdgeShape e(P2Vec2(0, 0), P2Vec2(2, 0));
    e.rescale(P2Vec2(0, 0), P2Vec2(1, 1), P2Vec2(3, 3));
    EXPECT_EQ(e.getVertex2(), P2Vec2(2, 0));
    EXPECT_EQ(e.getLength(), 2);
}

TEST(ShapeOperations, ABodysMassStaysUntilTheBodyRecomputesIt) {
    // A world with zero gravity; the body is dynamic, so its mass comes from its fixtures.
    physics2d::dynamics::P2World world(P2Vec2(0, 0), false);
    physics2d::dynamics::P2BodyDef def;
    def.type = physics2d::dynamics::P2Body::p2_dynamicBody;
    auto* body = world.createBody(def);
    P2PolygonShape box = P2PolygonShape::asBox(1, 1);
    physics2d::dynamics::P2FixtureDef fd;
    fd.shape = &box;
    fd.density = 1;
    body->createFixture(fd);
    // The 2 by 2 box with density 1 gives mass 4.
    EXPECT_DOUBLE_EQ(body->getMass(), 4);
    // The rescale acts on the shape held by the fixture, doubling each side so the area becomes
    // 16.
    body->getFixtureList()->getShape()->rescale(P2Vec2(0, 0), P2Vec2(1, 1), P2Vec2(2, 2));
    EXPECT_DOUBLE_EQ(body->getMass(), 4) << "only the shape changed";
    // Only resetMassData recomputes the mass from the fixture shapes: 16 * 1 = 16.
    body->resetMassData();
    EXPECT_DOUBLE_EQ(body->getMass(), 16);
}
