// The physics classes reached by dotted name: created, read, written and called the way scripts
// and data do.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics2d/ByNameValues.h"
#include "physics2d/P2Classes.h"
#include "physics2d/collision/P2AABB.h"
#include "physics2d/common/math/P2Vec2.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2DebugDraw.h"

namespace {

using physics2d::collision::P2AABB;
using physics2d::common::math::P2Vec2;
using rt::Value;

using namespace bynametest;

// A world built by name: a dynamic box at (1, 2) overlapping a second one after a step, then
// joined to it by a distance joint.
struct ByNameTest : ::testing::Test {
    // Set up fresh by SetUp for each test: the world, two bodies, body's fixture, the distance
    // joint, and the contact and contact edge found on body's contact list.
    rt::Ref world, body, other, fixture, joint, contact, edge;

    void SetUp() override {
        physics2d::registerClasses();
        world = rt::createInstance("physics2d.dynamics.P2World", {vec(0, 10), Value(true)});
        ASSERT_TRUE(world);
        rt::Ref def = rt::createInstance("physics2d.dynamics.P2BodyDef", {});
        // Type 2 is the dynamic body type; the last test reads p2_dynamicBody as 2.
        rt::setField(*def, "type", Value(2));
        rt::setField(*def, "position", vec(1, 2));
        // Both bodies come from the same def, so both sit at (1, 2) and their boxes overlap fully.
        body = call(world, "createBody", {Value(def)}).asObject();
        other = call(world, "createBody", {Value(def)}).asObject();
        rt::Ref box = rt::createInstance("physics2d.collision.shapes.P2PolygonShape", {});
        call(box, "setAsBox", {Value(1.0), Value(1.0)});
        fixture = call(body, "createFixture2", {Value(box), Value(1.0)}).asObject();
        call(other, "createFixture2", {Value(box), Value(1.0)});
        // The one step creates the contact. edge is body's first contact edge, and contact is read
        // from that edge.
        call(world, "step", {Value(1.0 / 60), Value(3), Value(3)});
        edge = call(body, "getContactList").asObject();
        ASSERT_TRUE(edge);
        contact = rt::getField(*edge, "contact").asObject();
        rt::Ref jd = rt::createInstance("physics2d.dynamics.joints.P2DistanceJointDef", {});
        // Both anchors are (1, 2), so the joint connects the two bodies' shared position.
        call(jd, "initialize", {Value(body), Value(other), vec(1, 2), vec(1, 2)});
        joint = call(world, "createJoint", {Value(jd)}).asObject();
    }
};

// Each row creates the named class with args, writes `field` and checks that it reads back, and
// optionally calls `method`. It then compares the numbers of the result, or of `resultField`, with
// `expected`.
struct Row {
    const char* name;
    std::vector<Value> args;  // to create it by name
    const char* field;        // written with `written`, then read back
    Value written;
    const char* method;  // called with margs (nullptr: none)
    std::vector<Value> margs;
    const char* resultField;  // read after the call instead of the result (nullptr: the result)
    std::vector<double> expected;
};

TEST_F(ByNameTest, CreatableClassesReadWriteAndCall) {
    // A box from (1.5, 1.5) to (3, 3), which overlaps the row's box once its upper bound is
    // written as (2, 2); testOverlap's true reads as the number 1.
    Value overlapping = rt::Conv<P2AABB>::to(P2AABB(P2Vec2(1.5, 1.5), P2Vec2(3, 3)));
    const std::vector<Row> rows = {
        {"physics2d.common.math.P2Vec2",
         {Value(3.0), Value(4.0)},
         "x",
         Value(1.5),
         "winding",
         {vec(0, 0), vec(1, 0)},
         nullptr,
         {4}},
        {"physics2d.common.math.P2Mat22",
         {},
         "col1",
         vec(2, 3),
         "multiplyV",
         {vec(1, 0)},
         nullptr,
         {2, 3}},
        {"physics2d.common.math.P2Transform",
         {},
         "position",
         vec(5, 6),
         "multiply",
         {vec(0, 0)},
         nullptr,
         {5, 6}},
        {"physics2d.collision.P2AABB",
         {},
         "upperBound",
         vec(2, 2),
         "testOverlap",
         {overlapping},
         nullptr,
         {1}},
        {"physics2d.collision.P2WorldManifold",
         {},
         "m_normal",
         vec(0, 1),
         nullptr,
         {},
         "m_normal",
         {0, 1}},
        {"physics2d.collision.shapes.P2MassData", {}, "I", Value(2.5), nullptr, {}, "mass", {0}},
        {"physics2d.collision.shapes.P2PolygonShape",
         {},
         "m_radius",
         Value(0.25),
         "setAsArray",
         {Value(rt::List::make({vec(0, 0), vec(2, 0), vec(0, 2), vec(9, 9)})), Value(3.0)},
         "m_vertexCount",
         {3}},
        {"physics2d.collision.shapes.P2CircleShape",
         {Value(1.5)},
         "m_p",
         vec(1, 2),
         "getRadius",
         {},
         nullptr,
         {1.5}},
        {"physics2d.collision.shapes.P2EdgeShape",
         {vec(0, 0), vec(4, 0)},
         "m_hasVertex0",
         Value(true),
         nullptr,
         {},
         "m_v2",
         {4, 0}},
        {"physics2d.dynamics.P2BodyDef", {}, "angle", Value(0.5), nullptr, {}, "groupID", {3}},
        {"physics2d.dynamics.P2FixtureDef",
         {},
         "density",
         Value(2.0),
         nullptr,
         {},
         "friction",
         {0.2}},
        {"physics2d.dynamics.P2DebugDraw",
         {},
         "m_sprite",
         Value(),
         "setFlags",
         {Value(3)},
         nullptr,
         {}},
        {"physics2d.dynamics.P2ContactListener",
         {},
         nullptr,
         Value(),
         "beginContact",
         {Value(contact)},
         nullptr,
         {}},
        {"physics2d.dynamics.joints.P2DistanceJointDef",
         {},
         "frequencyHz",
         Value(4.0),
         "initialize",
         {Value(body), Value(other), vec(0, 0), vec(3, 4)},
         "length",
         {5}},
        {"physics2d.dynamics.joints.P2RevoluteJointDef",
         {},
         "motorSpeed",
         Value(2.0),
         nullptr,
         {},
         "type",
         {1}},
        {"physics2d.dynamics.joints.P2LineJointDef",
         {},
         "lowerTranslation",
         Value(-1.0),
         nullptr,
         {},
         "localAxisA",
         {1, 0}},
    };
    // Among the rows, P2Mat22 times (1, 0) gives its first column (2, 3), a transform maps the
    // origin to its position (5, 6), setAsArray with count 3 keeps only the first three of four
    // points, and anchors (0, 0) and (3, 4) give length 5. Rows with no write or call check
    // defaults: groupID 3, friction 0.2, joint type 1.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        rt::Ref obj = rt::createInstance(r.name, r.args);
        ASSERT_TRUE(obj);
        // The instance reports the same dotted name it was created by.
        EXPECT_EQ(obj->classInfo()->name(), r.name);
        if (r.field) {
            rt::setField(*obj, r.field, r.written);
            EXPECT_EQ(numbersOf(rt::getField(*obj, r.field)), numbersOf(r.written));
        }
        // When a row has no method, the result is a default Value.
        Value result = r.method ? call(obj, r.method, r.margs) : Value();
        EXPECT_EQ(numbersOf(r.resultField ? rt::getField(*obj, r.resultField) : result),
                  r.expected);
    }
}

