// What a script cannot break by name in a live world: the lists, links, counts, flags and proxies
// the library keeps in step read by name but refuse a write with a trace, the writes that go
// through a setter take its effects, the operations that would unlink or pool what a world still
// holds refuse, and a contact solver driven by name reaches only contacts and bodies its world
// still has. After every refusal the world steps on with every body in it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "SceneKit.h"
#include "physics2d/ByNameValues.h"
#include "physics2d/P2Classes.h"
#include "physics2d/collision/P2ContactPoint.h"
#include "physics2d/collision/shapes/P2CircleShape.h"
#include "physics2d/dynamics/P2ContactFilter.h"
#include "physics2d/dynamics/P2ContactListener.h"
#include "physics2d/dynamics/contacts/P2Contact.h"
#include "physics2d/dynamics/contacts/P2ContactSolver.h"
#include "physics2d/dynamics/controllers/P2Controller.h"
#include "physics2d/dynamics/joints/P2DistanceJointDef.h"
#include "physics2d/dynamics/joints/P2Joint.h"
#include "rt/Trace.h"

namespace {

using namespace scenekit;
using physics2d::dynamics::contacts::P2Contact;
using physics2d::dynamics::contacts::P2ContactSolver;
using physics2d::dynamics::controllers::P2Controller;
using physics2d::dynamics::joints::P2Joint;
using rt::Value;

using namespace bynametest;

template <class T>
Value boxed(T* p) {
    return rt::Conv<T*>::to(p);
}

rt::Ref obj(const Value& v) {
    return v.asObject();
}

// What a value stands for: the instance behind a box, a list's length, else its text.
std::string identity(const Value& v) {
    if (auto* list = v.ptr<rt::List>()) return "list of " + std::to_string(list->items().size());
    if (auto* box = dynamic_cast<rt::Box*>(v.isObject() ? v.asObject().get() : nullptr))
        return box->classInfo()->name() + "@" +
               std::to_string(reinterpret_cast<std::uintptr_t>(box->root().get()));
    return rt::toText(v);
}

// A world with gravity 10 and sleeping off: boxes A and B overlapping (one touching contact),
// a circle C held to A by a distance joint, and a box D that a controller holds; stepped once.
// A second world holds one body, to be written where a body of this world belongs.
struct FenceByName : ::testing::Test {
    StaticsGuard statics;
    P2Controller controller;
    P2World world{P2Vec2(0, 10), false};
    P2World elsewhere{P2Vec2(0, 10), false};
    P2Body *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr, *stranger = nullptr;
    P2Joint* joint = nullptr;
    Value w;

    void SetUp() override {
        physics2d::registerClasses();
        a = addBox(world, P2Body::p2_dynamicBody, 0, 0, 0.5, 0.5);
        b = addBox(world, P2Body::p2_dynamicBody, 0.8, 0, 0.5, 0.5);
        c = addCircle(world, P2Body::p2_dynamicBody, 3, 0, 0.25);
        d = addBox(world, P2Body::p2_dynamicBody, 6, 0, 0.5, 0.5);
        stranger = addBox(elsewhere, P2Body::p2_dynamicBody, 0, 0, 0.5, 0.5);
        physics2d::dynamics::joints::P2DistanceJointDef jd;
        jd.initialize(a, c, a->getPosition(), c->getPosition());
        joint = world.createJoint(jd);
        world.addController(&controller);
        controller.addBody(d);
        w = boxed(&world);
        world.step(0.01, 3, 3);
        ASSERT_TRUE(world.getContactList() && world.getContactList()->isTouching());
    }

