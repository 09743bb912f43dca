// Shapes, manifolds, distance, time of impact and the dynamic tree reached by dotted name, the way
// scripts and data use them.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CollisionByName.h"
#include "physics2d/ByNameValues.h"
#include "physics2d/P2Classes.h"
#include "physics2d/collision/P2DynamicTreeBroadPhase.h"
#include "physics2d/collision/P2DynamicTreeNode.h"
#include "physics2d/collision/shapes/P2CircleShape.h"
#include "physics2d/collision/shapes/P2PolygonShape.h"
#include "physics2d/common/math/P2Vec2.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2BodyDef.h"
#include "physics2d/dynamics/P2Fixture.h"
#include "physics2d/dynamics/P2World.h"
#include "rt/List.h"
#include "rt/Trace.h"

namespace {

using bynametest::num;
using bynametest::vec;
using bynametest::vecOf;
using collisiontest::call;
using collisiontest::callStatic;
using collisiontest::get;
using collisiontest::make;
using collisiontest::transform;
using physics2d::common::math::P2Vec2;
using rt::Value;

std::string className(const Value& v) {
    return v.asObject()->classInfo()->name();
}

struct CollisionByName : ::testing::Test {
    void SetUp() override { physics2d::registerClasses(); }
};

// Each kind of shape casts a ray through its own code, reached through the shape base by name.
TEST_F(CollisionByName, ShapeRayCastGivesFractionAndNormal) {
    Value box = make("physics2d.collision.shapes.P2PolygonShape");
    call(box, "setAsBox", {Value(1.0), Value(1.0)});
    Value circle = make("physics2d.collision.shapes.P2CircleShape", {Value(1.0)});
    Value edge = make("physics2d.collision.shapes.P2EdgeShape", {vec(0, -1), vec(0, 1)});
    struct Case {
        const char* what;
        Value shape;
        Value xf;
        P2Vec2 from, to;
        double fraction;
        P2Vec2 normal;
    };
    const std::vector<Case> cases = {
        {"box", box, transform(0, 0), {-3, 0}, {3, 0}, 1.0 / 3, {-1, 0}},
        {"turned box", box, transform(5, 0, 3.141592653589793 / 2), {5, 4}, {5, 0}, 0.75, {0, 1}},
        {"circle", circle, transform(0, 0), {-3, 0}, {3, 0}, 1.0 / 3, {-1, 0}},
        {"edge from its normal's side", edge, transform(0, 0), {2, 0}, {-2, 0}, 0.5, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Value in = make("physics2d.collision.P2RayCastInput",
                        {vec(c.from.x, c.from.y), vec(c.to.x, c.to.y)});
        EXPECT_DOUBLE_EQ(num(get(in, "maxFraction")), 1.0);  // left out: the whole ray
        Value out = make("physics2d.collision.P2RayCastOutput");
        ASSERT_TRUE(call(c.shape, "rayCast", {out, in, c.xf}).asBool());
        EXPECT_NEAR(num(get(out, "fraction")), c.fraction, 1e-12);
        P2Vec2 n = vecOf(get(out, "normal"));
        EXPECT_NEAR(n.x, c.normal.x, 1e-12);
        EXPECT_NEAR(n.y, c.normal.y, 1e-12);
    }
    // A ray that stops short misses.
    Value shortRay =
        make("physics2d.collision.P2RayCastInput", {vec(-3, 0), vec(3, 0), Value(0.25)});
    Value out = make("physics2d.collision.P2RayCastOutput");
    EXPECT_FALSE(call(box, "rayCast", {out, shortRay, transform(0, 0)}).asBool());
}

// A shape handed out through the base type stands for its own kind, so the kind's members answer.
TEST_F(CollisionByName, ShapesStandForTheirKind) {
    Value circle = make("physics2d.collision.shapes.P2CircleShape", {Value(0.5)});
    call(circle, "setLocalPosition", {vec(1, 2)});
    Value copy = call(circle, "copy");
    EXPECT_EQ(className(copy), "physics2d.collision.shapes.P2CircleShape");
    EXPECT_DOUBLE_EQ(num(call(copy, "getRadius")), 0.5);
    EXPECT_EQ(vecOf(call(copy, "getLocalPosition")), P2Vec2(1, 2));

    // A fixture's shape by name is the fixture's own circle.
    physics2d::dynamics::P2World world(P2Vec2(0, 0), true);
    physics2d::dynamics::P2BodyDef def;
    physics2d::dynamics::P2Body* body = world.createBody(def);
    physics2d::collision::shapes::P2CircleShape shape(0.75);
    physics2d::dynamics::P2Fixture* fixture = body->createFixture2(shape, 1.0);
    Value fromFixture = call(rt::Conv<physics2d::dynamics::P2Fixture*>::to(fixture), "getShape");
    EXPECT_EQ(className(fromFixture), "physics2d.collision.shapes.P2CircleShape");
    EXPECT_DOUBLE_EQ(num(call(fromFixture, "getRadius")), 0.75);

    // The local position by name is the circle's own vector: a write through it moves the circle.
    rt::setField(*call(fromFixture, "getLocalPosition").asObject(), "x", Value(3.0));
    EXPECT_EQ(fixture->getShape()->m_type, physics2d::collision::shapes::P2Shape::e_circleShape);
    EXPECT_DOUBLE_EQ(
        static_cast<physics2d::collision::shapes::P2CircleShape*>(fixture->getShape())->m_p.x, 3.0);
}

// Out-parameters given by name receive the results: the submerged part of a box below y = 0.
TEST_F(CollisionByName, SubmergedAreaAndMassFillTheGivenRecords) {
    Value box = make("physics2d.collision.shapes.P2PolygonShape");
    call(box, "setAsBox", {Value(1.0), Value(1.0)});
    Value centre = vec(9, 9);
    double area =
        num(call(box, "computeSubmergedArea", {vec(0, 1), Value(0.0), transform(0, 0), centre}));
    EXPECT_NEAR(area, 2.0, 1e-12);
    EXPECT_NEAR(vecOf(centre).x, 0.0, 1e-12);
    EXPECT_NEAR(vecOf(centre).y, -0.5, 1e-12);

    Value mass = make("physics2d.collision.shapes.P2MassData");
    call(box, "computeMass", {mass, Value(2.0)});
    EXPECT_DOUBLE_EQ(num(get(mass, "mass")), 8.0);
    EXPECT_NEAR(num(get(mass, "I")), 2.0 * 8.0 / 3.0, 1e-12);

    // The kind is the shape's class's: a write by name is traced and changes nothing.
    rt::TraceCapture trace;
    rt::setField(*box.asObject(), "m_type", Value(0));
    EXPECT_EQ(num(call(box, "getType")), 1);
    EXPECT_TRUE(trace.contains("read-only"));
}

// Two overlapping boxes collide by name into a manifold whose points and ids are its own: writes
// through them reach the manifold, and a feature written through its id moves the key's byte.
TEST_F(CollisionByName, ManifoldPointsAndContactIdsAreLive) {
    Value a =
        callStatic("physics2d.collision.shapes.P2PolygonShape", "asBox", {Value(1.0), Value(1.0)});
    Value manifold = make("physics2d.collision.P2Manifold");
    callStatic("physics2d.collision.P2Collision", "collidePolygons",
               {manifold, a, transform(0, 0), a, transform(1.5, 0.5)});
    EXPECT_EQ(num(get(manifold, "m_pointCount")), 2);
    EXPECT_EQ(num(get(manifold, "m_type")),
              num(rt::getStatic(*rt::resolveClass("physics2d.collision.P2Manifold"), "e_faceA")));

    Value pointList = get(manifold, "m_points");
    auto* points = pointList.ptr<rt::List>();
    ASSERT_EQ(points->size(), 2);
    rt::setField(*points->at(1).asObject(), "m_normalImpulse", Value(4.5));
    Value id = get(points->at(1), "m_id");
    Value features = get(id, "features");
    rt::setField(*features.asObject(), "incidentVertex", Value(300));
    rt::setField(*features.asObject(), "flip", Value(1));

    Value againList = get(manifold, "m_points");
    auto* again = againList.ptr<rt::List>();
    EXPECT_DOUBLE_EQ(num(get(again->at(1), "m_normalImpulse")), 4.5);
    Value key = get(get(again->at(1), "m_id"), "key");
    EXPECT_EQ(static_cast<uint32_t>(num(key)) & 0xFFFF0000u, (1u << 24) | (44u << 16));
    EXPECT_EQ(num(get(features, "_incidentVertex")), 300);

    // A key with the high bit set reads back whole and unpacks into the features.
    call(id, "set_key", {Value(4278321924.0)});  // 0xFF020304
    EXPECT_DOUBLE_EQ(num(call(id, "get_key")), 4278321924.0);
    EXPECT_EQ(num(get(features, "flip")), 255);
    EXPECT_EQ(num(get(features, "referenceEdge")), 4);
}

// Two circles 10 apart with radii 1 and 2: distance 7 between points on their surfaces.
TEST_F(CollisionByName, DistanceBetweenTwoProxies) {
    Value input = make("physics2d.collision.P2DistanceInput");
    call(get(input, "proxyA"), "set", {make("physics2d.collision.shapes.P2CircleShape", {1.0})});
    call(get(input, "proxyB"), "set", {make("physics2d.collision.shapes.P2CircleShape", {2.0})});
    call(get(input, "transformA"), "set", {transform(0, 0)});
    call(get(input, "transformB"), "set", {transform(10, 0)});
    rt::setField(*input.asObject(), "useRadii", Value(true));
    Value output = make("physics2d.collision.P2DistanceOutput");
    Value cache = make("physics2d.collision.P2SimplexCache");
    int calls = rt::Conv<int32_t>::from(
        rt::getStatic(*rt::resolveClass("physics2d.collision.P2Distance"), "p2_gjkCalls"));

    callStatic("physics2d.collision.P2Distance", "distance", {output, cache, input});
    EXPECT_NEAR(num(get(output, "distance")), 7.0, 1e-12);
    EXPECT_NEAR(vecOf(get(output, "pointA")).x, 1.0, 1e-12);
    EXPECT_NEAR(vecOf(get(output, "pointB")).x, 8.0, 1e-12);
    EXPECT_EQ(num(get(cache, "count")), 1);
    EXPECT_EQ(
        num(rt::getStatic(*rt::resolveClass("physics2d.collision.P2Distance"), "p2_gjkCalls")),
        calls + 1);

    // A proxy never set fails the engine's assertion as in the step; by name the failure is
    // traced and the call gives null.
    Value unset = make("physics2d.collision.P2DistanceInput");
    rt::TraceCapture trace;
    EXPECT_TRUE(
        callStatic("physics2d.collision.P2Distance", "distance", {output, cache, unset}).isNull());
    EXPECT_TRUE(trace.contains("Assertion Failed"));
    EXPECT_TRUE(trace.contains("\"distance\""));
}

// Circles of radius 0.5 closing from 4 apart to 0.5 apart meet at the fraction where their centres
// are the target 0.995 apart.
TEST_F(CollisionByName, TimeOfImpactOfTwoSweptCircles) {
    Value input = make("physics2d.collision.P2TOIInput");
    Value circle = make("physics2d.collision.shapes.P2CircleShape", {0.5});
    call(get(input, "proxyA"), "set", {circle});
    call(get(input, "proxyB"), "set", {circle});
    rt::setField(*get(input, "sweepA").asObject(), "c0", vec(-2, 0));
    rt::setField(*get(input, "sweepB").asObject(), "c0", vec(2, 0));
    rt::setField(*get(input, "sweepB").asObject(), "c", vec(-1.5, 0));  // A stays, B comes
    rt::setField(*get(input, "sweepA").asObject(), "c", vec(-2, 0));
    rt::setField(*input.asObject(), "tolerance", Value(0.005));

    double alpha = num(callStatic("physics2d.collision.P2TimeOfImpact", "timeOfImpact", {input}));
    double gap = 4 - 3.5 * alpha;
    EXPECT_NEAR(gap, 0.995, 0.000125 + 1e-12);

    // The sweep by name places the body at that fraction.
    Value xf = make("physics2d.common.math.P2Transform");
    call(get(input, "sweepB"), "getTransform", {xf, Value(alpha)});
    EXPECT_NEAR(vecOf(get(xf, "position")).x, 2 - 3.5 * alpha, 1e-12);
}

// A tree made by name holds the script's values; queries and casts call script functions.
TEST_F(CollisionByName, DynamicTreeQueriedAndCastByName) {
    Value tree = make("physics2d.collision.P2DynamicTree");
    auto box = [](double x0, double y0, double x1, double y1) {
        return make("physics2d.collision.P2AABB", {vec(x0, y0), vec(x1, y1)});
    };
    Value left = call(tree, "createProxy", {box(0, 0, 1, 1), Value("left")});
    call(tree, "createProxy", {box(2, 0, 3, 1), Value("middle")});
    Value right = call(tree, "createProxy", {box(10, 0, 11, 1), Value("right")});
    EXPECT_EQ(rt::toText(get(left, "userData")), "left");
    // The fat box is the node's own, grown by the margin.
    Value fat = call(tree, "getFatAABB", {left});
    EXPECT_NEAR(vecOf(get(fat, "lowerBound")).x, -0.1, 1e-12);
    rt::setField(*get(fat, "upperBound").asObject(), "y", Value(1.5));
    EXPECT_DOUBLE_EQ(vecOf(get(get(left, "aabb"), "upperBound")).y, 1.5);

    std::vector<std::string> found;
    auto collect = rt::fn([&](Value node) {
        found.push_back(rt::toText(get(node, "userData")));
        return true;
    });
    call(tree, "query", {Value(collect), box(0.5, 0.5, 2.5, 0.6)});
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"left", "middle"}));

    // A false answer ends the query at the first leaf.
    int visits = 0;
    call(tree, "query",
         {Value(rt::fn([&](Value) {
              ++visits;
              return false;
          })),
          box(-5, -5, 20, 5)});
    EXPECT_EQ(visits, 1);

    // A cast along y = 0.5 meets every leaf on it while the answer keeps the whole ray, and
    // only the first when the answer is 0.
    Value ray = make("physics2d.collision.P2RayCastInput", {vec(-1, 0.5), vec(20, 0.5)});
    for (double answer : {1.0, 0.0}) {
        std::vector<std::string> hit;
        call(tree, "rayCast",
             {Value(rt::fn([&](Value input, Value node) {
                  hit.push_back(rt::toText(get(node, "userData")));
                  EXPECT_DOUBLE_EQ(vecOf(get(input, "p2")).x, 20.0);
                  return answer;
              })),
              ray});
        std::sort(hit.begin(), hit.end());
        if (answer > 0)
            EXPECT_EQ(hit, (std::vector<std::string>{"left", "middle", "right"}));
        else
            EXPECT_EQ(hit.size(), 1u);
    }

    // Destroyed by name, a proxy is gone from queries.
    call(tree, "destroyProxy", {right});
    found.clear();
    call(tree, "query", {Value(collect), box(-5, -5, 20, 5)});
    EXPECT_EQ(found.size(), 2u);
}

