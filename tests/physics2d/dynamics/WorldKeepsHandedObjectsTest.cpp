// The world keeps the gravity vector and the screen box a script hands it by name, not copies: the
// script's own object moves the world afterwards, and the world's getters and fields answer it.

#include <gtest/gtest.h>

#include "SceneKit.h"
#include "physics2d/ByNameValues.h"
#include "physics2d/P2Classes.h"
#include "physics2d/collision/P2AABB.h"

namespace {

using bynametest::vec;
using physics2d::collision::P2AABB;
using rt::Value;
using namespace scenekit;

Value call(const Value& obj, const char* name, std::vector<Value> args = {}) {
    return rt::callMethod(*obj.asObject(), name, args);
}
Value get(const Value& obj, const char* name) {
    return rt::getField(*obj.asObject(), name);
}
void set(const Value& obj, const char* name, const Value& v) {
    rt::setField(*obj.asObject(), name, v);
}

// A world made by name without gravity, its typed self for building bodies.
struct HandedObjects : ::testing::Test {
    Value world;
    P2World* w = nullptr;

    void SetUp() override {
        physics2d::registerClasses();
        world = Value(rt::createInstance("physics2d.dynamics.P2World", {vec(0, 0), Value(true)}));
        w = rt::Conv<P2World*>::from(world);
        ASSERT_TRUE(w);
    }
    void step() { call(world, "step", {Value(0.01), Value(3), Value(3)}); }
};

TEST_F(HandedObjects, GravityVectorWrittenAfterSetGravityDrivesTheNextStep) {
    P2Body* ball = addCircle(*w, P2Body::p2_dynamicBody, 0, 0, 0.5);
    Value g = vec(0, 0);
    call(world, "setGravity", {g});
    EXPECT_EQ(call(world, "getGravity").asObject(), g.asObject());
    EXPECT_EQ(get(world, "m_gravity").asObject(), g.asObject());

    set(g, "y", Value(10.0));
    step();
    EXPECT_DOUBLE_EQ(ball->getLinearVelocity().y, 0.1);  // dt x g
    set(g, "x", Value(-20.0));
    step();
    EXPECT_DOUBLE_EQ(ball->getLinearVelocity().x, -0.2);
    EXPECT_DOUBLE_EQ(ball->getLinearVelocity().y, 0.2);

    // Written through the field, a vector is handed over the same way.
    Value other = vec(0, 0);
    set(world, "m_gravity", other);
    EXPECT_EQ(call(world, "getGravity").asObject(), other.asObject());
    set(other, "y", Value(-5.0));
    EXPECT_EQ(w->getGravity(), P2Vec2(0, -5));
    // The vector handed before no longer moves the world.
    set(g, "y", Value(99.0));
    EXPECT_EQ(w->getGravity(), P2Vec2(0, -5));
}

TEST_F(HandedObjects, ScreenBoxMovedAfterSetScreenBoundsDecidesWhichBodiesAreActive) {
    EXPECT_TRUE(call(world, "getScreenBounds").isNull());
    EXPECT_TRUE(get(world, "m_aabb").isNull());
    P2Body* off = addBox(*w, P2Body::p2_dynamicBody, -10, 5, 1, 1);
    off->origin.set(-1, -1);
    off->size.set(2, 2);

    Value box = Value(rt::createInstance("physics2d.collision.P2AABB", {vec(0, 0), vec(128, 72)}));
    call(world, "setScreenBounds", {box});
    EXPECT_EQ(call(world, "getScreenBounds").asObject(), box.asObject());
    EXPECT_EQ(get(world, "m_aabb").asObject(), box.asObject());
    step();
    EXPECT_FALSE(off->isActive());

    // The camera moves left: the script moves its own box's corner, and the body comes back.
    set(get(box, "lowerBound"), "x", Value(-20.0));
    step();
    EXPECT_TRUE(off->isActive());
    EXPECT_EQ(w->getScreenBounds()->lowerBound, P2Vec2(-20, 0));
    // A corner written whole moves it off again.
    set(box, "lowerBound", vec(5, 0));
    step();
    EXPECT_FALSE(off->isActive());
    // Anything but a box leaves the world's box as it is.
    call(world, "setScreenBounds", {vec(1, 1)});
    EXPECT_EQ(call(world, "getScreenBounds").asObject(), box.asObject());
    EXPECT_EQ(w->getScreenBounds()->lowerBound, P2Vec2(5, 0));
}

// An object is one world's: handed to a second world it moves only that one, and the first world
// answers a view of its own object again. The handed object keeps the world alive.
TEST_F(HandedObjects, AHandedObjectBelongsToTheLastWorldGivenIt) {
    Value g = call(world, "getGravity");
    Value second =
        Value(rt::createInstance("physics2d.dynamics.P2World", {vec(0, 0), Value(true)}));
    call(second, "setGravity", {g});
    set(g, "y", Value(3.0));
    EXPECT_EQ(rt::Conv<P2World*>::from(second)->getGravity(), P2Vec2(0, 3));
    EXPECT_EQ(w->getGravity(), P2Vec2(0, 0));
    Value own = call(world, "getGravity");
    EXPECT_NE(own.asObject(), g.asObject());
    set(own, "x", Value(1.0));
    EXPECT_EQ(w->getGravity(), P2Vec2(1, 0));

    std::weak_ptr<void> weakSecond = static_cast<rt::Box&>(*second.asObject()).root();
    second = Value();
    EXPECT_FALSE(weakSecond.expired());
    EXPECT_EQ(bynametest::vecOf(g), P2Vec2(0, 3));
    g = Value();
    EXPECT_TRUE(weakSecond.expired());
}

}  // namespace
