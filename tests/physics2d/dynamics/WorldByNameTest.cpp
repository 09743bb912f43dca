// The world, bodies, fixtures and controllers driven by name the way a script does: queries and
// ray casts with script functions as callbacks, the world's own vectors, body operations and the
// controller lists.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "physics2d/ByNameValues.h"
#include "physics2d/P2Classes.h"
#include "physics2d/collision/P2AABB.h"
#include "physics2d/common/math/P2Vec2.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2Fixture.h"
#include "physics2d/dynamics/P2World.h"
#include "rt/Trace.h"

namespace {

using bynametest::vec;
using bynametest::vecOf;
using physics2d::collision::P2AABB;
using physics2d::common::math::P2Vec2;
using physics2d::dynamics::P2Body;
using physics2d::dynamics::P2Fixture;
using physics2d::dynamics::P2World;
using rt::Value;

Value call(const rt::Ref& obj, const char* name, std::vector<Value> args = {}) {
    return rt::callMethod(*obj, name, args);
}

// A world made by name, without gravity, with three dynamic unit boxes (half-size 1) at x = 0,
// 5 and 10 on the x axis.
struct WorldByName : ::testing::Test {
    rt::Ref world;
    std::vector<rt::Ref> bodies, fixtures;

    void SetUp() override {
        physics2d::registerClasses();
        world = rt::createInstance("physics2d.dynamics.P2World", {vec(0, 0), Value(true)});
        ASSERT_TRUE(world);
        rt::Ref shape = rt::createInstance("physics2d.collision.shapes.P2PolygonShape", {});
        call(shape, "setAsBox", {Value(1.0), Value(1.0)});
        for (double x : {0.0, 5.0, 10.0}) {
            rt::Ref def = rt::createInstance("physics2d.dynamics.P2BodyDef", {});
            rt::setField(*def, "type", Value(2));
            rt::setField(*def, "position", vec(x, 0));
            bodies.push_back(call(world, "createBody", {Value(def)}).asObject());
            fixtures.push_back(
                call(bodies.back(), "createFixture2", {Value(shape), Value(1.0)}).asObject());
            ASSERT_TRUE(fixtures.back());
        }
    }

