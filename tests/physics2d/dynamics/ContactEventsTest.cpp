/*
 * Tests how contacts are made, filtered and reported. The contact factory picks a contact class
 * for a fixture pair, sets which fixture is A, returns null for an edge-edge pair and hands a
 * destroyed contact out again. The default filter decides by fixture groups and the static
 * P2ContactFilter::collisionMap, so the tests that rewrite that map hold a StaticsGuard for their
 * length. Contact owners get keys and keep contact tables and counts, keys wrap without reusing a
 * live contact's key, and regions track actors. A plain joint definition makes no joint.
 */
#include <gtest/gtest.h>

#include "SceneKit.h"
#include "physics2d/dynamics/P2ContactListener.h"
#include "physics2d/dynamics/contacts/P2PolyAndCircleContact.h"
#include "physics2d/dynamics/contacts/P2PolyAndEdgeContact.h"
#include "physics2d/dynamics/joints/P2JointDef.h"

using namespace scenekit;
using physics2d::dynamics::contacts::P2Contact;

// Covers kind and order: circle-then-poly gives a poly-and-circle contact with the polygon as
// fixture A. Edge and poly give a poly-and-edge contact with the edge as A in either order.
TEST(ContactFactory, KindsOrderNullPairsAndPooling) {
    P2World w(P2Vec2(0, 0), true);
    P2Body* a = addBox(w, P2Body::p2_dynamicBody, 0, 0, 1, 1);
    P2Body* b = addCircle(w, P2Body::p2_dynamicBody, 0, 0, 1);
    P2BodyDef bd;
    P2Body* e = w.createBody(bd);
    P2EdgeShape edgeShape(P2Vec2(-1, 0), P2Vec2(1, 0));
    P2Fixture* edge = e->createFixture2(edgeShape);
    P2Fixture* edge2 = e->createFixture2(edgeShape);
    P2Fixture* poly = a->getFixtureList();
    P2Fixture* circle = b->getFixtureList();
    auto& factory = w.m_contactManager.m_contactFactory;

    P2Contact* pc = factory.create(circle, poly);
    ASSERT_NE(dynamic_cast<physics2d::dynamics::contacts::P2PolyAndCircleContact*>(pc), nullptr);
    EXPECT_EQ(pc->getFixtureA(), poly);
    // Each contact is destroyed in the loop, so a later create may take it from the pool.
    for (auto order : {std::make_pair(edge, poly), std::make_pair(poly, edge)}) {
        P2Contact* c = factory.create(order.first, order.second);
        ASSERT_NE(dynamic_cast<physics2d::dynamics::contacts::P2PolyAndEdgeContact*>(c), nullptr);
        EXPECT_EQ(c->getFixtureA(), edge);
        factory.destroy(c);
    }
    // Two edges of one body give null rather than a contact.
    EXPECT_EQ(factory.create(edge, edge2), nullptr);
    factory.destroy(pc);
    // The pair is given in the reverse order of the first create, yet the pooled object comes
    // back, so pooling goes by pair of kinds, not by argument order.
    EXPECT_EQ(factory.create(poly, circle), pc);  // reused before anything new is made
}

TEST(ContactFilter, GroupsAndTheCollisionMatrix) {
    StaticsGuard guard;
    // Rows 1 and 3 hold four entries, the others five. Row 1 column 1 and row 3 column 3 are
    // false. So {3,3} is refused while {3,1} collides through map[3][1]. The two -1000 cases
    // differ only in body A's group: with 4 they follow map[4][4], true, and with 3 they follow
    // map[3][3], false.
    P2ContactFilter::collisionMap = {{true, true, true, true, true},
                                     {true, false, true, true},
                                     {true, true, true, true},
                                     {true, true, true, false},
                                     {true, true, true, true, true}};
    P2World w(P2Vec2(0, 0), true);
    P2Body* a = addBox(w, P2Body::p2_dynamicBody, 0, 0, 1, 1);
    P2Body* b = addBox(w, P2Body::p2_dynamicBody, 0, 0, 1, 1);
    P2Fixture* fa = a->getFixtureList();
    P2Fixture* fb = b->getFixtureList();
    P2ContactFilter& filter = P2ContactFilter::p2_defaultFilter;
    struct Case {
        int gA, gB, bodyA;
        bool collide;
    };
    const Case cases[] = {
        {3, 3, 3, false},    {3, 1, 3, true},      {-1, 3, 3, false}, {-2, -1, 3, false},
        {-2, 1, 3, false},   {-2, -2, 3, true},    {1, -2, 3, false}, {-2, 3, 3, true},
        {-1000, 4, 4, true}, {-1000, 3, 3, false}, {1, 4, 3, false},  // column beyond the row
        {9, 3, 3, false},                                             // no row for the group
    };
    for (const Case& c : cases) {
        fa->groupID = c.gA;
        fb->groupID = c.gB;
        a->groupID = c.bodyA;
        // Only the groups change between cases; the two boxes keep overlapping the whole time.
        EXPECT_EQ(filter.shouldCollide(fa, fb), c.collide) << c.gA << " " << c.gB;
    }
}

