// The actor's body operations in both kinds of mode, body scaling, and the contact records a
// physics actor builds from its contacts.

#include <cmath>
#include <functional>

#include "CollisionFixture.h"
#include "behavior/Script.h"
#include "models/actor/CollisionPoint.h"
#include "physics2d/P2Classes.h"
#include "physics2d/dynamics/P2Fixture.h"
#include "physics2d/dynamics/contacts/P2PolygonContact.h"
#include "rt/Trace.h"

using namespace actortest;
using com::vennic::models::actor::CollisionPoint;
using physics2d::collision::shapes::P2PolygonShape;

namespace {

// Shares CollisionFixture's world and actor helpers. The name only groups the body tests below.
class BodyOps : public CollisionFixture {};

// Without a body, setVelocity takes an angle in degrees and a speed, so 90 degrees at 10 gives
// xSpeed near 0 and ySpeed 10. A zero direction adds nothing. push(1, 0, 100) adds 100 / 100 = 1,
// while applyImpulse(2, 0, 100) adds the full 100, which brings xSpeed to 101. A torque of 5 sets
// rSpeed to -5, with the sign flipped.
TEST_F(BodyOps, WithoutABodyMotionChangesTheSpeedsInDegreesAndPushesAreAHundredthOfImpulses) {
    Engine::NO_PHYSICS = true;
    auto a = box(1, 3, 0, 0);
    a->setVelocity(90, 10);
    EXPECT_NEAR(a->xSpeed, 0, 1e-12);
    EXPECT_EQ(a->ySpeed, 10);
    a->setVelocity(0, 0);
    a->applyImpulse(0, 0, 5);
    EXPECT_EQ(a->xSpeed, 0);
    a->push(1, 0, 100);
    EXPECT_DOUBLE_EQ(a->xSpeed, 1);
    a->applyImpulse(2, 0, 100);
    EXPECT_DOUBLE_EQ(a->xSpeed, 101);
    a->applyTorque(5);
    EXPECT_EQ(a->rSpeed, -5);
    a->disableRotation();
    a->applyTorque(5);
    EXPECT_EQ(a->rSpeed, -5) << "no torque while rotation is off";
    EXPECT_EQ(a->getFriction(), 0);
    EXPECT_EQ(a->getMass(), 0);
    // An angular velocity of pi radians is stored in rSpeed as 180 degrees, and the getter
    // converts it back to radians.
    a->setAngularVelocity(M_PI);
    EXPECT_NEAR(a->rSpeed, 180, 1e-9);
    EXPECT_NEAR(a->getAngularVelocity(), M_PI, 1e-9);
}

// With a body, the calls go to the physics body. Mass comes from the body's fixtures. After
// setMass(2m), an impulse of 4m along x gives a velocity of 4m / 2m = 2.
TEST_F(BodyOps, WithABodyImpulsesMoveItAndMassCallsUseTheBodysOwnData) {
    physicsWorld();
    auto a = box(1, 3, 0, 0);
    a->applyImpulse(0, 0, 5);
    EXPECT_EQ(a->body->getLinearVelocity().x, 0);
    double mass = a->getMass();
    EXPECT_GT(mass, 0) << "a body made from shapes reports its computed mass";
    EXPECT_DOUBLE_EQ(mass, a->body->getMass());
    a->setMass(2 * mass);
    EXPECT_DOUBLE_EQ(a->body->getMass(), 2 * mass);
    EXPECT_DOUBLE_EQ(a->getMass(), 2 * mass);
    a->applyImpulse(1, 0, 4 * mass);
    EXPECT_NEAR(a->getXVelocity(), 2, 1e-9);
    a->setVelocity(90, 3);
    EXPECT_NEAR(a->getYVelocity(), 3, 1e-9);
    a->setFriction(0.25);
    EXPECT_EQ(a->getFriction(), 0.25);
    a->setIgnoreGravity(true);
    EXPECT_TRUE(a->ignoresGravity());
    while (a->body->getFixtureList()) a->body->DestroyFixture(a->body->getFixtureList());
    EXPECT_EQ(a->getFriction(), 0);
    EXPECT_EQ(a->getBounciness(), 0);
}

// A 32-pixel box becomes 3.2 physics units (10 pixels per unit), centred on the actor, so its
// corners are at plus or minus 1.6, listed counter-clockwise from the lower left.
TEST_F(BodyOps, ShapesAreAddedInTheActorsFrameAndScalingMirrorsThemKeepingTheirWinding) {
    physicsWorld();
    auto a = box(1, 3, 0, 0);
    while (a->body->getFixtureList()) a->body->DestroyFixture(a->body->getFixtureList());
    a->addRectangularShape(0, 0, 32, 32);
    auto* poly = dynamic_cast<P2PolygonShape*>(a->getLastCreatedFixture()->getShape());
    ASSERT_TRUE(poly);
    std::vector<std::pair<double, double>> expected{
        {-1.6, -1.6}, {1.6, -1.6}, {1.6, 1.6}, {-1.6, 1.6}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(poly->getVertices()[i].x, expected[i].first, 1e-12);
        EXPECT_NEAR(poly->getVertices()[i].y, expected[i].second, 1e-12);
    }
    auto* box = a->body->getFixtureList();
    while (box->getNext()) box = box->getNext();
    // Make the box lopsided so that mirroring shows.
    auto* p = static_cast<P2PolygonShape*>(a->getLastCreatedFixture()->getShape());
    // Setting the shape to a 2 by 1 rectangle that starts at the origin puts the vertices off the
    // body's centre, so a mirror visibly moves them.
    p->setAsVector({P2Vec2(0, 0), P2Vec2(2, 0), P2Vec2(2, 1), P2Vec2(0, 1)}, 4);
    auto before = std::vector<P2Vec2>(p->getVertices().begin(), p->getVertices().begin() + 4);
    P2Vec2 c = a->body->getLocalCenter();
    // Mirroring on x reflects each vertex about the local centre (x becomes 2c.x - x). It also
    // reverses the vertex order, because a reflection alone would turn the polygon clockwise.
    a->scaleBody(-1, 1);
    for (int i = 0; i < 4; ++i) {
        const P2Vec2& v = p->getVertices()[i];
        const P2Vec2& w = before[3 - i];
        EXPECT_NEAR(v.x, 2 * c.x - w.x, 1e-9) << "mirrored on x, order reversed, vertex " << i;
        EXPECT_NEAR(v.y, w.y, 1e-9);
    }
    // This is the z part of the cross product of edges 0 to 1 and 0 to 2. It is positive only when
    // the first three vertices turn counter-clockwise.
    double cross = (p->getVertices()[1].x - p->getVertices()[0].x) *
                       (p->getVertices()[2].y - p->getVertices()[0].y) -
                   (p->getVertices()[1].y - p->getVertices()[0].y) *
                       (p->getVertices()[2].x - p->getVertices()[0].x);
    EXPECT_GT(cross, 0) << "still counter-clockwise";
    // Scale is absolute, not added up: going back to (1, 1) restores the exact starting vertices
    // in their starting order.
    a->scaleBody(1, 1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(p->getVertices()[i].x, before[i].x, 1e-9);
        EXPECT_NEAR(p->getVertices()[i].y, before[i].y, 1e-9);
    }
}

// Shapes and scales a script may give that the physics library cannot hold (no area along an
// edge, a corner that is not a number, a zero scale) are traced and change nothing, where they
// used to end the game in the library's assertion.
TEST_F(BodyOps, ShapesAndScalesWithoutSizeAreTracedAndLeaveTheBodyAsItWas) {
    // Each call is expected to leave a trace line, add no fixture, and keep the first fixture's
    // vertices bit for bit.
    physicsWorld();
    auto a = box(1, 3, 0, 0);
    const double nan = std::nan("");
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"zero-wide box", [&] { a->addRectangularShape(0, 0, 0, 32); }},
        {"box of NaN size", [&] { a->addRectangularShape(0, 0, nan, 32); }},
        {"corner given twice",
         [&] {
             a->addPolygonalShape({P2Vec2(0, 0), P2Vec2(1, 0), P2Vec2(1, 0), P2Vec2(0, 1)});
         }},
        {"NaN corner",
         [&] {
             a->addPolygonalShape({P2Vec2(0, 0), P2Vec2(nan, 0), P2Vec2(0, 1)});
         }},
        {"zero scale", [&] { a->scaleBody(0, 1); }},
        {"NaN scale", [&] { a->scaleBody(1, nan); }},
    };
    // The only fixture is the one box() made. Its vertices are copied before any call so that
    // changes can be found by exact comparison.
    auto* shape = static_cast<P2PolygonShape*>(a->getLastCreatedFixture()->getShape());
    const std::vector<P2Vec2> before(shape->getVertices().begin(),
                                     shape->getVertices().begin() + shape->getVertexCount());
    for (const auto& [name, call] : calls) {
        rt::TraceCapture trace;
        call();
        EXPECT_FALSE(trace.lines().empty()) << name;
        EXPECT_EQ(a->getLastCreatedFixture()->getShape(), shape) << name << ": no shape added";
        // The body is expected to still hold exactly one fixture, with nothing appended to the
        // list.
        EXPECT_EQ(a->body->getFixtureList()->getNext(), nullptr) << name;
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(shape->getVertices()[i].x, before[i].x) << name << ", vertex " << i;
    }
    // If a rejected scale had been stored, scaling to 2 would count from a wrong base. Doubling
    // the width of edge 0 to 1 shows that the stored scale is still 1.
    a->scaleBody(2, 2);
    EXPECT_NEAR(shape->getVertices()[1].x - shape->getVertices()[0].x,
                2 * (before[1].x - before[0].x), 1e-9)
        << "a later real scale still counts from the body's true size";
}

