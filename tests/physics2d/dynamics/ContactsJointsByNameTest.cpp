// Joints, joint definitions, contacts, the contact factory and the contact solver reached by
// dotted name, the way scripts and data do.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SceneKit.h"
#include "physics2d/ByNameValues.h"
#include "physics2d/P2Classes.h"
#include "physics2d/collision/shapes/P2EdgeShape.h"
#include "physics2d/dynamics/P2TimeStep.h"
#include "physics2d/dynamics/contacts/P2Contact.h"
#include "physics2d/dynamics/contacts/P2ContactRegister.h"
#include "physics2d/dynamics/contacts/P2ContactSolver.h"
#include "physics2d/dynamics/joints/P2Joint.h"
#include "physics2d/dynamics/joints/P2RevoluteJoint.h"
#include "physics2d/dynamics/joints/P2RevoluteJointDef.h"

namespace {

using namespace scenekit;
using physics2d::dynamics::contacts::P2Contact;
using physics2d::dynamics::contacts::P2ContactRegister;
using physics2d::dynamics::joints::P2Joint;
using rt::Value;

using namespace bynametest;

// A member by name: the method's result when there is one, else the field.
Value read(const rt::Ref& obj, const char* name) {
    return rt::hasMethod(*obj, name) ? call(obj, name) : rt::getField(*obj, name);
}

std::string classOf(const Value& v) {
    return v.isObject() ? v.asObject()->classInfo()->name() : "null";
}

template <class T>
Value boxed(T* p) {
    return rt::Conv<T*>::to(p);
}

// A world without gravity holding two dynamic boxes, A at (0, 0) and B at (3, 4).
struct ContactsJointsByName : ::testing::Test {
    P2World world{P2Vec2(0, 0), false};
    P2Body* a = nullptr;
    P2Body* b = nullptr;
    Value worldBox, aBox, bBox;

    void SetUp() override {
        physics2d::registerClasses();
        a = addBox(world, P2Body::p2_dynamicBody, 0, 0, 0.5, 0.5);
        b = addBox(world, P2Body::p2_dynamicBody, 3, 4, 0.5, 0.5);
        worldBox = boxed(&world);
        aBox = boxed(a);
        bBox = boxed(b);
    }