TEST(ContactFilter, GroupsDecideWhoPassesThroughWhom) {
    StaticsGuard guard;
    // All pairs collide except map[3][3], so the two stacked boxes can pass through each other
    // while each still lands on the ground, whose fixture is group 1.
    P2ContactFilter::collisionMap = {{true, true, true, true},
                                     {true, true, true, true},
                                     {true, true, true, true},
                                     {true, true, true, false}};
    P2World w(P2Vec2(0, 10), true);
    P2Body* ground = addBox(w, P2Body::p2_staticBody, 0, 0.5, 10, 0.5);
    ground->getFixtureList()->groupID = 1;
    P2Body* low = addBox(w, P2Body::p2_dynamicBody, 0, -0.6, 0.5, 0.5);
    P2Body* high = addBox(w, P2Body::p2_dynamicBody, 0, -1.7, 0.5, 0.5);
    P2Body* ghost = addBox(w, P2Body::p2_dynamicBody, 3, -1, 0.5, 0.5);
    ghost->getFixtureList()->groupID = -1;
    run(w, 200);
    // The ground's top is at y 0 and gravity is +y, so a resting half-height-0.5 box sits at about
    // -0.505, 0.005 into the ground.
    EXPECT_NEAR(low->getPosition().y, -0.505, 0.01);
    EXPECT_NEAR(high->getPosition().y, -0.505, 0.01);      // passed through low
    // 20.1 matches 200 steps of 0.01 under gravity 10 with velocity updated before position: 10 ×
    // 0.0001 × (200·201/2) = 20.1.
    EXPECT_NEAR(ghost->getPosition().y, -1 + 20.1, 1e-9);  // free fall straight through the ground
    EXPECT_EQ(ghost->getContactList(), nullptr);

    // Allowing 3 with 3 and re-flagging: they stack after the next steps.
    P2ContactFilter::collisionMap[3][3] = true;
    // High is lifted above low and woken, so the next steps move it under the changed map.
    high->setPositionAndAngle(P2Vec2(0, -2), 0);
    high->setAwake(true);
    run(w, 200);
    // With map[3][3] now true, high lands on low at about -0.505 - 1 = -1.505.
    EXPECT_NEAR(high->getPosition().y, -1.51, 0.02);
}

TEST(ContactEvents, KeysTablesAndContactCounts) {
    // Reads the key counter before any contact in this test begins.
    int start = P2ContactListener::KEY_LOCK;
    P2World w(P2Vec2(0, 10), true);
    auto terrain = std::make_shared<OwnerDouble>(P2ContactOwner::e_terrain);
    auto actor = std::make_shared<OwnerDouble>();
    P2Body* ground = addBox(w, P2Body::p2_staticBody, 0, 0.5, 10, 0.5);
    setOwner(ground, terrain.get());
    P2Body* box = addBox(w, P2Body::p2_dynamicBody, 0, -0.6, 0.5, 0.5);
    setOwner(box, actor.get());
    // The next key handed out is the counter's value, or 0 once it is past 5000. The stale record
    // sits under that key with count 1, and the expectations below need both cleared when the
    // contact begins there.
    actor->collisions[start > 5000 ? 0 : start] =
        7;  // a stale record under the key about to be reused
    actor->collisionsCount = 1;
    run(w, 30);
    ASSERT_TRUE(w.getContactList()->isTouching());
    int key = w.getContactList()->key;
    EXPECT_EQ(key, start > 5000 ? 0 : start);
    EXPECT_EQ(actor->contactCount, 1);
    EXPECT_EQ(terrain->contactCount, 1);
    EXPECT_EQ(actor->contactsTable.count(key), 1u);
    EXPECT_EQ(actor->collisionsCount, 0);
    // Ten units above the ground, one step is enough to end the contact and drop both owners'
    // counts and the terrain table.
    box->setPositionAndAngle(P2Vec2(0, -10), 0);
    run(w, 1);
    EXPECT_EQ(actor->contactCount, 0);
    EXPECT_EQ(terrain->contactCount, 0);
    EXPECT_TRUE(terrain->contactsTable.empty());
    // The world's contact count must still match its linked list after the end event.
    EXPECT_EQ(w.getContactCount(), listLength(w));
}