    // Which of the three fixtures v is (-1 for none).
    int indexOf(const Value& v) const {
        P2Fixture* f = rt::Conv<P2Fixture*>::from(v);
        for (size_t i = 0; i < fixtures.size(); ++i)
            if (rt::Conv<P2Fixture*>::from(Value(fixtures[i])) == f) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(WorldByName, QueriesCallTheScriptFunctionWithTheFixturesFound) {
    struct Case {
        const char* name;
        std::vector<Value> where;  // the arguments after the callback
        std::vector<int> expected;
    };
    Value box = rt::Conv<P2AABB>::to(P2AABB(P2Vec2(4, -0.5), P2Vec2(4.5, 0.5)));
    Value wide = rt::Conv<P2AABB>::to(P2AABB(P2Vec2(-2, -2), P2Vec2(12, 2)));
    rt::Ref probe = rt::createInstance("physics2d.collision.shapes.P2CircleShape", {Value(0.5)});
    const std::vector<Case> cases = {
        {"queryAABB", {box}, {1}},
        {"queryAABB", {wide}, {0, 1, 2}},
        // The point must lie inside the fixture, not only in its box.
        {"queryPoint", {vec(10.5, 0.5)}, {2}},
        {"queryPoint", {vec(2.5, 0)}, {}},
        // A shape with no transform is placed by the identity: a circle at the origin.
        {"queryShape", {Value(probe), Value()}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> found;
        auto callback = rt::fn([&](Value fixture) {
            found.push_back(indexOf(fixture));
            return true;
        });
        std::vector<Value> args = {Value(callback)};
        args.insert(args.end(), c.where.begin(), c.where.end());
        rt::callMethod(*world, c.name, args);
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, c.expected);
    }
    // An answer of false ends the query at the first fixture.
    int calls = 0;
    auto stop = rt::fn([&](Value) {
        ++calls;
        return false;
    });
    call(world, "queryAABB", {Value(stop), wide});
    EXPECT_EQ(calls, 1);
}

TEST_F(WorldByName, RayCastsReportHitsAndClipToTheAnswer) {
    // The callback gets the fixture, the hit point, the normal and the fraction; answering the
    // fraction clips the ray, so the nearest hit is reported last.
    std::vector<int> hits;
    std::vector<double> points, fractions;
    auto callback = rt::fn([&](Value fixture, Value point, Value normal, double fraction) {
        hits.push_back(indexOf(fixture));
        points.push_back(vecOf(point).x);
        EXPECT_DOUBLE_EQ(vecOf(normal).x, -1);
        fractions.push_back(fraction);
        return fraction;
    });
    call(world, "rayCast", {Value(callback), vec(-5, 0), vec(15, 0)});
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.back(), 0);
    EXPECT_NEAR(points.back(), -1, 1e-9);
    EXPECT_NEAR(fractions.back(), 0.2, 1e-9);

    // Answering 0 ends the cast at the first hit reported.
    hits.clear();
    auto stop = rt::fn([&](Value fixture, Value, Value, double) {
        hits.push_back(indexOf(fixture));
        return 0.0;
    });
    call(world, "rayCast", {Value(stop), vec(-5, 0), vec(15, 0)});
    EXPECT_EQ(hits.size(), 1u);

    EXPECT_EQ(indexOf(call(world, "rayCastOne", {vec(15, 0), vec(-5, 0)})), 2);
    auto all = call(world, "rayCastAll", {vec(-5, 0), vec(7, 0)}).as<rt::List>();
    ASSERT_TRUE(all);
    std::vector<int> hitAll;
    for (const Value& v : all->items()) hitAll.push_back(indexOf(v));
    std::sort(hitAll.begin(), hitAll.end());
    EXPECT_EQ(hitAll, (std::vector<int>{0, 1}));
    EXPECT_TRUE(call(world, "rayCastOne", {vec(-5, 5), vec(15, 5)}).isNull());
}

TEST_F(WorldByName, GravityIsTheWorldsOwnVectorEveryTime) {
    Value g1 = call(world, "getGravity");
    Value g2 = call(world, "getGravity");
    ASSERT_TRUE(g1.isObject());
    EXPECT_EQ(g1.asObject(), g2.asObject());
    EXPECT_EQ(g1.asObject()->classInfo()->name(), "physics2d.common.math.P2Vec2");
    // Writing through it changes the world's gravity, and the world's setter shows in it.
    rt::setField(*g1.asObject(), "y", Value(9.5));
    P2World* w = rt::Conv<P2World*>::from(Value(world));
    EXPECT_EQ(w->getGravity().y, 9.5);
    // A vector handed to setGravity is the world's gravity from then on; the one before keeps its
    // value and is the world's no longer.
    Value handed = vec(1, 2);
    call(world, "setGravity", {handed});
    EXPECT_EQ(call(world, "getGravity").asObject(), handed.asObject());
    EXPECT_EQ(vecOf(g1), P2Vec2(0, 9.5));
    rt::setField(*g1.asObject(), "x", Value(7.0));
    EXPECT_EQ(w->getGravity(), P2Vec2(1, 2));
    // The vector keeps the world alive: it stays valid after the script drops the world.
    std::weak_ptr<void> weakWorld = static_cast<rt::Box&>(*world).root();
    world.reset();
    EXPECT_FALSE(weakWorld.expired());
    EXPECT_EQ(vecOf(handed).y, 2);
}

TEST_F(WorldByName, BodyOperationsByName) {
    const rt::Ref& body = bodies[0];
    // Density 1 on a 2 x 2 box.
    EXPECT_NEAR(call(body, "getMass").asFloat(), 4, 1e-9);
    // getPosition answers the body's own vector: a caller holding it sees the body move.
    Value position = call(body, "getPosition");
    rt::Ref xf = rt::createInstance("physics2d.common.math.P2Transform", {});
    rt::setField(*xf, "position", vec(3, 4));
    call(body, "setTransform", {Value(xf)});
    EXPECT_EQ(vecOf(position).x, 3);
    EXPECT_EQ(vecOf(position).y, 4);
    EXPECT_EQ(vecOf(call(body, "getWorldCenter")).y, 4);

    EXPECT_TRUE(call(body, "isAwake").asBool());
    call(body, "setAwake", {Value(false)});
    EXPECT_FALSE(call(body, "isAwake").asBool());
    call(body, "setBullet", {Value(true)});
    EXPECT_TRUE(call(body, "isBullet").asBool());
    EXPECT_EQ(rt::getField(*body, "m_flags").asInt() & P2Body::e_bulletFlag, P2Body::e_bulletFlag);

    // The mass record given is the one filled.
    rt::Ref md = rt::createInstance("physics2d.collision.shapes.P2MassData", {});
    call(body, "getMassData", {Value(md)});
    EXPECT_NEAR(rt::getField(*md, "mass").asFloat(), 4, 1e-9);
    Value same = call(fixtures[0], "getMassData", {Value(md)});
    EXPECT_EQ(same.asObject(), md);

    // A fixture's filter data read by name is a copy.
    Value filter = call(fixtures[0], "getFilterData");
    rt::setField(*filter.asObject(), "groupIndex", Value(-3));
    EXPECT_EQ(rt::Conv<P2Fixture*>::from(Value(fixtures[0]))->m_filter.groupIndex, 0);
}

TEST_F(WorldByName, SplitMovesTheFixturesTheScriptChooses) {
    const rt::Ref& body = bodies[1];
    rt::Ref circle = rt::createInstance("physics2d.collision.shapes.P2CircleShape", {Value(0.5)});
    rt::Ref small = call(body, "createFixture2", {Value(circle), Value(1.0)}).asObject();
    auto chooseCircle = rt::fn([&](Value fixture) {
        return rt::Conv<P2Fixture*>::from(fixture) == rt::Conv<P2Fixture*>::from(Value(small));
    });
    int bodiesBefore = call(world, "getBodyCount").asInt();
    rt::Ref split = call(body, "split", {Value(chooseCircle)}).asObject();
    ASSERT_TRUE(split);
    EXPECT_EQ(call(world, "getBodyCount").asInt(), bodiesBefore + 1);
    EXPECT_EQ(rt::getField(*split, "m_fixtureCount").asInt(), 1);
    EXPECT_EQ(rt::getField(*body, "m_fixtureCount").asInt(), 1);
    EXPECT_EQ(rt::Conv<P2Body*>::from(call(small, "getBody")),
              rt::Conv<P2Body*>::from(Value(split)));
}

TEST_F(WorldByName, ControllersHoldBodiesThroughEdges) {
    rt::Ref controller = rt::createInstance("physics2d.dynamics.controllers.P2Controller", {});
    ASSERT_TRUE(controller);
    // Only a controller that already names the world is taken by createController: by name the
    // refusal is traced and the call gives null.
    {
        rt::TraceCapture trace;
        EXPECT_TRUE(call(world, "createController", {Value(controller)}).isNull());
        EXPECT_TRUE(trace.contains("createController"));
        EXPECT_EQ(rt::getField(*world, "m_controllerCount").asInt(), 0);
    }
    call(world, "addController", {Value(controller)});
    EXPECT_EQ(rt::getField(*world, "m_controllerCount").asInt(), 1);
    EXPECT_EQ(call(controller, "getWorld").asObject()->classInfo()->name(),
              "physics2d.dynamics.P2World");

    // Added twice, removed once: one edge is left.
    call(controller, "addBody", {Value(bodies[0])});
    call(controller, "addBody", {Value(bodies[0])});
    call(controller, "addBody", {Value(bodies[2])});
    call(controller, "removeBody", {Value(bodies[0])});
    EXPECT_EQ(rt::getField(*controller, "m_bodyCount").asInt(), 2);
    EXPECT_EQ(rt::getField(*bodies[0], "m_controllerCount").asInt(), 1);
    rt::Ref edge = call(bodies[0], "getControllerList").asObject();
    ASSERT_TRUE(edge);
    EXPECT_EQ(rt::Conv<P2Body*>::from(rt::getField(*edge, "body")),
              rt::Conv<P2Body*>::from(Value(bodies[0])));
    EXPECT_EQ(rt::getField(*edge, "controller").asObject()->classInfo()->name(),
              "physics2d.dynamics.controllers.P2Controller");

    // Destroying it through the world empties it and unlists it.
    call(world, "destroyController", {Value(controller)});
    EXPECT_EQ(rt::getField(*controller, "m_bodyCount").asInt(), 0);
    EXPECT_EQ(rt::getField(*bodies[2], "m_controllerCount").asInt(), 0);
    EXPECT_EQ(rt::getField(*world, "m_controllerCount").asInt(), 0);

    // A controller the script no longer holds stays alive while the world lists it.
    {
        rt::Ref dropped = rt::createInstance("physics2d.dynamics.controllers.P2Controller", {});
        call(world, "addController", {Value(dropped)});
        call(dropped, "addBody", {Value(bodies[1])});
    }
    call(world, "step", {Value(0.01), Value(3), Value(3)});
    rt::Ref listed = rt::getField(*world, "m_controllerList").asObject();
    ASSERT_TRUE(listed);
    EXPECT_EQ(rt::getField(*listed, "m_bodyCount").asInt(), 1);
}

TEST_F(WorldByName, ConstantsAreReadOnly) {
    struct Constant {
        const char* cls;
        const char* name;
        int value;
    };
    const std::vector<Constant> constants = {
        {"physics2d.dynamics.P2World", "e_newFixture", 1},
        {"physics2d.dynamics.P2World", "e_locked", 2},
        {"physics2d.dynamics.P2Body", "e_awakeFlag", 2},
        {"physics2d.dynamics.P2Body", "e_pausedFlag", 512},
        {"physics2d.dynamics.P2DebugDraw", "e_controllerBit", 32},
    };
    for (const Constant& k : constants) {
        SCOPED_TRACE(k.name);
        const rt::ClassInfo* cls = rt::resolveClass(k.cls);
        ASSERT_TRUE(cls);
        rt::TraceCapture trace;
        rt::setStatic(*cls, k.name, Value(k.value + 1));
        EXPECT_TRUE(trace.contains("read-only"));
        EXPECT_EQ(rt::getStatic(*cls, k.name).asInt(), k.value);
    }
    // A flag of the world's own is writable.
    const rt::ClassInfo& w = rt::classOf<P2World>();
    rt::setStatic(w, "m_continuousPhysics", Value(true));
    EXPECT_TRUE(P2World::m_continuousPhysics);
    P2World::m_continuousPhysics = false;
}

}  // namespace

TEST_F(WorldByName, JointsFromIncompleteDefinitionsAreRefusedWithATrace) {
    rt::Ref lonely = rt::createInstance("physics2d.dynamics.joints.P2DistanceJointDef", {});
    rt::setField(*lonely, "bodyA", Value(bodies[0]));
    rt::Ref gear = rt::createInstance("physics2d.dynamics.joints.P2GearJointDef", {});
    rt::setField(*gear, "bodyA", Value(bodies[0]));
    rt::setField(*gear, "bodyB", Value(bodies[1]));
    for (const rt::Ref& def : {lonely, gear}) {
        rt::TraceCapture trace;
        EXPECT_TRUE(call(world, "createJoint", {Value(def)}).isNull());
        EXPECT_TRUE(trace.contains("create:"));
    }
    EXPECT_EQ(call(world, "getJointCount").asInt(), 0);

    rt::Ref stick = rt::createInstance("physics2d.dynamics.joints.P2DistanceJointDef", {});
    call(stick, "initialize", {Value(bodies[0]), Value(bodies[1]), vec(0, 0), vec(5, 0)});
    EXPECT_FALSE(call(world, "createJoint", {Value(stick)}).isNull());
    EXPECT_EQ(call(world, "getJointCount").asInt(), 1);
}
