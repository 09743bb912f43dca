/*
 * Scenario tests that build small worlds with addBox and addCircle, advance them with run and
 * check the outcome: free fall, the speed cap and damping, settling and sleep, a pyramid, the
 * restitution threshold, a fast ball against a thin wall and repeatable runs. kGravity points
 * along +y, so the ground's top face is at y 0 and bodies above it have negative y. The expected
 * numbers imply steps of 0.01 s.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SceneKit.h"
#include "physics2d/collision/P2TimeOfImpact.h"

using namespace scenekit;

namespace {
const P2Vec2 kGravity(0, 10);
}  // namespace

TEST(WorldScenario, FreeFallSpeedCapAndDamping) {
    P2World w(kGravity, true);
    P2Body* ball = addCircle(w, P2Body::p2_dynamicBody, 0, 0, 0.5);
    P2Body* floater = addCircle(w, P2Body::p2_dynamicBody, 5, 0, 0.5);
    floater->setIgnoreGravity(true);
    // Velocity is updated before position each step: after 100 steps v = 100 x 0.1 = 10, and y =
    // 0.001 x (1 + 2 + ... + 100) = 0.001 x 5050 = 5.05.
    run(w, 100);
    EXPECT_NEAR(ball->getLinearVelocity().y, 10, 1e-9);
    EXPECT_NEAR(ball->getPosition().y, 5.05, 1e-9);
    EXPECT_EQ(floater->getPosition().y, 0);
    EXPECT_EQ(floater->getLinearVelocity().y, 0);

    P2World space(P2Vec2(0, 0), true);
    P2Body* fast = addCircle(space, P2Body::p2_dynamicBody, 0, 0, 0.5);
    fast->setLinearVelocity(P2Vec2(300, 0));
    P2Body* damped = addCircle(space, P2Body::p2_dynamicBody, 0, 50, 0.5);
    damped->setLinearVelocity(P2Vec2(1, 0));
    damped->setLinearDamping(1);
    P2Body* stopped = addCircle(space, P2Body::p2_dynamicBody, 0, 100, 0.5);
    stopped->setLinearVelocity(P2Vec2(1, 0));
    stopped->setLinearDamping(150);
    run(space, 1);
    // 300 is clamped to 200 before the move, so one step moves 200 x 0.01 = 2.0.
    EXPECT_DOUBLE_EQ(fast->getPosition().x, 2.0);
    EXPECT_DOUBLE_EQ(fast->getLinearVelocity().x, 200.0);
    // Damping 150 gives a factor of 1 - 150 x 0.01 = -0.5; the velocity ends at exactly 0 rather
    // than reversing.
    EXPECT_EQ(stopped->getLinearVelocity().x, 0);
    run(space, 99);
    // Damping 1 multiplies the velocity by 0.99 each step: 0.99^100 = 0.36603...
    EXPECT_NEAR(damped->getLinearVelocity().x, 0.3660323412732292, 1e-12);
}

TEST(WorldScenario, BoxSettlesOnTheGroundAndSleeps) {
    P2World w(kGravity, true);
    P2Body* ground = addBox(w, P2Body::p2_staticBody, 0, 0.5, 10, 0.5);
    P2Body* box = addBox(w, P2Body::p2_dynamicBody, 0, -2.5, 0.5, 0.5);
    run(w, 150);
    ASSERT_EQ(w.getContactCount(), 1);
    auto* c = w.getContactList();
    EXPECT_TRUE(c->isTouching());
    EXPECT_EQ(c->getManifold()->m_pointCount, 2);
    // The bounds allow a few thousandths of overlap with the ground's top at y 0.
    EXPECT_GE(box->getPosition().y, -0.51);
    EXPECT_LE(box->getPosition().y, -0.5045);
    EXPECT_LT(std::abs(box->getPosition().x), 1e-6);
    EXPECT_LT(std::abs(box->getAngle()), 1e-4);
    run(w, 200);
    EXPECT_FALSE(box->isAwake());
    // The static ground also reports itself asleep.
    EXPECT_FALSE(ground->isAwake());
    EXPECT_EQ(box->getLinearVelocity(), P2Vec2(0, 0));
    EXPECT_EQ(w.getContactCount(), 1);
    box->applyImpulse(P2Vec2(0, -1), box->getWorldCenter());
    EXPECT_TRUE(box->isAwake());

    // Sleeping off (as the engine runs it): still in place after 10 s.
    P2World noSleep(kGravity, false);
    addBox(noSleep, P2Body::p2_staticBody, 0, 0.5, 10, 0.5);
    P2Body* b2 = addBox(noSleep, P2Body::p2_dynamicBody, 0, -2.5, 0.5, 0.5);
    run(noSleep, 150);
    double settled = b2->getPosition().y;
    run(noSleep, 1000);
    EXPECT_TRUE(b2->isAwake());
    EXPECT_NEAR(b2->getPosition().y, settled, 1e-6);
}

TEST(WorldScenario, PyramidOfTenRowsStandsAndSleeps) {
    const int N = 10;
    P2World w(kGravity, true);
    addBox(w, P2Body::p2_staticBody, 0, 0.5, N, 0.5, 0, 0.6);
    struct Start {
        P2Body* b;
        P2Vec2 p;
    };
    std::vector<Start> boxes;
    for (int r = 0; r < N; ++r) {
        for (int i = 0; i < N - r; ++i) {
            // The boxes are 1 wide and spaced 1.1 apart, centred on x 0. Row 0 has ten boxes from
            // -4.95 to 4.95, and the top row has one box at x 0. Each row sits 0.005 clear of the
            // one below.
            double x = (i - (N - r - 1) / 2.0) * 1.1;
            double y = -(0.505 + 1.005 * r);
            P2Body* b = addBox(w, P2Body::p2_dynamicBody, x, y, 0.5, 0.5, 1, 0.6);
            boxes.push_back({b, P2Vec2(x, y)});
        }
    }
    run(w, 1000);
    int asleep = 0;
    for (const Start& s : boxes) {
        EXPECT_LT(std::abs(s.b->getPosition().x - s.p.x), 0.05);
        EXPECT_LT(std::abs(s.b->getPosition().y - s.p.y), 0.05);
        EXPECT_LT(std::abs(s.b->getAngle()), 0.05);
        // No box has sunk through the ground's top face.
        EXPECT_LT(s.b->getPosition().y, -0.49);
        asleep += s.b->isAwake() ? 0 : 1;
    }
    EXPECT_EQ(asleep, static_cast<int>(boxes.size()));
}

TEST(WorldScenario, RestitutionAboveTheVelocityThresholdOnly) {
    struct Case {
        double vy, ballE, groundE, expect;
    };
    // A ball or ground bounciness of 0.5 gives the same -2.5 when the approach speed is 5, so a
    // zero on the other body does not cancel it. An approach of exactly 1 does not bounce.
    for (const Case& c : {Case{5, 0.5, 0, -2.5}, Case{1, 0.5, 0, 0}, Case{5, 0, 0.5, -2.5}}) {
        P2World w(P2Vec2(0, 0), true);
        P2Body* ground = addBox(w, P2Body::p2_staticBody, 0, 0.5, 10, 0.5);
        ground->setBounciness(c.groundE);
        P2Body* ball = addCircle(w, P2Body::p2_dynamicBody, 0, -0.5, 0.5);
        ball->setBounciness(c.ballE);
        ball->setLinearVelocity(P2Vec2(0, c.vy));
        run(w, 1);
        EXPECT_NEAR(ball->getLinearVelocity().y, c.expect, 1e-9) << c.vy << " " << c.ballE;
    }
}

TEST(WorldScenario, FastBodyAgainstAThinWall) {
    StaticsGuard guard;
    auto build = [](P2World& w, int wallType) {
        // The wall spans x -0.05 to 0.05. The ball of radius 0.1 touches it only while |x| < 0.15,
        // and at 150 it moves 1.5 per step.
        P2Body* wall = addBox(w, wallType, 0, 0, 0.05, 2, 100);
        (void)wall;
        P2Body* bullet = addCircle(w, P2Body::p2_dynamicBody, -2.25, 0, 0.1);
        bullet->setLinearVelocity(P2Vec2(150, 0));
        return bullet;
    };
    {
        P2World w(P2Vec2(0, 0), true);
        P2Body* b = build(w, P2Body::p2_staticBody);
        run(w, 3);
        // The discrete positions are -0.75, 0.75 and 2.25, none of which overlaps the wall.
        EXPECT_DOUBLE_EQ(b->getPosition().x, 2.25);  // passed straight through
    }
    {
        P2World w(P2Vec2(0, 0), true);
        w.setContinuousPhysics(true);
        P2Body* b = build(w, P2Body::p2_staticBody);
        int callsBefore = physics2d::collision::P2TimeOfImpact::p2_toiCalls;
        run(w, 2);
        // Continuous physics stops the ball at the wall's left face, near -0.05 - 0.1 = -0.15.
        EXPECT_GE(b->getPosition().x, -0.16);
        EXPECT_LE(b->getPosition().x, -0.10);
        EXPECT_GT(physics2d::collision::P2TimeOfImpact::p2_toiCalls, callsBefore);
        run(w, 10);
        EXPECT_LT(b->getPosition().x, -0.05);
    }
    {
        // A heavy dynamic wall: the pair is continuous only once the ball is a bullet.
        P2World w(P2Vec2(0, 0), true);
        w.setContinuousPhysics(true);
        P2Body* b = build(w, P2Body::p2_dynamicBody);
        run(w, 3);
        // Without the bullet flag, the ball is integrated discretely against the dynamic wall and
        // ends past it.
        EXPECT_GT(b->getPosition().x, 1.0);
        P2World w2(P2Vec2(0, 0), true);
        w2.setContinuousPhysics(true);
        P2Body* b2 = build(w2, P2Body::p2_dynamicBody);
        b2->setBullet(true);
        run(w2, 3);
        EXPECT_LT(b2->getPosition().x, 0);
    }
}

TEST(WorldScenario, RunsAreDeterministic) {
    auto simulate = [] {
        P2World w(kGravity, false);
        addBox(w, P2Body::p2_staticBody, 0, 0.5, 20, 0.5);
        // Odd i adds a box and even i adds a circle, with each body 1.2 higher than the last.
        for (int i = 0; i < 40; ++i) {
            if (i % 2)
                addBox(w, P2Body::p2_dynamicBody, (i % 7) - 3.0 + i * 0.01, -2.0 - i * 1.2, 0.4,
                       0.3);
            else
                addCircle(w, P2Body::p2_dynamicBody, (i % 5) - 2.0, -2.0 - i * 1.2, 0.35);
        }
        run(w, 300);
        return stateHash(w);
    };
    // Two runs from the same setup must give the same state hash.
    EXPECT_EQ(simulate(), simulate());
}