// The counter starts at 4990, so the first step's two resting contacts take 4990 and 4991. The
// churner's 5005 begins start at 4992, pass 5000, wrap to 0 and come back round to restKey.
TEST(ContactEvents, KeysWrapAndNeverCollideWithLiveContacts) {
    // A long-lived contact holds a key while thousands of others begin and end: no new contact
    // may take that key, so the owner's table and count stay consistent.
    P2ContactListener::KEY_LOCK = 4990;
    P2World w(P2Vec2(0, 0), false);
    auto floor = std::make_shared<OwnerDouble>(P2ContactOwner::e_terrain);
    auto resting = std::make_shared<OwnerDouble>();
    auto churner = std::make_shared<OwnerDouble>();
    P2Body* ground = addBox(w, P2Body::p2_staticBody, 0, 0.5, 10, 0.5);
    setOwner(ground, floor.get());
    P2Body* rest = addBox(w, P2Body::p2_dynamicBody, -5, -0.5, 0.5, 0.5);
    setOwner(rest, resting.get());
    P2Body* c = addBox(w, P2Body::p2_dynamicBody, 5, -0.5, 0.5, 0.5);
    setOwner(c, churner.get());
    w.step(0.01, 3, 3);
    int restKey = -1;
    for (auto* ct = w.getContactList(); ct; ct = ct->getNext())
        if (ct->getFixtureB()->getBody() == rest || ct->getFixtureA()->getBody() == rest)
            restKey = ct->key;
    ASSERT_GE(restKey, 4990);
    std::vector<int> keys;
    for (int i = 0; i < 10010; ++i) {
        // Odd i puts the churner back on the ground so a contact begins. Even i lifts it 4.5 clear
        // so the contact ends.
        c->setPositionAndAngle(P2Vec2(5, i % 2 ? -0.5 : -5), 0);
        w.step(0.01, 3, 3);
        if (i % 2) keys.push_back(w.getContactList()->key);
        // The count and the table size must agree after every begin and end, not only at the end.
        ASSERT_EQ(floor->contactCount, static_cast<int>(floor->contactsTable.size())) << i;
    }
    EXPECT_EQ(keys[0], 4992);  // the first two went to the two resting contacts
    for (int k : keys) EXPECT_NE(k, restKey);
    EXPECT_NE(std::find(keys.begin(), keys.end(), 5000), keys.end());
    EXPECT_NE(std::find(keys.begin(), keys.end(), 0), keys.end());
    EXPECT_EQ(resting->contactCount, 1);
}

// The region is a sensor fixture with group -1000 on a body of group -2. The actor's box and
// circle fixtures both overlap it.
TEST(ContactEvents, RegionsTrackMembershipOncePerActor) {
    P2World w(P2Vec2(0, 0), true);
    auto region = std::make_shared<OwnerDouble>(P2ContactOwner::e_region);
    auto actor = std::make_shared<OwnerDouble>();
    P2BodyDef rd;
    rd.type = P2Body::p2_dynamicBody;
    rd.groupID = -2;
    rd.position.set(0, 0);
    P2Body* rb = w.createBody(rd);
    rb->setIgnoreGravity(true);
    P2PolygonShape zone = P2PolygonShape::asBox(2, 2);
    P2FixtureDef fd;
    fd.shape = &zone;
    fd.isSensor = true;
    fd.groupID = -1000;
    rb->createFixture(fd);
    setOwner(rb, region.get());
    // An actor with two fixtures, both inside the region.
    P2Body* ab = addBox(w, P2Body::p2_dynamicBody, 0.5, 0, 0.25, 0.25);
    P2CircleShape extra(0.2);
    ab->createFixture2(extra, 1);
    setOwner(ab, actor.get());
    run(w, 2);
    // Two fixtures inside give two adds and two table entries but no counted contact. Leaving
    // gives one removal and an empty table.
    EXPECT_EQ(region->added.size(), 2u);  // addActor ignores an actor already inside
    EXPECT_EQ(actor->regionTable.size(), 2u);
    EXPECT_EQ(actor->contactCount, 0);
    ab->setPositionAndAngle(P2Vec2(30, 0), 0);
    run(w, 1);
    EXPECT_EQ(region->removed.size(), 1u);
    EXPECT_TRUE(actor->regionTable.empty());
}

// A bare P2JointDef names no joint kind, so createJoint returns null and leaves the count and the
// bodies' joint lists untouched.
TEST(WorldJoints, UnknownDefinitionMakesNoJoint) {
    P2World w(P2Vec2(0, 0), true);
    P2Body* a = addBox(w, P2Body::p2_dynamicBody, 0, 0, 1, 1);
    P2Body* b = addBox(w, P2Body::p2_dynamicBody, 1, 0, 1, 1);
    physics2d::dynamics::joints::P2JointDef plain;
    plain.bodyA = a;
    plain.bodyB = b;
    EXPECT_EQ(w.createJoint(plain), nullptr);
    EXPECT_EQ(w.getJointCount(), 0);
    EXPECT_EQ(a->getJointList(), nullptr);
}
