#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "SceneKit.h"
#include "physics2d/collision/shapes/P2PolygonShape.h"
#include "physics2d/dynamics/P2Island.h"
#include "physics2d/dynamics/contacts/P2ContactSolver.h"
#include "physics2d/dynamics/joints/P2RevoluteJointDef.h"

using namespace scenekit;
using physics2d::common::math::P2Mat22;
using physics2d::common::math::P2Transform;

TEST(IslandSolver, SleepComesOnTheFiftiethSlowStepAndOneRestlessBodyKeepsTheIslandAwake) {
    P2World w(P2Vec2(0, 0), true);
    P2Body* a = addBox(w, P2Body::p2_dynamicBody, 0, 0, 0.5, 0.5);
    for (int i = 1; i <= 49; ++i) w.step(0.01, 3, 3);
    EXPECT_TRUE(a->isAwake());
    w.step(0.01, 3, 3);
    EXPECT_FALSE(a->isAwake());

    P2World w2(P2Vec2(0, 0), true);
    P2Body* b = addBox(w2, P2Body::p2_dynamicBody, 0, 0, 0.5, 0.5);
    P2Body* c = addBox(w2, P2Body::p2_dynamicBody, 0.99, 0, 0.5, 0.5);  // touching b: one island
    c->setSleepingAllowed(false);
    for (int i = 0; i < 200; ++i) w2.step(0.01, 3, 3);
    EXPECT_TRUE(b->isAwake());
    EXPECT_TRUE(c->isAwake());
}

TEST(ContactSolver, WarmStartingAndThePositionResult) {
    P2World w(P2Vec2(0, 10), false);
    addBox(w, P2Body::p2_staticBody, 0, 0.5, 5, 0.5);
    P2Body* box = addBox(w, P2Body::p2_dynamicBody, 0, -0.5, 0.5, 0.5);
    for (int i = 0; i < 50; ++i) w.step(0.01, 3, 3);
    auto* manifold = w.getContactList()->getManifold();
    ASSERT_EQ(manifold->m_pointCount, 2);
    EXPECT_GT(manifold->m_points[0].m_normalImpulse, 0);  // carried for the next step

    // With warm starting off, the solver starts every point from zero.
    P2World::m_warmStarting = false;
    w.step(0.01, 3, 3);
    contacts::P2ContactSolver& solver = w.m_contactSolver;
    P2TimeStep step;
    step.dt = 0.01;
    step.warmStarting = false;
    contacts::P2Contact* list[] = {w.getContactList()};
    solver.initialize(step, list, 1);
    solver.initVelocityConstraints(step);
    EXPECT_EQ(solver.m_constraints[0].points[0].normalImpulse, 0);
    EXPECT_EQ(solver.m_constraints[0].points[1].tangentImpulse, 0);
    P2World::m_warmStarting = true;

    // A resting box (separation about -0.005 with the two 0.005 skins) is done; a box pressed
    // 0.003 into the ground (separation -0.013) is not. The position pass works on the
    // positions loaded from the island's bodies (the last step's island).
    P2Body* const* bodies = w.m_island.m_bodies.data();
    solver.loadPositions(bodies, w.m_island.m_bodyCount);
    EXPECT_TRUE(solver.solvePositionConstraints(0.2));
    box->setPositionAndAngle(P2Vec2(0, -0.5 + 0.003), 0);
    solver.initialize(step, list, 1);
    solver.loadPositions(bodies, w.m_island.m_bodyCount);
    EXPECT_FALSE(solver.solvePositionConstraints(0.2));
    contacts::P2ContactSolver empty;
    EXPECT_TRUE(empty.solvePositionConstraints(0.2));
}

TEST(ContactSolver, VelocityThresholdForBouncing) {
    // Approach at exactly 1 (the threshold) does not bounce; the bias is computed after gravity.
    P2World w(P2Vec2(0, 0), true);
    P2Body* ground = addBox(w, P2Body::p2_staticBody, 0, 0.5, 10, 0.5);
    ground->setBounciness(1);
    P2Body* ball = addCircle(w, P2Body::p2_dynamicBody, 0, -0.5, 0.5);
    ball->setLinearVelocity(P2Vec2(0, 1));
    w.step(0.01, 3, 3);
    EXPECT_NEAR(ball->getLinearVelocity().y, 0, 1e-12);
    ball->setLinearVelocity(P2Vec2(0, 3));
    w.step(0.01, 3, 3);
    EXPECT_NEAR(ball->getLinearVelocity().y, -3, 1e-9);
}