    // Steps by name; every body of the world is still listed, counted and moved by gravity.
    void expectSteppedWithEveryBody(int steps) {
        std::vector<double> before;
        for (P2Body* body : {a, b, c, d}) before.push_back(body->getPosition().y);
        for (int i = 0; i < steps; ++i)
            EXPECT_NO_THROW(call(obj(w), "step", {Value(0.01), Value(3), Value(3)}));
        int listed = 0;
        for (P2Body* body = world.getBodyList(); body; body = body->getNext()) ++listed;
        EXPECT_EQ(listed, world.getBodyCount());
        EXPECT_EQ(listed, 5) << "the ground body and the four";
        EXPECT_EQ(listLength(world), world.getContactCount());
        const std::vector<P2Body*> bodies = {a, b, c, d};
        for (size_t i = 0; i < bodies.size(); ++i) {
            EXPECT_GT(bodies[i]->getLinearVelocity().y, 0) << "body " << i;
            EXPECT_GT(bodies[i]->getPosition().y, before[i]) << "body " << i;
        }
    }
};

TEST_F(FenceByName, HostileWritesToWhatTheLibraryKeepsInStepAreRefused) {
    const Value null, minusOne(-1), pastCapacity(1 << 20), strangerBody = boxed(stranger);
    Value contact = boxed(world.getContactList());
    Value island = rt::getField(*obj(w), "m_island");
    Value solver = rt::getField(*obj(w), "m_contactSolver");
    Value manager = rt::getField(*obj(w), "m_contactManager");
    Value factory = rt::getField(*obj(manager), "m_contactFactory");
    Value registers = rt::getField(*obj(factory), "m_registers");
    Value polygonRegister = registers.ptr<rt::List>()->items()[1].ptr<rt::List>()->items()[1];
    Value jointBox = boxed(joint);
    Value otherFixture = boxed(b->getFixtureList());
    Value newEdge = Value(rt::createInstance("physics2d.dynamics.contacts.P2ContactEdge", {}));
    Value newJointEdge = Value(rt::createInstance("physics2d.dynamics.joints.P2JointEdge", {}));
    Value emptyList = Value(rt::List::make({null, null}));
    struct Write {
        const char* what;
        Value target;
        const char* field;
        std::vector<Value> values;
    };
    const std::vector<Write> writes = {
        {"world", w, "m_bodyList", {null, strangerBody}},
        {"world", w, "m_contactList", {null}},
        {"world", w, "m_jointList", {null}},
        {"world", w, "m_controllerList", {null}},
        {"world", w, "m_bodyCount", {minusOne, pastCapacity}},
        {"world", w, "m_contactCount", {minusOne, pastCapacity}},
        {"world", w, "m_jointCount", {minusOne, pastCapacity}},
        {"world", w, "m_controllerCount", {minusOne, pastCapacity}},
        {"world", w, "m_flags", {Value(P2World::e_locked)}},
        {"world", w, "m_groundBody", {null, strangerBody}},
        {"world", w, "m_island", {Value(rt::createInstance("physics2d.dynamics.P2Island", {}))}},
        {"world",
         w,
         "m_contactSolver",
         {Value(rt::createInstance("physics2d.dynamics.contacts.P2ContactSolver", {}))}},
        {"body", boxed(a), "m_next", {null, strangerBody}},
        {"body", boxed(b), "m_prev", {null, strangerBody}},
        {"body", boxed(a), "m_fixtureList", {null}},
        {"body", boxed(a), "m_fixtureCount", {minusOne, pastCapacity}},
        {"body", boxed(a), "m_contactList", {null}},
        {"body", boxed(a), "m_jointList", {null}},
        {"body", boxed(d), "m_controllerList", {null}},
        {"body", boxed(d), "m_controllerCount", {minusOne, pastCapacity}},
        {"body", boxed(a), "m_world", {null, boxed(&elsewhere)}},
        {"body", boxed(a), "m_islandIndex", {minusOne, pastCapacity}},
        {"body", boxed(a), "m_flags", {Value(0)}},
        {"fixture", boxed(a->getFixtureList()), "m_next", {otherFixture}},
        {"fixture", boxed(a->getFixtureList()), "m_body", {null, strangerBody}},
        {"fixture", boxed(a->getFixtureList()), "m_proxy", {null}},
        {"contact", contact, "m_next", {contact}},
        {"contact", contact, "m_prev", {contact}},
        {"contact", contact, "m_nodeA", {newEdge}},
        {"contact", contact, "m_flags", {Value(0)}},
        {"contact", contact, "key", {minusOne, pastCapacity}},
        {"contact", contact, "m_fixtureA", {null}},
        {"contact edge", rt::getField(*obj(contact), "m_nodeA"), "other", {null, strangerBody}},
        {"contact edge", rt::getField(*obj(contact), "m_nodeB"), "next", {newEdge}},
        {"contact edge", rt::getField(*obj(contact), "m_nodeB"), "contact", {null}},
        {"joint", jointBox, "m_next", {jointBox}},
        {"joint", jointBox, "m_bodyA", {null, strangerBody}},
        {"joint", jointBox, "m_edgeA", {newJointEdge}},
        {"joint", jointBox, "m_islandFlag", {Value(true)}},
        {"joint", jointBox, "ID", {minusOne}},
        {"joint edge", rt::getField(*obj(jointBox), "m_edgeB"), "other", {null, strangerBody}},
        {"joint edge", rt::getField(*obj(jointBox), "m_edgeB"), "joint", {null}},
        {"controller", boxed(&controller), "m_bodyList", {null}},
        {"controller", boxed(&controller), "m_bodyCount", {minusOne, pastCapacity}},
        {"controller", boxed(&controller), "m_world", {null}},
        {"controller edge", boxed(d->getControllerList()), "body", {null, strangerBody}},
        {"controller edge", boxed(d->getControllerList()), "nextBody", {null}},
        {"island", island, "m_bodyCount", {minusOne, pastCapacity}},
        {"island", island, "m_contactCount", {pastCapacity}},
        {"island", island, "m_bodies", {emptyList}},
        {"island", island, "m_bodyCapacity", {minusOne, pastCapacity}},
        {"solver", solver, "m_constraintCount", {pastCapacity}},
        {"solver", solver, "m_constraints", {emptyList}},
        {"contact manager", manager, "m_world", {null, boxed(&elsewhere)}},
        {"contact register", polygonRegister, "pool", {contact}},
        {"contact register", polygonRegister, "poolCount", {minusOne}},
        {"contact register", polygonRegister, "primary", {Value(7)}},
    };
    for (const Write& write : writes) {
        for (const Value& value : write.values) {
            SCOPED_TRACE(std::string(write.what) + " " + write.field + " = " + rt::toText(value));
            ASSERT_TRUE(write.target.isObject());
            const std::string before = identity(rt::getField(*obj(write.target), write.field));
            rt::TraceCapture trace;
            rt::setField(*obj(write.target), write.field, value);
            EXPECT_TRUE(trace.contains("read-only"));
            EXPECT_EQ(identity(rt::getField(*obj(write.target), write.field)), before);
        }
    }
    expectSteppedWithEveryBody(5);
}

TEST_F(FenceByName, WritesThroughSettersTakeTheSettersEffects) {
    rt::TraceCapture trace;
    // A number that is no body type is refused; a type is set with its mass.
    rt::setField(*obj(boxed(d)), "m_type", Value(7));
    EXPECT_TRUE(trace.contains("no body type 7"));
    EXPECT_EQ(d->getType(), P2Body::p2_dynamicBody);
    rt::setField(*obj(boxed(d)), "m_type", Value(P2Body::p2_kinematicBody));
    EXPECT_EQ(d->getType(), P2Body::p2_kinematicBody);
    EXPECT_EQ(d->getMass(), 0);
    rt::setField(*obj(boxed(d)), "m_type", Value(P2Body::p2_dynamicBody));

    // The sensor flag reaches the fixture's contacts.
    rt::setField(*obj(boxed(a->getFixtureList())), "m_isSensor", Value(true));
    EXPECT_TRUE(world.getContactList()->isSensor());
    rt::setField(*obj(boxed(a->getFixtureList())), "m_isSensor", Value(false));
    EXPECT_FALSE(world.getContactList()->isSensor());

    // A shape only of the fixture's own kind, which chose its contacts' class.
    Value fixture = boxed(a->getFixtureList());
    trace.clear();
    rt::setField(
        *obj(fixture), "m_shape",
        Value(rt::createInstance("physics2d.collision.shapes.P2CircleShape", {Value(1.0)})));
    rt::setField(*obj(fixture), "m_shape", Value());
    EXPECT_EQ(a->getFixtureList()->getType(), P2Shape::e_polygonShape);
    EXPECT_TRUE(trace.contains("the fixture's own kind"));
    rt::Ref wide = rt::createInstance("physics2d.collision.shapes.P2PolygonShape", {});
    call(wide, "setAsBox", {Value(0.6), Value(0.5)});
    rt::setField(*obj(fixture), "m_shape", Value(wide));
    P2PolygonShape* kept = static_cast<P2PolygonShape*>(a->getFixtureList()->getShape());
    EXPECT_NE(kept, rt::Conv<P2PolygonShape*>::from(Value(wide))) << "a copy";
    EXPECT_DOUBLE_EQ(kept->m_vertices[0].x, -0.6);

    // What the world is handed by name is kept alive while the world holds it, and null stands
    // for the shared default filter and listener.
    Value manager = rt::getField(*obj(w), "m_contactManager");
    std::weak_ptr<void> listenerAlive, goodbyeAlive;
    {
        rt::Ref listener = rt::createInstance("physics2d.dynamics.P2ContactListener", {});
        rt::Ref goodbye = rt::createInstance("physics2d.dynamics.P2DestructionListener", {});
        listenerAlive = static_cast<rt::Box&>(*listener).root();
        goodbyeAlive = static_cast<rt::Box&>(*goodbye).root();
        rt::setField(*obj(manager), "m_contactListener", Value(listener));
        rt::setField(*obj(w), "m_destructionListener", Value(goodbye));
    }
    EXPECT_FALSE(listenerAlive.expired());
    EXPECT_FALSE(goodbyeAlive.expired());
    EXPECT_NE(world.m_contactManager.m_contactListener, &P2ContactListener::p2_defaultListener);
    rt::setField(*obj(manager), "m_contactListener", Value());
    rt::setField(*obj(manager), "m_contactFilter", Value());
    EXPECT_TRUE(listenerAlive.expired());
    EXPECT_EQ(world.m_contactManager.m_contactListener, &P2ContactListener::p2_defaultListener);
    EXPECT_EQ(world.m_contactManager.m_contactFilter, &P2ContactFilter::p2_defaultFilter);
    expectSteppedWithEveryBody(3);
    world.destroyBody(c);  // the joint goes with it, told to the listener the world still holds
    c = addCircle(world, P2Body::p2_dynamicBody, 3, 0, 0.25);
    expectSteppedWithEveryBody(2);
}

// Operations that would unlink, relink or pool what a world still holds refuse with a trace.
TEST_F(FenceByName, OperationsOnWhatAWorldHoldsRefuse) {
    Value contact = boxed(world.getContactList());
    Value manager = rt::getField(*obj(w), "m_contactManager");
    Value factory = rt::getField(*obj(manager), "m_contactFactory");
    Value fixture = boxed(a->getFixtureList());
    Value broadPhase = rt::getField(*obj(manager), "m_broadPhase");
    rt::Ref byName = rt::createInstance("physics2d.dynamics.controllers.P2Controller", {});
    call(obj(w), "addController", {Value(byName)});
    elsewhere.step(0.01, 3, 3);
    struct Refusal {
        const char* what;
        std::function<void()> run;
        const char* traced;
    };
    const std::vector<Refusal> refusals = {
        {"a controller listed twice", [&] { call(obj(w), "addController", {Value(byName)}); },
         "in a world's list already"},
        {"a controller taken by a second world",
         [&] { call(obj(boxed(&elsewhere)), "createController", {Value(byName)}); },
         "in a world's list already"},
        {"a controller removed from a world that does not list it",
         [&] { call(obj(boxed(&elsewhere)), "removeController", {Value(byName)}); },
         "not in this world's list"},
        {"a listed contact pooled by its factory",
         [&] { call(obj(factory), "destroy", {contact}); }, "its manager keeps it"},
        {"a listed contact reset",
         [&] {
             call(obj(contact), "reset", {fixture, boxed(d->getFixtureList())});
         },
         "its manager keeps it"},
        {"a contact of no world destroyed by a manager",
         [&] {
             Value made = call(obj(factory), "create", {fixture, boxed(d->getFixtureList())});
             call(obj(manager), "destroy", {made});
         },
         "not one of the manager's world"},
        {"a pair of another world's fixtures",
         [&] {
             call(obj(manager), "addPair", {fixture, boxed(stranger->getFixtureList())});
         },
         "proxies in the manager's world"},
        {"a fixture's proxy made again",
         [&] {
             call(obj(fixture), "createProxy",
                  {broadPhase, Value(rt::createInstance("physics2d.common.math.P2Transform", {}))});
         },
         "keeps its shape and proxy"},
        {"a fixture's proxy ended", [&] { call(obj(fixture), "destroyProxy", {broadPhase}); },
         "keeps its shape and proxy"},
        {"a fixture's shape ended", [&] { call(obj(fixture), "destroy"); }, "keeps its shape"},
        {"bodies of two worlds merged", [&] { call(obj(boxed(a)), "merge", {boxed(stranger)}); },
         "not of this body's world"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        rt::TraceCapture trace;
        r.run();
        EXPECT_TRUE(trace.contains(r.traced));
    }
    EXPECT_EQ(world.m_controllerCount, 2);
    EXPECT_EQ(elsewhere.m_controllerCount, 0);
    EXPECT_EQ(a->getFixtureCount(), 1);
    EXPECT_EQ(stranger->getFixtureCount(), 1);
    expectSteppedWithEveryBody(3);
}

// A solver driven by name: a box X resting in a static ground G, their contact handed to a solver
// made by name. The world then ends X; its contact is pooled and made again, at its address, for a
// new box. The record of the solver's by-name initialize no longer matches the world: its passes
// refuse rather than write the box that is gone.
TEST_F(FenceByName, SolverPassesReachOnlyContactsTheWorldStillHas) {
    P2World& g = elsewhere;
    P2Body* ground = addBox(g, P2Body::p2_staticBody, 0, 10, 5, 0.5);
    P2Body* box = addBox(g, P2Body::p2_dynamicBody, 0, 9.1, 0.5, 0.5);
    g.step(0.01, 3, 3);
    P2Contact* first = nullptr;
    for (P2Contact* ct = g.getContactList(); ct; ct = ct->getNext())
        if (ct->getFixtureA()->getBody() == box || ct->getFixtureB()->getBody() == box) first = ct;
    ASSERT_TRUE(first && first->isTouching());

    rt::Ref solver = rt::createInstance("physics2d.dynamics.contacts.P2ContactSolver", {});
    rt::Ref step = rt::createInstance("physics2d.dynamics.P2TimeStep", {});
    rt::setField(*step, "dt", Value(0.01));
    auto initialize = [&](const rt::Ref& s, P2Contact* ct) {
        call(s, "initialize", {Value(step), Value(rt::List::make({boxed(ct)})), Value(1), Value()});
    };
    initialize(solver, first);
    rt::TraceCapture trace;
    box->setLinearVelocity(P2Vec2(0, 5));
    call(solver, "initVelocityConstraints", {Value(step)});
    call(solver, "solveVelocityConstraints");
    EXPECT_TRUE(trace.lines().empty());
    EXPECT_LT(box->getLinearVelocity().y, 5) << "the pass pushed back on the box";

    g.destroyBody(box);
    P2Body* next = addBox(g, P2Body::p2_dynamicBody, 0, 9.1, 0.5, 0.5);
    g.step(0.01, 3, 3);
    P2Contact* again = g.getContactList();
    ASSERT_EQ(again, first) << "the pooled contact is made again at its address";
    next->setLinearVelocity(P2Vec2(0, 5));
    for (const char* pass : {"solveVelocityConstraints", "finalizeVelocityConstraints"}) {
        trace.clear();
        call(solver, pass);
        EXPECT_TRUE(trace.contains("changed since the solver was initialized")) << pass;
    }
    trace.clear();
    EXPECT_FALSE(call(solver, "solvePositionConstraints", {Value(0.2)}).asBool());
    EXPECT_FALSE(trace.lines().empty());
    EXPECT_EQ(next->getLinearVelocity().y, 5) << "no pass reached the new box";

    // A contact the world no longer lists at all.
    initialize(solver, again);
    g.destroyBody(next);
    trace.clear();
    call(solver, "solveVelocityConstraints");
    EXPECT_TRUE(trace.contains("no longer its world's"));
    EXPECT_EQ(ground->getPosition().y, 10);
}

// An island driven by name solves only what it was given by name and its world still holds, with
// a solver that is still there.
TEST_F(FenceByName, IslandPassesReachOnlyWhatTheWorldStillHas) {
    rt::Ref step = rt::createInstance("physics2d.dynamics.P2TimeStep", {});
    call(step, "set", {Value(rt::createInstance("physics2d.dynamics.P2TimeStep", {}))});
    rt::setField(*step, "dt", Value(0.01));
    rt::setField(*step, "velocityIterations", Value(3));
    rt::setField(*step, "positionIterations", Value(3));
    auto island = [](const rt::Ref& solver) {
        rt::Ref made = rt::createInstance("physics2d.dynamics.P2Island", {});
        call(made, "initialize", {Value(4), Value(4), Value(4), Value(), Value(), Value(solver)});
        return made;
    };
    auto solve = [&](const rt::Ref& i) {
        call(i, "solve", {Value(step), vec(0, 10), Value(false)});
    };
    rt::Ref solver = rt::createInstance("physics2d.dynamics.contacts.P2ContactSolver", {});
    Value contact = boxed(world.getContactList());

    rt::TraceCapture trace;
    rt::Ref plain = rt::createInstance("physics2d.dynamics.P2Island", {});
    call(plain, "addBody", {boxed(a)});
    EXPECT_TRUE(trace.contains("initialize the island by name first"));
    call(obj(rt::getField(*obj(w), "m_island")), "initialize",
         {Value(4), Value(4), Value(4), Value(), Value(), Value(solver)});
    EXPECT_TRUE(trace.contains("only an island made by name"));

    // A contact whose bodies the island does not hold.
    rt::Ref half = island(solver);
    call(half, "addBody", {boxed(a)});
    call(half, "addContact", {contact});
    trace.clear();
    solve(half);
    EXPECT_TRUE(trace.contains("a contact's bodies are not the island's"));

    rt::Ref whole = island(solver);
    for (P2Body* body : {a, b}) call(whole, "addBody", {boxed(body)});
    call(whole, "addContact", {contact});
    call(whole, "addBody", {boxed(stranger)});
    EXPECT_TRUE(trace.contains("the island holds another world's"));
    trace.clear();
    const double before = a->getLinearVelocity().y;
    solve(whole);
    EXPECT_TRUE(trace.lines().empty());
    EXPECT_GT(a->getLinearVelocity().y, before) << "solved with gravity";

    // The world ends a body the island holds; the solver of another island is dropped.
    rt::Ref orphan = island(rt::createInstance("physics2d.dynamics.contacts.P2ContactSolver", {}));
    call(orphan, "addBody", {boxed(d)});
    world.destroyBody(b);
    const double now = a->getLinearVelocity().y;
    for (const auto& [i, why] :
         {std::pair{whole, "no longer its world's"}, std::pair{orphan, "contact solver is gone"}}) {
        trace.clear();
        solve(i);
        call(i, "report", {Value()});
        EXPECT_TRUE(trace.contains(why)) << why;
    }
    EXPECT_EQ(a->getLinearVelocity().y, now);
}

TEST_F(FenceByName, SolverRecordsEndWithTheirWorldAndTheirSolver) {
    P2Contact* contact = world.getContactList();
    rt::Ref step = rt::createInstance("physics2d.dynamics.P2TimeStep", {});
    rt::setField(*step, "dt", Value(0.01));
    Value contacts = Value(rt::List::make({boxed(contact)}));

    // A solver made where a dropped one was is a new solver: the old one's record is not its own.
    alignas(P2ContactSolver) unsigned char storage[sizeof(P2ContactSolver)];
    auto solverAt = [&storage] {
        auto* s = new (storage) P2ContactSolver();
        return rt::Ref(rt::box(std::shared_ptr<P2ContactSolver>(
            s, [](P2ContactSolver* p) { p->~P2ContactSolver(); })));
    };
    rt::Ref dropped = solverAt();
    call(dropped, "initialize", {Value(step), contacts, Value(1), Value()});
    dropped.reset();
    rt::Ref made = solverAt();
    auto& typed = *rt::unbox<P2ContactSolver>(static_cast<rt::Box&>(*made));
    typed.initialize(P2TimeStep(), &contact, 1);  // the same constraint, set up by the library
    rt::TraceCapture trace;
    call(made, "solveVelocityConstraints");
    EXPECT_TRUE(trace.contains("not initialized by name"));

    // Contacts of a world that has ended.
    auto ending = std::make_unique<P2World>(P2Vec2(0, 10), false);
    addBox(*ending, P2Body::p2_dynamicBody, 0, 0, 0.5, 0.5);
    addBox(*ending, P2Body::p2_dynamicBody, 0.8, 0, 0.5, 0.5);
    ending->step(0.01, 3, 3);
    ASSERT_TRUE(ending->getContactList());
    call(
        made, "initialize",
        {Value(step), Value(rt::List::make({boxed(ending->getContactList())})), Value(1), Value()});
    ending.reset();
    trace.clear();
    call(made, "solveVelocityConstraints");
    EXPECT_TRUE(trace.contains("world has ended"));

    // A solver reached through a box that borrows it has no instance to tie a record to.
    Value borrowed = rt::getField(*obj(rt::getField(*obj(w), "m_island")), "m_contactSolver");
    ASSERT_EQ(rt::Conv<P2ContactSolver*>::from(borrowed), &world.m_contactSolver);
    trace.clear();
    call(obj(borrowed), "initialize", {Value(step), contacts, Value(1), Value()});
    EXPECT_TRUE(trace.contains("only a solver made by name"));

    // A contact that is in no world's list is not taken.
    trace.clear();
    rt::Ref factory = rt::createInstance("physics2d.dynamics.contacts.P2ContactFactory", {});
    Value loose = call(factory, "create", {boxed(a->getFixtureList()), boxed(b->getFixtureList())});
    call(made, "initialize", {Value(step), Value(rt::List::make({loose})), Value(1), Value()});
    EXPECT_TRUE(trace.contains("listed in one world"));
    made.reset();
}

}  // namespace

namespace {

// The library keeps user data as a plain pointer. Written by name (field or setter), a script's
// object is kept alive while the world lives, until it is replaced or cleared by name; user data
// that the owner's code set (the engine's actors) is not replaced by name.
TEST_F(FenceByName, UserDataByNameIsKeptAliveAndTheOwnersStays) {
    P2Fixture* fixture = b->getFixtureList();
    struct Holder {
        const char* what;
        Value target;
        const char* setter;
        std::function<rt::Object*()> read;
    };
    const Holder holders[] = {
        {"body", boxed(a), "setUserData", [&] { return a->getUserData(); }},
        {"fixture", boxed(fixture), "SetUserData", [&] { return fixture->getUserData(); }},
        {"joint", boxed(joint), "setUserData", [&] { return joint->getUserData(); }}};
    for (const Holder& h : holders) {
        SCOPED_TRACE(h.what);
        std::weak_ptr<rt::Object> first;
        {
            rt::Ref mine = rt::List::make();
            first = mine;
            rt::setField(*obj(h.target), "m_userData", Value(mine));
        }
        ASSERT_FALSE(first.expired()) << "the world keeps the script's object";
        EXPECT_EQ(h.read(), first.lock().get());
        EXPECT_EQ(rt::getField(*obj(h.target), "m_userData").asObject(), first.lock());
        rt::Ref next = rt::List::make();
        call(obj(h.target), h.setter, {Value(next)});
        EXPECT_TRUE(first.expired()) << "a replaced object is let go";
        EXPECT_EQ(h.read(), next.get());
        call(obj(h.target), h.setter, {Value()});
        EXPECT_EQ(h.read(), nullptr);
    }

    rt::Ref owners = rt::List::make();
    c->setUserData(owners.get());
    rt::TraceCapture trace;
    rt::setField(*obj(boxed(c)), "m_userData", Value());
    call(obj(boxed(c)), "setUserData", {Value(rt::List::make())});
    EXPECT_TRUE(trace.contains("not replaced by name"));
    EXPECT_EQ(c->getUserData(), owners.get());
    expectSteppedWithEveryBody(3);
}

}  // namespace

namespace {

// What keeps an object made by name alive, to watch it end.
std::weak_ptr<void> lifeOf(const rt::Ref& made) {
    if (auto* box = dynamic_cast<rt::Box*>(made.get())) return box->root();
    return made;
}

// Where the instance behind a value is (a box may borrow it).
const void* where(const Value& v) {
    if (auto* box = dynamic_cast<rt::Box*>(v.asObject().get())) return box->root().get();
    return v.asObject().get();
}

// Objects kept for pointers whose holders have ended are let go at the next such write.
void aLaterLook() {
    rt::setField(*rt::createInstance("physics2d.dynamics.P2FixtureDef", {}), "shape", Value());
}

// A plain pointer member written by name from a script's object keeps that object alive while
// the instance holding the member lives: the script may drop its own reference, and the member
// never points at a freed object. Writing null, or the holder's end, lets it go.
TEST_F(FenceByName, PointersWrittenByNameKeepTheirObjects) {
    struct Pointer {
        const char* holderClass;
        const char* member;
        const char* objectClass;
    };
    for (const Pointer& p :
         {Pointer{"physics2d.collision.P2SeparationFunction", "m_proxyA",
                  "physics2d.collision.P2DistanceProxy"},
          Pointer{"physics2d.collision.P2ContactPoint", "shape2",
                  "physics2d.collision.shapes.P2CircleShape"},
          Pointer{"physics2d.collision.shapes.P2EdgeShape", "m_nextEdge",
                  "physics2d.collision.shapes.P2EdgeShape"},
          Pointer{"physics2d.dynamics.P2FixtureDef", "shape",
                  "physics2d.collision.shapes.P2PolygonShape"},
          Pointer{"physics2d.dynamics.P2BodyDef", "userData", "physics2d.common.math.P2Vec2"},
          Pointer{"physics2d.dynamics.joints.P2DistanceJointDef", "userData",
                  "physics2d.common.math.P2Vec3"}}) {
        SCOPED_TRACE(std::string(p.holderClass) + "." + p.member);
        rt::Ref holder = rt::createInstance(p.holderClass, {});
        ASSERT_TRUE(holder);
        std::weak_ptr<void> first, second;
        {
            rt::Ref object = rt::createInstance(p.objectClass, {});
            ASSERT_TRUE(object);
            first = lifeOf(object);
            rt::setField(*holder, p.member, Value(object));
        }
        ASSERT_FALSE(first.expired());
        Value read = rt::getField(*holder, p.member);
        ASSERT_TRUE(read.isObject());
        EXPECT_EQ(where(read), first.lock().get());
        read = Value();
        rt::setField(*holder, p.member, Value());
        EXPECT_TRUE(first.expired()) << "null lets it go";
        {
            rt::Ref object = rt::createInstance(p.objectClass, {});
            second = lifeOf(object);
            rt::setField(*holder, p.member, Value(object));
        }
        holder.reset();
        aLaterLook();
        EXPECT_TRUE(second.expired()) << "the holder's end lets it go";
    }

    // A holder that by-name code only borrows (its owner's code keeps it) keeps the object until
    // the member is written again.
    physics2d::collision::P2ContactPoint point;
    Value borrowed = boxed(&point);
    std::weak_ptr<void> shape;
    {
        rt::Ref circle =
            rt::createInstance("physics2d.collision.shapes.P2CircleShape", {Value(0.5)});
        shape = lifeOf(circle);
        rt::setField(*obj(borrowed), "shape1", Value(circle));
    }
    aLaterLook();
    ASSERT_FALSE(shape.expired());
    EXPECT_EQ(point.shape1->m_radius, 0.5);
    rt::setField(*obj(borrowed), "shape1", Value());
    EXPECT_TRUE(shape.expired());
    EXPECT_EQ(point.shape1, nullptr);
}

// A body, fixture or joint made by name from a definition takes over the user data the script
// wrote there by name: its world keeps it alive once the definition is gone.
TEST_F(FenceByName, UserDataOfADefinitionLivesOnInWhatItMakes) {
    struct Made {
        const char* defClass;
        std::function<Value(const Value& def)> make;
    };
    const Made made[] = {{"physics2d.dynamics.P2BodyDef",
                          [&](const Value& def) { return call(obj(w), "createBody", {def}); }},
                         {"physics2d.dynamics.P2FixtureDef",
                          [&](const Value& def) {
                              rt::setField(
                                  *obj(def), "shape",
                                  Value(rt::createInstance(
                                      "physics2d.collision.shapes.P2CircleShape", {Value(0.5)})));
                              return call(obj(boxed(d)), "createFixture", {def});
                          }},
                         {"physics2d.dynamics.joints.P2DistanceJointDef", [&](const Value& def) {
                              rt::setField(*obj(def), "bodyA", boxed(a));
                              rt::setField(*obj(def), "bodyB", boxed(d));
                              return call(obj(w), "createJoint", {def});
                          }}};
    for (const Made& m : made) {
        SCOPED_TRACE(m.defClass);
        std::weak_ptr<void> data;
        Value object;
        {
            Value def(rt::createInstance(m.defClass, {}));
            rt::Ref mine = rt::List::make();
            data = mine;
            rt::setField(*obj(def), "userData", Value(mine));
            object = m.make(def);
        }
        ASSERT_TRUE(object.isObject());
        aLaterLook();  // the definition is gone
        ASSERT_FALSE(data.expired()) << "the world keeps it for what was made";
        EXPECT_EQ(rt::getField(*obj(object), "m_userData").asObject(), data.lock());
        rt::setField(*obj(object), "m_userData", Value());  // set by name: replaced by name
        aLaterLook();
        EXPECT_TRUE(data.expired());
    }
}

}  // namespace