// A broad phase made by name reports its pairs' user data to a script function.
TEST_F(CollisionByName, BroadPhasePairsByName) {
    Value bp = make("physics2d.collision.P2DynamicTreeBroadPhase");
    auto box = [](double x0, double x1) {
        return make("physics2d.collision.P2AABB", {vec(x0, 0), vec(x1, 1)});
    };
    call(bp, "createProxy", {box(0, 1), Value(1)});
    call(bp, "createProxy", {box(0.5, 2), Value(2)});
    call(bp, "createProxy", {box(5, 6), Value(3)});
    EXPECT_EQ(num(call(bp, "getProxyCount")), 3);
    EXPECT_EQ(get(bp, "m_moveBuffer").ptr<rt::List>()->size(), 3);

    std::vector<std::pair<int, int>> pairs;
    call(bp, "updatePairs", {Value(rt::fn([&](Value a, Value b) {
             int x = rt::Conv<int32_t>::from(a), y = rt::Conv<int32_t>::from(b);
             pairs.emplace_back(std::min(x, y), std::max(x, y));
         }))});
    ASSERT_FALSE(pairs.empty());
    for (const auto& p : pairs) EXPECT_EQ(p, std::make_pair(1, 2));
    EXPECT_EQ(get(bp, "m_moveBuffer").ptr<rt::List>()->size(), 0);
}

