#include <gtest/gtest.h>

#include "SceneKit.h"
#include "physics2d/dynamics/P2Island.h"
#include "physics2d/dynamics/contacts/P2ContactSolver.h"

using namespace scenekit;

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