// A physics actor grown to twice its size reaches a neighbour 8 pixels away only when its body
// follows its scale: a static body and one whose actor does not scale its body keep their size.
TEST_F(BodyOps, GrowingAMovingBodysActorGrowsItsFixturesUnlessStaticOrNotAutoScaled) {
    // The dynamic case is the only one expected to grow. A static body and an actor with autoScale
    // off keep their half-width of 1.6 units.
    struct Case {
        const char* name;
        bool stationary, autoScale, grows;
    };
    for (const Case& c : {Case{"dynamic", false, true, true}, Case{"static", true, true, false},
                          Case{"no auto scale", false, false, false}}) {
        SCOPED_TRACE(c.name);
        physicsWorld();
        auto a = box(1, 3, 0, 0, 32, 32, -1, c.stationary);
        a->autoScale = c.autoScale;
        auto b = box(2, 4, 40, 0);
        std::vector<rt::Value> heard;
        b->collisionListeners->push(rt::Value(recorder(heard)));
        b->collisionListenerCount = 1;
        // The growth to scale 2 takes 0.1 seconds. The 20 steps below, 10 clock units apiece, run
        // well past it, so the scale has finished by the check.
        a->growTo(2, 2, 0.1, rt::Value());
        for (int i = 0; i < 20; ++i) {
            clock += 10;
            engine->update(Engine::STEP_SIZE);
        }
        EXPECT_EQ(a->realScaleX, 2);
        auto* poly = dynamic_cast<P2PolygonShape*>(a->body->getFixtureList()->getShape());
        ASSERT_TRUE(poly);
        double halfWidth = 0;
        for (int i = 0; i < poly->getVertexCount(); ++i)
            halfWidth = std::max(halfWidth, std::abs(poly->getVertices()[i].x));
        // Half the width of a 32-pixel box is 1.6 units. Doubling it gives 3.2, which reaches the
        // neighbour placed at x = 40.
        EXPECT_NEAR(halfWidth, c.grows ? 3.2 : 1.6, 1e-9);
        EXPECT_EQ(!heard.empty(), c.grows) << "the neighbour is touched only by a grown body";
        // The world is rebuilt for each case, so the actors made in this case are destroyed and
        // the registry is emptied. Otherwise they would leak into the next case's world.
        for (auto& m : made) m->destroy();
        made.clear();
        engine->allActors.clear();
    }
}