// A world's broad phase by name answers its fixtures and is changed by its world only.
TEST_F(CollisionByName, WorldBroadPhaseIsReadByName) {
    physics2d::dynamics::P2World world(P2Vec2(0, 0), true);
    physics2d::dynamics::P2BodyDef def;
    physics2d::dynamics::P2Body* body = world.createBody(def);
    physics2d::collision::shapes::P2CircleShape shape(1.0);
    physics2d::dynamics::P2Fixture* fixture = body->createFixture2(shape, 1.0);
    Value bp =
        rt::Conv<physics2d::collision::IBroadPhase*>::to(world.m_contactManager.m_broadPhase);
    EXPECT_EQ(className(bp), "physics2d.collision.P2DynamicTreeBroadPhase");

    std::vector<physics2d::dynamics::P2Fixture*> found;
    call(bp, "query",
         {Value(rt::fn([&](Value node) {
              found.push_back(
                  rt::Conv<physics2d::dynamics::P2Fixture*>::from(call(bp, "getUserData", {node})));
              return true;
          })),
          make("physics2d.collision.P2AABB", {vec(-0.5, -0.5), vec(0.5, 0.5)})});
    EXPECT_EQ(found, std::vector<physics2d::dynamics::P2Fixture*>{fixture});

    rt::TraceCapture trace;
    EXPECT_TRUE(call(bp, "createProxy",
                     {make("physics2d.collision.P2AABB", {vec(5, 5), vec(6, 6)}), Value(1)})
                    .isNull());
    EXPECT_TRUE(trace.contains("changed by its world only"));
    EXPECT_EQ(world.getProxyCount(), 1);
}

}  // namespace