// The island search reads each body's contacts from an array kept beside its contact list; the
// island must still come out in the order a depth-first search over the lists gives, after
// contacts were made and destroyed in every way (a body and a fixture destroyed, a body switched
// off and on, boxes falling).
TEST(IslandSolver, IslandOrderFollowsTheContactListsAfterContactsComeAndGo) {
    P2World w(P2Vec2(0, 10), false);
    addBox(w, P2Body::p2_staticBody, 0, 0.5, 10, 0.5);
    // Boxes side by side and row on row, all touching: one island.
    std::vector<P2Body*> boxes;
    for (int row = 0; row < 5; ++row)
        for (int i = 0; i < 5 - row; ++i)
            boxes.push_back(
                addBox(w, P2Body::p2_dynamicBody, i - (4 - row) / 2.0, -0.5 - row, 0.5, 0.5));
    auto extra = physics2d::collision::shapes::P2PolygonShape::asBox(0.3, 0.3);
    boxes[2]->createFixture2(extra, 1);
    for (int i = 0; i < 20; ++i) w.step(0.01, 3, 3);
    w.destroyBody(boxes[6]);  // in the second row: its contacts leave its neighbours' lists
    boxes[2]->DestroyFixture(boxes[2]->getFixtureList());  // the extra fixture
    boxes[3]->setActive(false);
    for (int i = 0; i < 30; ++i) w.step(0.01, 3, 3);
    boxes[3]->setActive(true);
    for (int i = 0; i < 30; ++i) w.step(0.01, 3, 3);

    // The island of the first body in the world's list that can seed one, searched over the
    // lists as the contacts stand before the next step.
    P2Body* seed = w.getBodyList();
    while (seed->getType() == P2Body::p2_staticBody || !seed->isActive()) seed = seed->getNext();
    std::vector<P2Body*> stack{seed}, bodies;
    std::vector<contacts::P2Contact*> contactOrder;
    std::set<const void*> seen{seed};
    while (!stack.empty()) {
        P2Body* b = stack.back();
        stack.pop_back();
        bodies.push_back(b);
        if (b->getType() == P2Body::p2_staticBody) continue;
        for (contacts::P2ContactEdge* ce = b->getContactList(); ce; ce = ce->next) {
            contacts::P2Contact* c = ce->contact;
            if (seen.count(c) || c->isSensor() || !c->isEnabled() || !c->isTouching()) continue;
            seen.insert(c);
            contactOrder.push_back(c);
            if (seen.insert(ce->other).second) stack.push_back(ce->other);
        }
    }
    ASSERT_EQ(bodies.size(), boxes.size());  // every box and the ground, one island
    // The step's collide pass keeps these contacts touching (nothing moved in between), so its
    // island is the one searched above.
    w.step(0.01, 3, 3);
    const P2Island& island = w.m_island;
    ASSERT_EQ(island.m_contactCount, static_cast<int>(contactOrder.size()));
    for (int i = 0; i < island.m_contactCount; ++i)
        EXPECT_EQ(island.m_contacts[i], contactOrder[i]);
    ASSERT_EQ(island.m_bodyCount, static_cast<int>(bodies.size()));
    for (int i = 0; i < island.m_bodyCount; ++i) EXPECT_EQ(island.m_bodies[i], bodies[i]);
}

// The position passes turn each body's rotation by small steps; what a body shows after a step
// (and what the joints read between passes) is the rotation of its angle, computed afresh.
TEST(ContactSolver, BodiesLeaveThePositionPassesWithTheRotationOfTheirAngle) {
    for (bool withJoint : {false, true}) {
        SCOPED_TRACE(withJoint ? "with a hinge" : "contacts only");
        P2World w(P2Vec2(0, 10), false);
        addBox(w, P2Body::p2_staticBody, 0, 0.5, 10, 0.5);
        std::vector<P2Body*> boxes;
        for (int row = 0; row < 4; ++row)
            for (int i = 0; i < 4 - row; ++i) {
                P2Body* b = addBox(w, P2Body::p2_dynamicBody, i * 1.02 - (3 - row) * 0.51,
                                   -0.52 - row * 1.03, 0.5, 0.5);
                b->setAngle(0.02 * (i - row));  // tilted: the passes must turn them
                boxes.push_back(b);
            }
        if (withJoint) {
            joints::P2RevoluteJointDef hinge;
            hinge.initialize(boxes[0], boxes[1], P2Vec2(0, -0.5));
            w.createJoint(hinge);
        }
        std::vector<double> firstAngles;
        for (P2Body* b : boxes) firstAngles.push_back(b->getAngle());
        for (int step = 0; step < 60; ++step) {
            w.step(0.01, 3, 3);
            for (P2Body* b : boxes) {
                P2Transform expected;
                expected.R = P2Mat22::fromAngle(b->getAngle());
                const P2Vec2& lc = b->getLocalCenter();
                expected.position.set(
                    b->getWorldCenter().x - (expected.R.col1.x * lc.x + expected.R.col2.x * lc.y),
                    b->getWorldCenter().y - (expected.R.col1.y * lc.x + expected.R.col2.y * lc.y));
                ASSERT_EQ(b->getTransform().R.col1, expected.R.col1) << "step " << step;
                ASSERT_EQ(b->getTransform().R.col2, expected.R.col2) << "step " << step;
                ASSERT_EQ(b->getTransform().position, expected.position) << "step " << step;
            }
        }
        int turned = 0;
        for (size_t i = 0; i < boxes.size(); ++i)
            turned += std::fabs(boxes[i]->getAngle() - firstAngles[i]) > 1e-4;
        EXPECT_GT(turned, 0);
    }
}