TEST_F(BodyOps, ScriptGravityAndContinuousCollisionFollowTheMode) {
    using com::vennic::behavior::Script;
    Engine::NO_PHYSICS = true;
    // A new world sets the process-wide switches to their defaults: continuous physics off.
    physics2d::dynamics::P2World(P2Vec2(0, 0), false);
    // With physics off there is no world, so the gravity is written into Script::dummyVec. The
    // same reference comes back on every call.
    Script::setGravity(1, 2);
    auto& g = Script::getGravity();
    EXPECT_EQ(g.x, 1);
    EXPECT_EQ(g.y, 2);
    EXPECT_EQ(&g, &Script::getGravity());
    EXPECT_EQ(&g, &Script::dummyVec);
    // 100 pixels are 10 physics units. A round trip from pixels to units and back returns the same
    // whole number.
    EXPECT_EQ(Script::toPhysicalUnits(100), 10);
    EXPECT_EQ(Script::toPixelUnits(Script::toPhysicalUnits(37)), 37);
    auto simple = box(1, 3, 0, 0);
    // A bodiless actor only keeps a continuousCollision flag. The world-wide switch stays off.
    Script::makeActorNotPassThroughTerrain(simple);
    EXPECT_TRUE(simple->continuousCollision);
    EXPECT_FALSE(physics2d::dynamics::P2World::getContinuousPhysics());
    physicsWorld();
    Script::setGravity(0, 7);
    // With a world, setGravity writes the world's own gravity vector, and getGravity hands out
    // that same object.
    EXPECT_EQ(engine->world->getGravity().y, 7);
    EXPECT_EQ(&Script::getGravity(), &engine->world->getGravity());
    {
        // By name too: the world's own vector, one object at every call; writing through it
        // changes the world's gravity.
        const rt::ClassInfo& script = Script::staticClass();
        rt::Value g = rt::callStatic(script, "getGravity", {});
        ASSERT_TRUE(g.isObject());
        EXPECT_EQ(rt::callStatic(script, "getGravity", {}).asObject(), g.asObject());
        EXPECT_EQ(g.asObject()->classInfo()->name(), "physics2d.common.math.P2Vec2");
        rt::setField(*g.asObject(), "x", rt::Value(-4.0));
        EXPECT_EQ(engine->world->getGravity().x, -4);
        const std::vector<rt::Value> args = {rt::Value(0.0), rt::Value(9.0)};
        // setGravity writes into the same object that was handed out earlier, so the earlier
        // handle reads the new y of 9.
        rt::callStatic(script, "setGravity", args);
        EXPECT_EQ(rt::getField(*g.asObject(), "y").asFloat(), 9);
        // The world's own getGravity by name answers that same object.
        rt::Value own = rt::callMethod(*rt::borrowBox(engine->world.get()), "getGravity", {});
        EXPECT_EQ(own.asObject(), g.asObject());
    }
    // A null actor turns continuous physics on for the whole world.
    Script::makeActorNotPassThroughTerrain(nullptr);
    EXPECT_TRUE(physics2d::dynamics::P2World::getContinuousPhysics());
    auto bodied = box(2, 3, 0, 0);
    // An actor that has a body is made a bullet on its own body.
    Script::makeActorNotPassThroughTerrain(bodied);
    EXPECT_TRUE(bodied->body->isBullet());
    // Continuous physics is a process-wide switch, so it is turned back off to keep later tests
    // from inheriting it.
    engine->world->setContinuousPhysics(false);
}

