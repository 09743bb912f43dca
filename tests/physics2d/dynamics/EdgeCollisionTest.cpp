/*
 * Tests edge collision: edge-and-circle and polygon-and-edge manifolds are built directly with
 * transforms from at(). The cases cover face and vertex regions and ghost vertices m_v0/m_v3,
 * which hand an end region to the neighbouring edge. They also cover edges with NaN coordinates,
 * which side of an edge a polygon is on, and which face is the reference. A world test slides a
 * box and a circle along a ghosted chain and checks that they are not knocked up or slowed at the
 * joins.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "SceneKit.h"
#include "physics2d/collision/shapes/P2EdgeShape.h"
#include "physics2d/dynamics/contacts/P2EdgeAndCircleContact.h"
#include "physics2d/dynamics/contacts/P2PolyAndEdgeContact.h"
#include "rt/TextError.h"

using namespace scenekit;
using physics2d::collision::P2Manifold;
using physics2d::common::math::P2Transform;
using physics2d::dynamics::contacts::P2EdgeAndCircleContact;
using physics2d::dynamics::contacts::P2PolyAndEdgeContact;

namespace {
// The rotation is set from angle a through R.set, and the position is the translation.
P2Transform at(double x, double y, double a = 0) {
    P2Transform xf;
    xf.position.set(x, y);
    xf.R.set(a);
    return xf;
}
// Makes an edge on the x axis. With ghosts, the neighbour vertices one unit past each end are
// recorded as an interior chain link's would be.
P2EdgeShape chainEdge(double x0, double x1, bool ghosts) {
    P2EdgeShape e(P2Vec2(x0, 0), P2Vec2(x1, 0));
    if (ghosts) {
        e.m_v0.set(x0 - 1, 0);
        e.m_v3.set(x1 + 1, 0);
        e.m_hasVertex0 = e.m_hasVertex3 = true;
    }
    return e;
}
}  // namespace

TEST(EdgeCollision, CircleRegionsAndGhostHandOff) {
    P2EdgeShape edge(P2Vec2(0, 0), P2Vec2(1, 0));
    P2EdgeAndCircleContact c;
    P2Manifold m;
    P2CircleShape circle(0.5);
    // The centre is 0.3 above the middle of the face, which is less than the radius 0.5. This
    // gives a faceA manifold with normal (0,1) anchored at vertex 1, (0,0).
    c.p2CollideEdgeAndCircle(m, edge, at(0, 0), circle, at(0.5, 0.3));
    ASSERT_EQ(m.m_pointCount, 1);
    EXPECT_EQ(m.m_type, P2Manifold::e_faceA);
    EXPECT_EQ(m.m_localPlaneNormal, P2Vec2(0, 1));
    EXPECT_EQ(m.m_localPoint, P2Vec2(0, 0));
    EXPECT_EQ(m.m_points[0].m_id.get_key(), 0u);

    // Centre exactly on the line: the normal is (-e.y, e.x) normalised, not negated.
    c.p2CollideEdgeAndCircle(m, edge, at(0, 0), circle, at(0.5, 0));
    EXPECT_EQ(m.m_localPlaneNormal, P2Vec2(0, 1));

    // Beyond the end vertex: a vertex point, unless the neighbour owns that region.
    c.p2CollideEdgeAndCircle(m, edge, at(0, 0), circle, at(1.3, -0.2));
    ASSERT_EQ(m.m_pointCount, 1);
    EXPECT_EQ(m.m_type, P2Manifold::e_circles);
    EXPECT_EQ(m.m_localPoint, P2Vec2(1, 0));
    edge.m_v3.set(2, 0);
    edge.m_hasVertex3 = true;
    c.p2CollideEdgeAndCircle(m, edge, at(0, 0), circle, at(1.3, -0.2));
    EXPECT_EQ(m.m_pointCount, 0);
    // Before vertex 1 there is no m_v0, so that end still gives a circles point at (0,0).
    c.p2CollideEdgeAndCircle(m, edge, at(0, 0), circle, at(-0.3, -0.2));
    EXPECT_EQ(m.m_type, P2Manifold::e_circles);
    EXPECT_EQ(m.m_localPoint, P2Vec2(0, 0));

    P2EdgeShape degenerate(P2Vec2(1, 1), P2Vec2(1, 1));
    c.p2CollideEdgeAndCircle(m, degenerate, at(0, 0), circle, at(1, 1.2));
    EXPECT_EQ(m.m_pointCount, 1);  // a zero-length edge is a vertex (region A), never the face test
}

// An edge with a coordinate that is not a number falls through both vertex regions to the face
// test, and there touches nothing, without a fault.
TEST(EdgeCollision, EdgeWithACoordinateThatIsNotANumberTouchesNothing) {
    const double nan = std::nan("");
    for (const auto& [v1, v2] :
         {std::pair(P2Vec2(nan, 0), P2Vec2(1, 0)), std::pair(P2Vec2(0, nan), P2Vec2(1, 0)),
          std::pair(P2Vec2(0, 0), P2Vec2(nan, 0)), std::pair(P2Vec2(0, 0), P2Vec2(1, nan))}) {
        SCOPED_TRACE(::testing::Message() << v1.x << "," << v1.y << " to " << v2.x << "," << v2.y);
        P2EdgeShape edge(v1, v2);
        P2EdgeAndCircleContact c;
        P2Manifold m;
        // The count is preset to 1 so the expectation proves the call wrote 0.
        m.m_pointCount = 1;
        P2CircleShape circle(0.5);
        EXPECT_NO_THROW(c.p2CollideEdgeAndCircle(m, edge, at(0, 0), circle, at(0.5, 0.3)));
        EXPECT_EQ(m.m_pointCount, 0);
    }
}

TEST(EdgeCollision, PolygonFrontBackAndReferenceFace) {
    P2PolyAndEdgeContact c;
    P2Manifold m;
    P2PolygonShape box = P2PolygonShape::asBox(0.5, 0.5);
    struct Case {
        bool ghosts;
        double y;
        int count;
        bool front;
    };
    // The edge's normal is (0, -1): "front" is y < 0. Without ghosts both sides collide.
    for (const Case& k : {Case{false, -0.51, 2, true}, Case{false, 0.51, 2, false},
                          Case{true, -0.51, 2, true}, Case{false, -0.6, 0, true}}) {
        P2EdgeShape edge = chainEdge(-2, 2, k.ghosts);
        c.p2CollidePolyAndEdge(m, edge, at(0, 0), box, at(0, k.y));
        EXPECT_EQ(m.m_pointCount, k.count) << k.y;
        // Nothing but the count is checked when no points were made.
        if (!k.count) continue;
        EXPECT_EQ(c.m_front, k.front);
        EXPECT_EQ(m.m_type, P2Manifold::e_faceA);
        EXPECT_NEAR(m.m_localPlaneNormal.y, k.front ? -1 : 1, 1e-15);
        for (int i = 0; i < m.m_pointCount; ++i) EXPECT_EQ(m.m_points[i].m_id.get_key(), 0u);
    }
    // A polygon exactly on the edge's line is in front.
    P2EdgeShape edge = chainEdge(-2, 2, false);
    c.p2CollidePolyAndEdge(m, edge, at(0, 0), box, at(0, 0));
    EXPECT_TRUE(c.m_front);

    // The edge's end poking 0.01 into the side of a box: the box's face is the reference (faceB).
    c.p2CollidePolyAndEdge(m, edge, at(0, 0), box, at(2.49, 0));
    ASSERT_GT(m.m_pointCount, 0);
    EXPECT_EQ(m.m_type, P2Manifold::e_faceB);

    // 33 vertices on the unit circle; the polygon-and-edge call with this shape throws
    // rt::TextError.
    std::vector<P2Vec2> many;
    for (int i = 0; i < 33; ++i)
        many.emplace_back(std::cos(i * 2 * M_PI / 33), std::sin(i * 2 * M_PI / 33));
    P2PolygonShape big = P2PolygonShape::asArray(many);
    EXPECT_THROW(c.p2CollidePolyAndEdge(m, edge, at(0, 0), big, at(0, -1)), rt::TextError);
}

TEST(EdgeCollision, BoxAndCircleSlideAlongAChainWithoutCatching) {
    for (bool circle : {false, true}) {
        P2World w(P2Vec2(0, 10), false);
        P2BodyDef gd;
        P2Body* ground = w.createBody(gd);
        // Ten unit edges from x 0 to 10, each with ghost vertices at its neighbours' far ends, and
        // no friction.
        for (int i = 0; i < 10; ++i) {
            P2EdgeShape e(P2Vec2(i, 0), P2Vec2(i + 1, 0));
            e.m_v0.set(i - 1, 0);
            e.m_v3.set(i + 2, 0);
            e.m_hasVertex0 = e.m_hasVertex3 = true;
            P2FixtureDef fd;
            fd.shape = &e;
            fd.friction = 0;
            ground->createFixture(fd);
        }
        P2BodyDef bd;
        bd.type = P2Body::p2_dynamicBody;
        // Resting would put the centre at -0.25, so the body starts 0.015 above the chain and
        // settles during the first 20 steps.
        bd.position.set(0.5, -0.25 - 0.015);
        bd.fixedRotation = !circle;
        P2Body* b = w.createBody(bd);
        P2PolygonShape box = P2PolygonShape::asBox(0.25, 0.25);
        P2CircleShape ball(0.25);
        P2FixtureDef fd;
        fd.shape = circle ? static_cast<P2Shape*>(&ball) : static_cast<P2Shape*>(&box);
        fd.density = 1;
        fd.friction = 0;
        b->createFixture(fd);
        for (int i = 0; i < 20; ++i) w.step(0.01, 3, 3);  // settle
        b->setLinearVelocity(P2Vec2(5, 0));
        double maxVy = 0, minVx = 5;
        while (b->getPosition().x < 9) {
            w.step(0.01, 3, 3);
            w.clearForces();
            maxVy = std::max(maxVy, std::abs(b->getLinearVelocity().y));
            minVx = std::min(minVx, b->getLinearVelocity().x);
            // A y of 0.1 or more would mean the body fell through the chain.
            ASSERT_LT(b->getPosition().y, 0.1);
            // A body pushed back below its start stops the loop instead of running until the step
            // limit.
            if (b->getPosition().x < 0.5) break;
        }
        // A catch at a join shows up as a vertical kick above 0.05 or as x speed dropping below
        // 4.95.
        EXPECT_LT(maxVy, 0.05) << (circle ? "circle" : "box");
        EXPECT_GT(minVx, 5 * 0.99) << (circle ? "circle" : "box");
    }
}