namespace {
TEST(PolygonByName, VerticesWrittenByNameMakeThePolygon) {
    physics2d::registerClasses();
    rt::Ref poly = rt::createInstance("physics2d.collision.shapes.P2PolygonShape", {});
    auto list = rt::List::make();
    for (auto [x, y] : {std::pair{0.0, 0.0}, {2.0, 0.0}, {0.0, 2.0}}) list->push(vec(x, y));
    rt::setField(*poly, "m_vertices", Value(list));
    auto* shape = rt::Conv<physics2d::collision::shapes::P2PolygonShape*>::from(Value(poly));
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->m_vertexCount, 3);
    EXPECT_EQ(shape->m_vertices[1], P2Vec2(2, 0));
    EXPECT_EQ(rt::getField(*poly, "m_vertices").ptr<rt::List>()->size(), 3u);
    // A list that makes no polygon (fewer than two vertices, two neighbours at one place, no list)
    // is refused with a trace: the polygon stays as it was.
    auto listOf = [](std::vector<P2Vec2> points) {
        auto l = rt::List::make();
        for (const P2Vec2& p : points) l->push(vec(p.x, p.y));
        return Value(l);
    };
    for (const Value& vertices :
         {listOf({}), listOf({{1, 1}}), listOf({{0, 0}, {0, 0}, {1, 0}}), Value()}) {
        SCOPED_TRACE(rt::toText(vertices));
        rt::TraceCapture trace;
        EXPECT_NO_THROW(rt::setField(*poly, "m_vertices", vertices));
        EXPECT_TRUE(trace.contains("no polygon"));
        EXPECT_EQ(shape->m_vertexCount, 3);
        EXPECT_EQ(shape->m_vertices[1], P2Vec2(2, 0));
    }
}
}  // namespace