// Every test here runs with a physics world. heard gathers each collision record passed to the
// recorder listener, and last() returns the newest record, or null if none has arrived.
class Contacts : public CollisionFixture {
protected:
    std::vector<rt::Value> heard;
    void SetUp() override {
        CollisionFixture::SetUp();
        physicsWorld(20);
    }
    // The listener is pushed and collisionListenerCount is set to 1 together, in the same way for
    // every listened actor.
    void listen(const ActorRef& a) {
        a->collisionListeners->push(rt::Value(recorder(heard)));
        a->collisionListenerCount = 1;
    }
    CollisionRef last() { return heard.empty() ? nullptr : heard.back().as<Collision>(); }
};

// The static ground lies below the box. Sixty steps let the box fall onto it and come to rest, so
// the contact is a settled one.
TEST_F(Contacts, ARestingContactKeepsItsFirstSidesAndReportsEveryPointIncludingOnesAtZero) {
    auto ground = box(2, 4, -100, 32, 300, 32, -1, true);
    auto a = box(1, 3, 0, 0);  // its left edge lies on x = 0
    a->disableRotation();
    listen(a);
    steps(60);
    auto r = last();
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->thisFromBottom && r->otherFromTop);
    EXPECT_FALSE(r->thisFromTop || r->thisFromLeft || r->thisFromRight);
    EXPECT_TRUE(r->thisCollidedWithActor && r->otherCollidedWithActor);
    // A flat box resting on flat ground gives two manifold points, one at each bottom corner. One
    // corner sits on x = 0, so a point whose coordinate is zero must still be counted.
    ASSERT_EQ(r->points->size(), 2);
    bool atZero = false;
    for (const auto& v : r->points->items())
        atZero = atZero || std::abs(v.as<CollisionPoint>()->x) < 1e-9;
    EXPECT_TRUE(atZero) << "a point at x = 0 is a point";
    heard.clear();
    // Moving the box upward keeps the same contact. The listener is expected to get the same
    // record object, with the sides it had at first.
    a->body->setLinearVelocity(P2Vec2(0, -2));
    steps(1);
    ASSERT_TRUE(last());
    EXPECT_EQ(last(), r) << "one record per contact, its sides kept";
    EXPECT_TRUE(last()->thisFromBottom);
}

