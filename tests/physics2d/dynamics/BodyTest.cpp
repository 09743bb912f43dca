/*
 * Tests bodies, fixtures, controllers and world queries by calling the C++ types directly, each
 * case building its own world and advancing it with step(0.01, 3, 3). Contacts are created during
 * a step and broad-phase boxes are refreshed during a step, so cases step the world before
 * asserting on contacts, contact lists or proxy AABBs. Some cases write world flags or body fields
 * directly to reach a state, such as a locked world, that is otherwise only seen mid-step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SceneKit.h"
#include "physics2d/dynamics/controllers/P2Controller.h"
#include "rt/TextError.h"

using namespace scenekit;
using physics2d::collision::shapes::P2MassData;

// A box with half-extents 1 and density 1 has area 4, so mass 4 and inertia m(w²+h²)/12 =
// 4·(4+4)/12 = 8/3, giving m_invI = 3/8 = 0.375. Fixing the rotation clears both the inertia and
// its inverse.
TEST(Body, MassFromFixtures) {
    P2World w(P2Vec2(0, 0), true);
    P2Body* box = addBox(w, P2Body::p2_dynamicBody, 0, 0, 1, 1);
    EXPECT_DOUBLE_EQ(box->getMass(), 4);
    EXPECT_DOUBLE_EQ(box->getInertia(), 8.0 / 3.0);
    EXPECT_DOUBLE_EQ(box->m_invI, 0.375);
    box->setFixedRotation(true);
    EXPECT_EQ(box->getInertia(), 0);
    EXPECT_EQ(box->m_invI, 0);

    // With density 0 the fixtures give mass 0, and a dynamic body then falls back to mass 1
    // (inverse 1) with no rotational inertia.
    P2Body* weightless = addBox(w, P2Body::p2_dynamicBody, 0, 0, 1, 1, 0);
    EXPECT_EQ(weightless->getMass(), 1);
    EXPECT_EQ(weightless->m_invMass, 1);
    EXPECT_EQ(weightless->getInertia(), 0);

    // An off-centre fixture moves the centre of mass; inertia is about that centre.
    P2BodyDef bd;
    bd.type = P2Body::p2_dynamicBody;
    P2Body* b = w.createBody(bd);
    P2CircleShape c(1);
    c.m_p.set(2, 0);
    b->createFixture2(c, 1);
    EXPECT_EQ(b->getLocalCenter(), P2Vec2(2, 0));
    EXPECT_EQ(b->getWorldCenter(), P2Vec2(2, 0));
    // A unit circle of density 1 has mass π and inertia m·r²/2 = π/2 about its own centre, which
    // is now the body's centre, so no offset term is added.
    EXPECT_NEAR(b->getInertia(), M_PI * 0.5, 1e-12);

    // setMassData: mass <= 0 becomes 1; inertia is taken about the given centre.
    P2MassData md;
    md.mass = 0;
    md.I = 3;
    md.center.set(1, 0);
    // The given mass 0 is replaced by 1. I = 3 is taken about the given centre (1, 0), so the
    // inertia about that centre is 3 − 1·|(1, 0)|² = 2.
    b->setMassData(md);
    EXPECT_EQ(b->getMass(), 1);
    EXPECT_EQ(b->getInertia(), 2);
    // An inertia record not above m|c|^2 leaves the body without rotation instead of a
    // negative inverse inertia.
    md.I = 0.5;
    // Here 0.5 − 1·1² = −0.5, which is not positive, so the inverse inertia is left at 0.
    b->setMassData(md);
    EXPECT_EQ(b->m_invI, 0);
}

// A static body ignores a velocity write, while a kinematic body keeps it. Forces and impulses on
// a sleeping kinematic body neither wake it nor accumulate in m_force.
TEST(Body, TypeAndMotionRules) {
    P2World w(P2Vec2(0, 0), true);
    P2Body* s = addBox(w, P2Body::p2_staticBody, 0, 0, 1, 1);
    P2Body* k = addBox(w, P2Body::p2_kinematicBody, 5, 0, 1, 1);
    s->setLinearVelocity(P2Vec2(1, 1));
    k->setLinearVelocity(P2Vec2(1, 1));
    EXPECT_EQ(s->getLinearVelocity(), P2Vec2(0, 0));
    EXPECT_EQ(k->getLinearVelocity(), P2Vec2(1, 1));
    k->setAwake(false);
    k->applyForce(P2Vec2(10, 0), k->getWorldCenter());
    k->applyImpulse(P2Vec2(10, 0), k->getWorldCenter());
    EXPECT_FALSE(k->isAwake());
    EXPECT_EQ(k->m_force, P2Vec2(0, 0));

    P2Body* d = addBox(w, P2Body::p2_dynamicBody, 10, 0, 1, 1);
    d->setLinearVelocity(P2Vec2(3, 0));
    d->setAngularVelocity(2);
    // Putting a dynamic body to sleep zeroes its velocities. The second velocity write then checks
    // that turning the body static zeroes them again, wakes it and drops its mass to 0.
    d->setAwake(false);
    EXPECT_EQ(d->getLinearVelocity(), P2Vec2(0, 0));
    d->setLinearVelocity(P2Vec2(3, 0));
    d->setType(P2Body::p2_staticBody);
    EXPECT_EQ(d->getLinearVelocity(), P2Vec2(0, 0));
    EXPECT_EQ(d->getAngularVelocity(), 0);
    EXPECT_TRUE(d->isAwake());
    EXPECT_EQ(d->getMass(), 0);

    P2Body* sleeper = addBox(w, P2Body::p2_dynamicBody, 20, 0, 1, 1);
    sleeper->setAwake(false);
    // Forbidding sleep wakes a body that was asleep.
    sleeper->setSleepingAllowed(false);
    EXPECT_TRUE(sleeper->isAwake());

    // applyForce off the centre adds torque.
    sleeper->applyForce(P2Vec2(0, 2), P2Vec2(21, 0));
    // The torque is r × F with r = (21, 0) − (20, 0) = (1, 0) and F = (0, 2), so 1·2 − 0·0 = 2.
    EXPECT_EQ(sleeper->m_torque, 2);
}

// setPositionFast moves the transform and world centre at once but leaves the fixture's
// broad-phase AABB where it was. The next step synchronises it: around x = 5 with half-width 1,
// the lower bound ends up above 3.5.
TEST(Body, FastMoveLeavesProxiesUntilTheNextStep) {
    P2World w(P2Vec2(0, 0), true);
    P2Body* b = addBox(w, P2Body::p2_dynamicBody, 0, 0, 1, 1);
    P2Fixture* f = b->getFixtureList();
    physics2d::collision::P2AABB fat = f->m_proxy->aabb;
    b->setPositionFast(P2Vec2(5, 0));
    EXPECT_EQ(b->getPosition(), P2Vec2(5, 0));
    EXPECT_EQ(b->getWorldCenter(), P2Vec2(5, 0));
    EXPECT_EQ(f->m_proxy->aabb.lowerBound, fat.lowerBound);
    w.step(0.01, 3, 3);
    EXPECT_GT(f->m_proxy->aabb.lowerBound.x, 3.5);
}

TEST(Body, LockedWorldRefusesChanges) {
    P2World w(P2Vec2(0, 0), true);
    P2Body* b = addBox(w, P2Body::p2_dynamicBody, 0, 0, 1, 1);
    // Setting e_locked by hand stands for being inside a step. Fixture and body creation answer
    // nullptr, setPositionAndAngle is ignored and setMassData throws. The flag is cleared again
    // before the world goes out of scope.
    w.m_flags |= P2World::e_locked;
    P2PolygonShape box = P2PolygonShape::asBox(1, 1);
    EXPECT_EQ(b->createFixture2(box, 1), nullptr);
    EXPECT_EQ(w.createBody(P2BodyDef()), nullptr);
    b->setPositionAndAngle(P2Vec2(9, 9), 1);
    EXPECT_EQ(b->getPosition(), P2Vec2(0, 0));
    EXPECT_THROW(b->setMassData(P2MassData()), rt::TextError);
    w.m_flags &= ~P2World::e_locked;
}

TEST(Body, FixtureCopiesAndFilterFlags) {
    P2World w(P2Vec2(0, 0), true);
    P2BodyDef bd;
    bd.type = P2Body::p2_dynamicBody;
    P2Body* b = w.createBody(bd);
    P2PolygonShape shape = P2PolygonShape::asBox(1, 1);
    P2FixtureDef fd;
    fd.shape = &shape;
    // The fixture keeps its own copy of the shape, so the later setAsBox(5, 5) on the local shape
    // leaves vertex 2 at the original corner (1, 1).
    P2Fixture* f = b->createFixture(fd);
    shape.setAsBox(5, 5);
    EXPECT_EQ(static_cast<P2PolygonShape*>(f->getShape())->m_vertices[2], P2Vec2(1, 1));
    P2FilterData fdata = f->getFilterData();
    fdata.maskBits = 0;  // a copy: the fixture keeps its own
    EXPECT_NE(f->getFilterData().maskBits, fdata.maskBits);
    EXPECT_EQ(f->getFilterData().maskBits, 0xFFFF);
    // A fixture def with no shape yields nullptr instead of a fixture.
    EXPECT_EQ(b->createFixture(P2FixtureDef()), nullptr);  // no shape
    P2MassData md = f->getMassData();
    EXPECT_EQ(md.mass, 0);  // density 0

    // Destroying a fixture removes its contacts and proxy.
    addBox(w, P2Body::p2_dynamicBody, 0.5, 0, 1, 1);
    // The boxes at x = 0 and x = 0.5 overlap, so one step creates exactly one contact between
    // them.
    w.step(0.01, 3, 3);
    ASSERT_EQ(w.getContactCount(), 1);
    int proxies = w.getProxyCount();
    // Destroying the fixture removes its contact and its broad-phase proxy, and leaves b with no
    // fixtures.
    b->DestroyFixture(f);
    EXPECT_EQ(w.getContactCount(), 0);
    EXPECT_EQ(w.getProxyCount(), proxies - 1);
    EXPECT_EQ(b->m_fixtureCount, 0);
}

TEST(Body, SplitAndMergeMoveFixtures) {
    P2World w(P2Vec2(0, 0), true);
    P2BodyDef bd;
    bd.type = P2Body::p2_dynamicBody;
    bd.groupID = 5;
    bd.ignoreGravity = true;
    P2Body* b = w.createBody(bd);
    P2PolygonShape left = P2PolygonShape::asOrientedBox(0.5, 0.5, P2Vec2(-1, 0));
    P2PolygonShape right = P2PolygonShape::asOrientedBox(0.5, 0.5, P2Vec2(1, 0));
    b->createFixture2(left, 1);
    P2Fixture* rf = b->createFixture2(right, 1);
    b->setAngularVelocity(1);
    // The predicate selects only rf, so that fixture moves to a new body and the left box stays on
    // b.
    P2Body* other = b->split([&](P2Fixture* f) { return f == rf; });
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->m_fixtureCount, 1);
    EXPECT_EQ(b->m_fixtureCount, 1);
    EXPECT_EQ(rf->getBody(), other);
    // Each piece keeps the rigid motion about the old centre (0, 0): v = w x r.
    EXPECT_NEAR(other->getLinearVelocity().y, 1, 1e-12);
    EXPECT_NEAR(b->getLinearVelocity().y, -1, 1e-12);
    // The new piece takes P2BodyDef defaults, groupID 3 with gravity applied, not b's groupID 5
    // and ignoreGravity.
    EXPECT_EQ(other->groupID, 3);
    EXPECT_FALSE(other->isIgnoringGravity());
    // Merging brings the right box back, and the two symmetric boxes put the local centre back at
    // the origin.
    b->merge(other);
    EXPECT_EQ(b->m_fixtureCount, 2);
    EXPECT_EQ(other->m_fixtureCount, 0);
    EXPECT_NEAR(b->getLocalCenter().x, 0, 1e-15);
    EXPECT_NEAR(b->getLocalCenter().y, 0, 1e-15);
}

TEST(Controllers, EdgesBodiesAndWorldList) {
    P2World w(P2Vec2(0, 0), true);
    P2Body* a = addBox(w, P2Body::p2_dynamicBody, 0, 0, 1, 1);
    P2Body* b = addBox(w, P2Body::p2_dynamicBody, 5, 0, 1, 1);
    struct Counting : physics2d::dynamics::controllers::P2Controller {
        int steps = 0;
        void step(const P2TimeStep&) override { ++steps; }
    } c1, c2;
    // Adding the same body twice gives two entries: three bodies are counted, and a's controller
    // count is 2. removeBody then takes away one entry at a time.
    c1.addBody(a);
    c1.addBody(a);
    c1.addBody(b);
    EXPECT_EQ(c1.m_bodyCount, 3);
    EXPECT_EQ(a->m_controllerCount, 2);
    c1.removeBody(a);
    EXPECT_EQ(c1.m_bodyCount, 2);
    EXPECT_EQ(a->m_controllerCount, 1);
    c2.removeBody(a);  // not held: ignored
    c1.clear();
    EXPECT_EQ(a->m_controllerCount, 0);
    EXPECT_EQ(b->m_controllerCount, 0);

    // c1's m_world is never set to w here, and createController throws. The test below sets
    // m_world first. addController is used instead.
    EXPECT_THROW(w.createController(&c1), rt::TextError);
    w.addController(&c1);
    w.addController(&c2);
    // addController puts each new controller at the head of the list, so c1 (added first) is
    // second when it is removed. c2 is then the only entry and has no successor.
    w.removeController(&c1);  // the former head, now second
    EXPECT_EQ(w.m_controllerList, &c2);
    EXPECT_EQ(c2.m_next, nullptr);
    EXPECT_EQ(w.m_controllerCount, 1);
    // Only controllers still in the world's list are stepped, so c1 sees no step.
    w.step(0.01, 3, 3);
    EXPECT_EQ(c2.steps, 1);
    EXPECT_EQ(c1.steps, 0);
    c2.addBody(b);
    // Destroying a body removes it from every controller that holds it.
    w.destroyBody(b);
    EXPECT_EQ(c2.m_bodyCount, 0);
    w.destroyController(&c2);
    EXPECT_EQ(w.m_controllerList, nullptr);
}

TEST(World, QueriesAndRayCasts) {
    P2World w(P2Vec2(0, 0), true);
    // On an empty world both ray casts report nothing.
    EXPECT_EQ(w.rayCastOne(P2Vec2(-10, 0), P2Vec2(10, 0)), nullptr);
    EXPECT_TRUE(w.rayCastAll(P2Vec2(-10, 0), P2Vec2(10, 0)).empty());
    P2Body* far = addBox(w, P2Body::p2_staticBody, 6, 0, 1, 1);
    P2Body* near = addBox(w, P2Body::p2_staticBody, -6, 0, 1, 1);
    P2Body* mid = addCircle(w, P2Body::p2_staticBody, 0, 0, 1);
    w.step(0.01, 3, 3);
    // rayCastOne returns the fixture nearest the ray's start, so reversing the ray picks the box
    // on the other side. rayCastAll reports all three bodies the ray crosses.
    EXPECT_EQ(w.rayCastOne(P2Vec2(-10, 0), P2Vec2(10, 0))->getBody(), near);
    EXPECT_EQ(w.rayCastOne(P2Vec2(10, 0), P2Vec2(-10, 0))->getBody(), far);
    EXPECT_EQ(w.rayCastAll(P2Vec2(-10, 0), P2Vec2(10, 0)).size(), 3u);

    std::vector<P2Body*> hits;
    // (0.5, 0.5) lies about 0.71 from the circle's centre, inside its radius 1, and outside both
    // boxes.
    w.queryPoint(
        [&](P2Fixture* f) {
            hits.push_back(f->getBody());
            return true;
        },
        P2Vec2(0.5, 0.5));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], mid);
    hits.clear();
    w.queryPoint(
        [&](P2Fixture* f) {
            hits.push_back(f->getBody());
            return true;
        },
        P2Vec2(0.9, 0.9));
    // (0.9, 0.9) lies about 1.27 from the centre, so the point test rejects it even though it lies
    // inside the circle's bounding box.
    EXPECT_TRUE(hits.empty());  // inside the box of the circle only
    P2CircleShape probe(0.5);
    physics2d::common::math::P2Transform xf;
    xf.setIdentity();
    xf.position.set(7.4, 0);
    // The probe of radius 0.5 at x = 7.4 reaches down to 6.9, which overlaps the far box spanning
    // x 5 to 7 and nothing else.
    w.queryShape(
        [&](P2Fixture* f) {
            hits.push_back(f->getBody());
            return true;
        },
        probe, &xf);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], far);
    int visited = 0;
    // A callback returning false stops the query after the first fixture it is given.
    w.queryAABB(
        [&](P2Fixture*) {
            ++visited;
            return false;
        },
        physics2d::collision::P2AABB(P2Vec2(-100, -100), P2Vec2(100, 100)));
    EXPECT_EQ(visited, 1);
}

TEST(World, AnAssertionInsideAStepDoesNotLeaveTheWorldLocked) {
    P2World w(P2Vec2(0, 0), true);
    P2Body* b = addBox(w, P2Body::p2_dynamicBody, 0, 0, 1, 1);
    struct Throwing : physics2d::dynamics::controllers::P2Controller {
        void step(const P2TimeStep&) override { throw rt::TextError("Assertion Failed"); }
    } bad;
    bad.m_world = &w;
    // m_world is set before createController; the controller throws from its step, in the middle
    // of the world's step.
    w.createController(&bad);
    EXPECT_THROW(w.step(0.01, 3, 3), rt::TextError);
    // After the exception the world is no longer locked, so createBody succeeds again.
    EXPECT_FALSE(w.isLocked());
    EXPECT_NE(w.createBody(P2BodyDef()), nullptr);
    w.destroyController(&bad);
    (void)b;
}

TEST(World, DestroyBodyTakesItsContactsAndAParkedBodyGoesWithTheWorld) {
    P2World w(P2Vec2(0, 0), true);
    P2Body* a = addBox(w, P2Body::p2_dynamicBody, 0, 0, 1, 1);
    P2Body* b = addBox(w, P2Body::p2_dynamicBody, 0.5, 0, 1, 1);
    w.step(0.01, 3, 3);
    ASSERT_EQ(w.getContactCount(), 1);
    int bodies = w.getBodyCount();
    // Destroying a removes the shared contact from the world and from b's contact list as well.
    w.destroyBody(a);
    EXPECT_EQ(w.getContactCount(), 0);
    EXPECT_EQ(b->getContactList(), nullptr);
    EXPECT_EQ(w.getBodyCount(), bodies - 1);
    // A parked body (a recycled actor's) is still freed with the world.
    w.parkBody(b);
    w.step(0.01, 3, 3);
}

// A merge moves fixtures whose contacts stay linked to the body they were made with; destroying
// such a contact later must unlink it from that body's list, not from the fixture's new body's.
TEST(Body, ContactsOfMergedFixturesLeaveTheListsTheyWereLinkedInto) {
    // Gravity is +10 in y. The ground spans y 0 to 1, and the dynamic boxes span y −1 to 0, so
    // they sit on its top face. Ten steps give both of them ground contacts.
    P2World w(P2Vec2(0, 10), false);
    P2Body* ground = addBox(w, P2Body::p2_staticBody, 0, 0.5, 10, 0.5);
    P2Body* a = addBox(w, P2Body::p2_dynamicBody, -3, -0.5, 0.5, 0.5);
    P2Body* b = addBox(w, P2Body::p2_dynamicBody, 3, -0.5, 0.5, 0.5);
    for (int i = 0; i < 10; ++i) w.step(0.01, 3, 3);
    ASSERT_NE(b->getContactList(), nullptr);
    a->merge(b);  // b's fixture (and its contact with the ground, linked to b) now belongs to a
    // At y = −20 the merged body's fixtures, including the one moved over from b, no longer
    // overlap the ground. The following steps end every ground contact.
    a->setPositionAndAngle(P2Vec2(-3, -20), 0);  // lifted clear: every ground contact goes
    for (int i = 0; i < 3; ++i) w.step(0.01, 3, 3);
    EXPECT_EQ(w.getContactCount(), 0);
    EXPECT_EQ(w.getContactList(), nullptr);
    EXPECT_EQ(ground->getContactList(), nullptr);
    EXPECT_EQ(a->getContactList(), nullptr);
    EXPECT_EQ(b->getContactList(), nullptr);
    // b, left empty by the merge, and then a are destroyed; a final step confirms that no contact
    // remains anywhere.
    w.destroyBody(b);
    w.destroyBody(a);
    w.step(0.01, 3, 3);
    EXPECT_EQ(w.getContactCount(), 0);
}