// The same checks run on objects the world created. Each row also checks that the object reports
// its concrete class name, such as the polygon contact and distance joint kinds.
TEST_F(ByNameTest, WorldOwnedObjectsReadWriteAndCall) {
    struct Owned {
        const char* cls;
        rt::Ref obj;
        const char* field;
        Value written;
        const char* method;
        std::vector<double> expected;
    };
    const std::vector<Owned> rows = {
        {"physics2d.dynamics.P2World", world, "m_allowSleep", Value(false), "getBodyList", {}},
        {"physics2d.dynamics.P2Body", body, "groupID", Value(5), "getType", {2}},
        {"physics2d.dynamics.P2Fixture", fixture, "m_friction", Value(0.7), "isSensor", {0}},
        // A contact and a joint stand for their own kinds.
        {"physics2d.dynamics.contacts.P2PolygonContact",
         contact,
         "m_toi",
         Value(0.5),
         "isTouching",
         {1}},
        {"physics2d.dynamics.joints.P2DistanceJoint",
         joint,
         "m_collideConnected",
         Value(true),
         "getNext",
         {}},
    };
    for (const Owned& r : rows) {
        SCOPED_TRACE(r.cls);
        ASSERT_TRUE(r.obj);
        EXPECT_EQ(r.obj->classInfo()->name(), r.cls);
        rt::setField(*r.obj, r.field, r.written);
        EXPECT_EQ(numbersOf(rt::getField(*r.obj, r.field)), numbersOf(r.written));
        Value result = call(r.obj, r.method);
        // An empty expectation accepts an object result only if it is a body, such as the head of
        // the world's body list. Otherwise the result must carry no numbers.
        if (r.expected.empty() && result.isObject()) {
            EXPECT_EQ(result.asObject()->classInfo()->name(), "physics2d.dynamics.P2Body");
        } else {
            EXPECT_EQ(numbersOf(result), r.expected);
        }
    }
    // Writes by name reached the world's own objects.
    EXPECT_EQ(rt::Conv<physics2d::dynamics::P2Body*>::from(Value(body))->groupID, 5);
    // The other body in body's contact edge still has the default groupID 3, so the write reached
    // only body.
    EXPECT_EQ(rt::getField(*rt::getField(*edge, "other").asObject(), "groupID").asInt(), 3);
    EXPECT_EQ(rt::getStatic(rt::classOf<physics2d::dynamics::P2Body>(), "p2_dynamicBody").asInt(),
              2);
}

TEST_F(ByNameTest, BodyVectorsAliasAndStatics) {
    // A field of a body read by name is the body's own vector, not a copy.
    rt::Ref origin = rt::getField(*body, "origin").asObject();
    rt::setField(*origin, "x", Value(4.0));
    EXPECT_EQ(numbersOf(rt::getField(*body, "origin")), (std::vector<double>{4, 0}));
    // The screen bounds box set by name is the one the world keeps.
    call(world, "setScreenBounds", {rt::Conv<P2AABB>::to(P2AABB(P2Vec2(0, 0), P2Vec2(10, 10)))});
    // getScreenBounds answers the box the world keeps, with the upper bound (10, 10) that was set.
    rt::Ref bounds = call(world, "getScreenBounds").asObject();
    ASSERT_TRUE(bounds);
    EXPECT_EQ(numbersOf(rt::getField(*bounds, "upperBound")), (std::vector<double>{10, 10}));
    // A constant stays as it is.
    const rt::ClassInfo& draw = rt::classOf<physics2d::dynamics::P2DebugDraw>();
    rt::TraceCapture trace;
    // Writing a constant is refused with a "read-only" trace, and e_jointBit still reads 2.
    rt::setStatic(draw, "e_jointBit", Value(8));
    EXPECT_EQ(rt::getStatic(draw, "e_jointBit").asInt(), 2);
    EXPECT_TRUE(trace.contains("read-only"));
}

}  // namespace