TEST_F(Contacts, ASensorContactHasItsKindsButNoPointsOrSides) {
    auto solid = box(2, 4, -100, 64, 300, 32, -1, true);
    auto a = box(1, 3, 0, 0);
    a->disableRotation();
    listen(a);
    // The new sensor's contact must not reuse the points computed here for the ground contact.
    steps(60);  // a fresh manifold with points is computed for the resting contact
    auto shape =
        std::shared_ptr<const physics2d::collision::shapes::P2Shape>(Actor::createBox(32, 32));
    // The constructor's flags are passed positionally. Together they give a sensor actor in group
    // 5 with a 32 by 32 box shape.
    auto sensor =
        std::make_shared<Actor>(engine.get(), 3, 5, 1.6, 1.6, 0, 32, 32, nullptr, nullptr, nullptr,
                                nullptr, true, true, false, false, shape, -1, true, false, 0);
    enter(sensor, 5);
    heard.clear();
    steps(2);
    CollisionRef sensed;
    // The box can also report the ground contact in these steps, so the sensor's record is picked
    // out by its otherActor.
    for (const auto& v : heard)
        if (v.as<Collision>()->otherActor == sensor) sensed = v.as<Collision>();
    ASSERT_TRUE(sensed);
    EXPECT_TRUE(sensed->thisCollidedWithSensor);
    EXPECT_TRUE(sensed->thisCollidedWithActor);
    EXPECT_TRUE(sensed->points->empty()) << "nothing taken over from the last contact's manifold";
    EXPECT_FALSE(sensed->thisFromBottom || sensed->thisFromTop || sensed->thisFromLeft ||
                 sensed->thisFromRight);
}

TEST_F(Contacts, AnActorThatTakesNoPartInCollisionsIsReportedByNeither) {
    auto ground = box(2, 4, -100, 32, 300, 32, -1, true);
    auto a = box(1, 3, 0, 0);
    listen(a);
    listen(ground);
    steps(40);
    EXPECT_FALSE(heard.empty());
    // With handlesCollisions off, neither this actor nor its partner gets a record for their
    // shared contact.
    a->handlesCollisions = false;
    heard.clear();
    steps(2);
    EXPECT_TRUE(heard.empty());
    EXPECT_GT(a->contactCount, 0) << "the contact is still recorded";
    int before = a->contactCount, records = a->collisionsCount;
    // This contact was never added to the actor. Removing it must leave both the contact count and
    // the record count unchanged.
    physics2d::dynamics::contacts::P2PolygonContact never;
    never.key = 4999;
    a->removeContact(&never);
    EXPECT_EQ(a->contactCount, before);
    EXPECT_EQ(a->collisionsCount, records);
}

TEST_F(Contacts, ARecycledOrRemovedActorLeavesTheRegionOnceAndKeepsNothing) {
    // The region covers 200 by 200 pixels. Gravity is set to zero, so the box at (50, 50) stays
    // inside instead of falling out.
    auto region = engine->createBoxRegion(0, 0, 200, 200);
    std::vector<rt::Value> exits;
    region->whenActorExitsListeners->push(rt::Value(recorder(exits)));
    engine->world->setGravity(P2Vec2(0, 0));
    auto a = box(1, 3, 50, 50);
    steps(2);
    EXPECT_TRUE(region->containsActor(a));
    // Removing the actor must report exactly one exit, even though it is taken out of the region
    // as it leaves the scene.
    engine->removeActor(a);
    steps(2);
    EXPECT_EQ(exits.size(), 1u);
    EXPECT_FALSE(region->containsActor(a));
    auto b = box(2, 3, 50, 50);
    steps(2);
    // Ending the region must also end the region contacts that b still holds.
    engine->removeRegion(region->ID);
    steps(2);
    EXPECT_FALSE(b->regionContacts->size() > 0) << "the region's contacts ended with it";
}

}  // namespace