    rt::Ref make(const char* dottedName) {
        rt::Ref obj = rt::createInstance(dottedName, {});
        EXPECT_TRUE(obj) << dottedName;
        return obj;
    }
};

TEST_F(ContactsJointsByName, EveryJointKindMadeFromItsDefinitionByName) {
    // Two hinges on a static ground for the gear to couple.
    P2Body* ground = addBox(world, P2Body::p2_staticBody, 0, -5, 1, 1);
    physics2d::dynamics::joints::P2RevoluteJointDef hinge;
    hinge.initialize(ground, a, P2Vec2(0, 0));
    P2Joint* hingeA = world.createJoint(hinge);
    hinge.initialize(ground, b, P2Vec2(3, 4));
    P2Joint* hingeB = world.createJoint(hinge);

    struct Row {
        const char* def;
        std::function<void(const rt::Ref&)> fill;
        const char* joint;
        const char* member;
        std::vector<double> expected;
    };
    auto init = [&](std::vector<Value> rest) {
        return [this, rest](const rt::Ref& d) {
            std::vector<Value> args = {aBox, bBox};
            args.insert(args.end(), rest.begin(), rest.end());
            call(d, "initialize", args);
        };
    };
    auto bodies = [this](const rt::Ref& d) {
        rt::setField(*d, "bodyA", aBox);
        rt::setField(*d, "bodyB", bBox);
    };
    const std::vector<Row> rows = {
        {"P2DistanceJointDef", init({vec(0, 0), vec(3, 4)}), "P2DistanceJoint", "getLength", {5}},
        {"P2RevoluteJointDef",
         [&](const rt::Ref& d) {
             init({vec(1, 1)})(d);
             rt::setField(*d, "lowerAngle", Value(-0.5));
         },
         "P2RevoluteJoint",
         "getLowerLimit",
         {-0.5}},
        {"P2LineJointDef", init({vec(1, 2), vec(0, 1)}), "P2LineJoint", "m_localXAxis1", {0, 1}},
        {"P2PrismaticJointDef",
         [&](const rt::Ref& d) {
             init({vec(1, 2), vec(1, 0)})(d);
             rt::setField(*d, "upperTranslation", Value(2.5));
         },
         "P2PrismaticJoint",
         "getUpperLimit",
         {2.5}},
        // Rope lengths 3 and 4 at ratio 1: the constant is 7.
        {"P2PulleyJointDef",
         init({vec(0, 3), vec(3, 8), vec(0, 0), vec(3, 4), Value(1.0)}),
         "P2PulleyJoint",
         "m_constant",
         {7}},
        {"P2GearJointDef",
         [&](const rt::Ref& d) {
             bodies(d);
             rt::setField(*d, "joint1", boxed(hingeA));
             rt::setField(*d, "joint2", boxed(hingeB));
             rt::setField(*d, "ratio", Value(2.0));
         },
         "P2GearJoint",
         "getRatio",
         {2}},
        {"P2WeldJointDef", init({vec(1, 2)}), "P2WeldJoint", "m_localAnchorB", {-2, -2}},
        {"P2FrictionJointDef",
         [&](const rt::Ref& d) {
             init({vec(0, 0)})(d);
             rt::setField(*d, "maxTorque", Value(3.0));
         },
         "P2FrictionJoint",
         "getMaxTorque",
         {3}},
        {"P2MouseJointDef",
         [&](const rt::Ref& d) {
             bodies(d);
             rt::setField(*d, "target", vec(5, 5));
         },
         "P2MouseJoint",
         "m_localAnchor",
         {2, 1}},
    };
    const std::string pkg = "physics2d.dynamics.joints.";
    for (const Row& r : rows) {
        SCOPED_TRACE(r.def);
        rt::Ref def = make((pkg + r.def).c_str());
        ASSERT_TRUE(def);
        r.fill(def);
        rt::Ref joint = call(worldBox.asObject(), "createJoint", {Value(def)}).asObject();
        ASSERT_TRUE(joint);
        // The joint stands for its own kind, and reads back what its definition gave it.
        EXPECT_EQ(classOf(Value(joint)), pkg + r.joint);
        EXPECT_EQ(numbersOf(read(joint, r.member)), r.expected);
        EXPECT_EQ(classOf(call(joint, "getBodyB")), "physics2d.dynamics.P2Body");
    }
    // The world's joint list hands each joint on as its own kind too.
    EXPECT_EQ(classOf(call(worldBox.asObject(), "getJointList")), pkg + "P2MouseJoint");
}

TEST_F(ContactsJointsByName, JointCreateByNameAndWhatItRefuses) {
    const rt::ClassInfo& joint = rt::classOf<P2Joint>();
    auto create = [&](const rt::Ref& def) {
        return rt::callStatic(joint, "create", std::vector<Value>{Value(def), Value()});
    };
    rt::Ref revolute = make("physics2d.dynamics.joints.P2RevoluteJointDef");
    rt::TraceCapture trace;
    // Without bodies: nothing made, the definition's initialize leaves it as it was.
    EXPECT_TRUE(create(revolute).isNull());
    EXPECT_TRUE(trace.contains("needs bodyA and bodyB"));
    call(revolute, "initialize", {aBox, Value(), vec(0, 0)});
    EXPECT_TRUE(rt::getField(*revolute, "bodyA").isNull());
    EXPECT_TRUE(trace.contains("needs two bodies"));

    // A body joined to itself, by the joint's create and by the world's.
    rt::setField(*revolute, "bodyA", aBox);
    rt::setField(*revolute, "bodyB", aBox);
    EXPECT_TRUE(create(revolute).isNull());
    EXPECT_TRUE(call(worldBox.asObject(), "createJoint", {Value(revolute)}).isNull());
    EXPECT_TRUE(trace.contains("not a body to itself"));
    rt::setField(*revolute, "bodyA", Value());
    rt::setField(*revolute, "bodyB", Value());

    // A plain definition names no kind.
    rt::Ref plain = make("physics2d.dynamics.joints.P2JointDef");
    rt::setField(*plain, "bodyA", aBox);
    rt::setField(*plain, "bodyB", bBox);
    EXPECT_TRUE(create(plain).isNull());

    // A gear of anything but hinges and sliders is refused.
    rt::Ref distance = make("physics2d.dynamics.joints.P2DistanceJointDef");
    call(distance, "initialize", {aBox, bBox, vec(0, 0), vec(3, 4)});
    Value stick = call(worldBox.asObject(), "createJoint", {Value(distance)});
    rt::Ref gear = make("physics2d.dynamics.joints.P2GearJointDef");
    rt::setField(*gear, "bodyA", aBox);
    rt::setField(*gear, "bodyB", bBox);
    rt::setField(*gear, "joint1", stick);
    rt::setField(*gear, "joint2", stick);
    EXPECT_TRUE(create(gear).isNull());
    EXPECT_TRUE(trace.contains("gear couples"));

    // A joint made by name is the caller's, in no world, with the engine's ID still 0.
    call(revolute, "initialize", {aBox, bBox, vec(1, 1)});
    Value made = create(revolute);
    ASSERT_EQ(classOf(made), "physics2d.dynamics.joints.P2RevoluteJoint");
    EXPECT_EQ(rt::getField(*made.asObject(), "ID").asInt(), 0);
    EXPECT_TRUE(call(made.asObject(), "getNext").isNull());
    EXPECT_EQ(numbersOf(call(made.asObject(), "getAnchorB")), (std::vector<double>{1, 1}));
    // Its kind cannot be written by name.
    trace.clear();
    rt::setField(*made.asObject(), "m_type", Value(P2Joint::e_distanceJoint));
    EXPECT_EQ(rt::getField(*made.asObject(), "m_type").asInt(), P2Joint::e_revoluteJoint);
    EXPECT_TRUE(trace.contains("read-only"));
    EXPECT_EQ(rt::getStatic(joint, "e_frictionJoint").asInt(), 9);
}

TEST_F(ContactsJointsByName, ContactsOfEachKindFromTheWorldAndTheFactory) {
    P2Body* poly = addBox(world, P2Body::p2_dynamicBody, 10, 0, 0.5, 0.5);
    P2Body* round = addCircle(world, P2Body::p2_dynamicBody, 10.6, 0, 0.5);
    P2BodyDef bd;
    P2Body* ground = world.createBody(bd);
    P2EdgeShape edgeShape(P2Vec2(9, -0.4), P2Vec2(11, -0.4));
    P2Fixture* edge = ground->createFixture2(edgeShape, 0);
    P2Fixture* edge2 = ground->createFixture2(edgeShape, 0);
    world.step(0.01, 3, 3);

    // The circle's contact with the box, reached from its body's contact list by name, is a
    // polygon-and-circle contact whose fixture A is the polygon's.
    Value contact;
    for (Value e = call(boxed(round).asObject(), "getContactList"); e.isObject();
         e = rt::getField(*e.asObject(), "next")) {
        Value c = rt::getField(*e.asObject(), "contact");
        if (classOf(c) == "physics2d.dynamics.contacts.P2PolyAndCircleContact") contact = c;
    }
    ASSERT_TRUE(contact.isObject());
    EXPECT_EQ(rt::Conv<P2Fixture*>::from(call(contact.asObject(), "getFixtureA")),
              poly->getFixtureList());
    EXPECT_TRUE(call(contact.asObject(), "isTouching").asBool());

    // A factory made by name; kinds in either order.
    rt::Ref factory = make("physics2d.dynamics.contacts.P2ContactFactory");
    auto create = [&](P2Fixture* x, P2Fixture* y) {
        return call(factory, "create", {boxed(x), boxed(y)});
    };
    P2Fixture* polyF = poly->getFixtureList();
    P2Fixture* roundF = round->getFixtureList();
    for (auto [x, y] : {std::pair{edge, polyF}, std::pair{polyF, edge}}) {
        Value c = create(x, y);
        EXPECT_EQ(classOf(c), "physics2d.dynamics.contacts.P2PolyAndEdgeContact");
        EXPECT_EQ(rt::Conv<P2Fixture*>::from(rt::getField(*c.asObject(), "m_fixtureA")), edge);
    }
    EXPECT_TRUE(create(edge, edge2).isNull());
    // A destroyed contact is handed out again for the same pair of kinds, in either order.
    Value first = create(roundF, polyF);
    EXPECT_EQ(rt::Conv<P2Fixture*>::from(call(first.asObject(), "getFixtureA")), polyF);
    call(factory, "destroy", {first});
    EXPECT_EQ(rt::Conv<P2Contact*>::from(create(polyF, roundF)), rt::Conv<P2Contact*>::from(first));

    // The (polygon, circle) register is one object whichever order it is looked up in, and its
    // creation function makes a new contact of its class.
    Value table = rt::getField(*factory, "m_registers");
    auto reg = [&](int i, int j) {
        return table.ptr<rt::List>()->items()[i].ptr<rt::List>()->items()[j];
    };
    EXPECT_EQ(rt::Conv<P2ContactRegister*>::from(reg(1, 0)),
              rt::Conv<P2ContactRegister*>::from(reg(0, 1)));
    EXPECT_EQ(rt::getField(*reg(0, 1).asObject(), "primary").asInt(), P2Shape::e_polygonShape);
    Value createFcn = rt::getField(*reg(1, 0).asObject(), "createFcn");
    ASSERT_TRUE(createFcn.ptr<rt::Function>());
    Value fresh = createFcn.ptr<rt::Function>()->call({Value()});
    EXPECT_EQ(classOf(fresh), "physics2d.dynamics.contacts.P2PolyAndCircleContact");

    rt::TraceCapture trace;
    // A new contact has no fixtures to collide.
    call(fresh.asObject(), "update", {Value()});
    EXPECT_TRUE(trace.contains("no fixtures"));
    // Only a register's own functions register a pair: here the circles' class for edges, which
    // then makes contacts it cannot collide.
    Value circles = rt::getField(*reg(0, 0).asObject(), "createFcn");
    Value destroyFcn = rt::getField(*reg(1, 0).asObject(), "destroyFcn");
    call(factory, "addType", {Value(rt::fn([] { return 0; })), destroyFcn, Value(2), Value(2)});
    EXPECT_TRUE(trace.contains("only a register's own"));
    EXPECT_TRUE(create(edge, edge2).isNull());
    call(factory, "addType", {circles, destroyFcn, Value(2), Value(2)});
    Value edges = create(edge, edge2);
    EXPECT_EQ(classOf(edges), "physics2d.dynamics.contacts.P2CircleContact");
    trace.clear();
    call(edges.asObject(), "evaluate");
    EXPECT_TRUE(trace.contains("not of its kinds"));
    call(factory, "destroy", {fresh});
    EXPECT_TRUE(trace.contains("only a contact this factory made"));
}

TEST_F(ContactsJointsByName, ContactSolverDrivenByName) {
    // A box sunk 0.1 into a static ground, their contact made by the world's step; the box then
    // moves into the ground at 5 per second.
    P2Body* ground = addBox(world, P2Body::p2_staticBody, 0, -10, 2, 0.5);
    P2Body* box = addBox(world, P2Body::p2_dynamicBody, 0, -8.6, 1, 1);
    world.step(0.01, 3, 3);
    Value contact;
    for (Value e = call(boxed(box).asObject(), "getContactList"); e.isObject();
         e = rt::getField(*e.asObject(), "next")) {
        if (rt::Conv<P2Body*>::from(rt::getField(*e.asObject(), "other")) == ground)
            contact = rt::getField(*e.asObject(), "contact");
    }
    ASSERT_TRUE(contact.isObject());
    ASSERT_TRUE(call(contact.asObject(), "isTouching").asBool());
    box->setLinearVelocity(P2Vec2(0, -5));

    rt::Ref solver = make("physics2d.dynamics.contacts.P2ContactSolver");
    rt::TraceCapture trace;
    call(solver, "solveVelocityConstraints");
    EXPECT_TRUE(trace.contains("not initialized by name"));
    if (!rt::resolveClass("physics2d.dynamics.P2TimeStep"))
        GTEST_SKIP() << "the time step is not described by name";

    rt::Ref step = make("physics2d.dynamics.P2TimeStep");
    rt::setField(*step, "dt", Value(0.01));
    call(solver, "initialize", {Value(step), Value(rt::List::make({contact})), Value(1), Value()});
    EXPECT_EQ(rt::getField(*solver, "m_constraintCount").asInt(), 1);
    Value constraint = rt::getField(*solver, "m_constraints").ptr<rt::List>()->items()[0];
    EXPECT_EQ(rt::getField(*constraint.asObject(), "pointCount").asInt(), 2);

    call(solver, "initVelocityConstraints", {Value(step)});
    for (int i = 0; i < 5; ++i) call(solver, "solveVelocityConstraints");
    call(solver, "finalizeVelocityConstraints");
    // The approach is stopped and the impulse that did it is kept in the contact's manifold.
    EXPECT_NEAR(box->getLinearVelocity().y, 0, 1e-9);
    EXPECT_GT(rt::Conv<P2Contact*>::from(contact)->getManifold()->m_points[0].m_normalImpulse, 0);
    // The position pass pushes the box out of the ground, and only the box.
    double sunk = box->getPosition().y;
    EXPECT_FALSE(call(solver, "solvePositionConstraints", {Value(0.2)}).asBool());
    EXPECT_GT(box->getPosition().y, sunk);
    EXPECT_EQ(ground->getPosition().y, -10);

    // Initialized again outside the by-name path (as a world's step does with its own solver),
    // the solver no longer holds the constraints whose bodies the by-name passes know: a pass by
    // name refuses rather than reach bodies of constraints it does not hold.
    auto& typed =
        *rt::unbox<physics2d::dynamics::contacts::P2ContactSolver>(static_cast<rt::Box&>(*solver));
    typed.initialize(P2TimeStep(), nullptr, 0);
    trace.clear();
    box->setLinearVelocity(P2Vec2(0, -5));
    call(solver, "solveVelocityConstraints");
    EXPECT_TRUE(trace.contains("not initialized by name"));
    EXPECT_EQ(box->getLinearVelocity().y, -5) << "the box is left as it was";
}

}  // namespace
