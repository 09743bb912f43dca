/*
 * Checks how the world's screen bounds drive body activity. A dynamic body whose rectangle lies
 * outside the box is put to sleep, deactivated, stopped and stripped of its contacts and proxy,
 * then revived once the box reaches it. A body touching the box only at an edge stays inactive,
 * and static bodies are activated but never deactivated. Always-active bodies keep falling
 * off-screen, paused bodies stay put unless an awake body pushes them, and a zero-length step
 * updates contacts without moving anything.
 */
#include <gtest/gtest.h>

#include "SceneKit.h"

using namespace scenekit;
using physics2d::collision::P2AABB;

namespace {
P2Body* actorBox(P2World& w, int type, double x, double y) {
    P2Body* b = addBox(w, type, x, y, 1, 1);
    // origin and size give the rectangle tested against the screen box: from x-1 to x+1, so a body
    // at x = -1 ends exactly at 0.
    b->origin.set(-1, -1);
    b->size.set(2, 2);
    return b;
}
}  // namespace

TEST(ScreenBounds, OffScreenBodiesSleepAndComeBackWhenTheBoxReachesThem) {
    P2World w(P2Vec2(0, 0), true);
    w.setScreenBounds(P2AABB(P2Vec2(0, 0), P2Vec2(128, 72)));
    P2Body* b = actorBox(w, P2Body::p2_dynamicBody, -10, 5);
    P2Body* neighbour = actorBox(w, P2Body::p2_dynamicBody, -10.5, 5.5);  // overlaps b
    neighbour->setActive(false);
    b->setLinearVelocity(P2Vec2(5, 0));
    // neighbour is already inactive here, so the drop of one proxy after the step is b's alone.
    int proxies = w.getProxyCount();
    run(w, 1);
    EXPECT_FALSE(b->isAwake());
    EXPECT_FALSE(b->isActive());
    EXPECT_EQ(b->getLinearVelocity(), P2Vec2(0, 0));
    // The velocity of 5 never moves it, because the step deactivates it instead of integrating it.
    EXPECT_EQ(b->getPosition(), P2Vec2(-10, 5));
    EXPECT_EQ(b->getContactList(), nullptr);
    EXPECT_EQ(w.getProxyCount(), proxies - 1);

    // b's rectangle, -11 to -9, now lies inside the box's left edge of -20.
    w.setScreenBounds(P2AABB(P2Vec2(-20, 0), P2Vec2(128, 72)));  // the camera moved left
    run(w, 1);
    EXPECT_TRUE(b->isActive());
    EXPECT_TRUE(b->isAwake());
    EXPECT_EQ(b->getPosition(), P2Vec2(-10, 5));
}

TEST(ScreenBounds, ExactEdgeTouchEndsInactiveAndStaticBodiesOnlyActivate) {
    P2World w(P2Vec2(0, 0), true);
    w.setScreenBounds(P2AABB(P2Vec2(0, 0), P2Vec2(128, 72)));
    P2Body* edge = actorBox(w, P2Body::p2_dynamicBody, -1, 5);  // X1 == L.x
    edge->setActive(false);
    P2BodyDef sd;
    sd.position.set(200, 5);
    sd.active = false;
    // The wall has no fixture; its 2 by 2 size at x = 200 lies outside a box ending at 128 but
    // inside one ending at 300.
    P2Body* wall = w.createBody(sd);
    wall->size.set(2, 2);
    for (int i = 0; i < 3; ++i) {
        run(w, 1);
        EXPECT_FALSE(edge->isActive()) << i;
    }
    EXPECT_FALSE(wall->isActive());
    w.setScreenBounds(P2AABB(P2Vec2(0, 0), P2Vec2(300, 72)));
    run(w, 1);
    EXPECT_TRUE(wall->isActive());
    w.setScreenBounds(P2AABB(P2Vec2(0, 0), P2Vec2(128, 72)));
    run(w, 1);
    EXPECT_TRUE(wall->isActive());  // static bodies are never deactivated
}

TEST(ScreenBounds, AlwaysActiveAndPausedBodies) {
    P2World w(P2Vec2(0, 10), true);
    w.setScreenBounds(P2AABB(P2Vec2(0, 0), P2Vec2(128, 72)));
    P2Body* always = actorBox(w, P2Body::p2_dynamicBody, -50, 5);
    always->setAlwaysActive(true);
    P2Body* paused = actorBox(w, P2Body::p2_dynamicBody, 50, 5);
    paused->setPaused(true);
    run(w, 100);
    EXPECT_TRUE(always->isActive());
    // Each step adds 0.1 to the velocity before moving, so the drop is 0.01 × 0.1 × (1 + … + 100)
    // = 0.001 × 5050 = 5.05.
    EXPECT_NEAR(always->getPosition().y, 5 + 5.05, 1e-9);
    EXPECT_EQ(paused->getPosition(), P2Vec2(50, 5));
    EXPECT_EQ(paused->getLinearVelocity(), P2Vec2(0, 0));

    // Touching an unpaused awake body, the paused one is solved with it.
    P2World w2(P2Vec2(0, 0), true);
    w2.setScreenBounds(P2AABB(P2Vec2(0, 0), P2Vec2(128, 72)));
    P2Body* p = actorBox(w2, P2Body::p2_dynamicBody, 50, 5);
    p->setPaused(true);
    // The pusher spans 47.1 to 49.1 and p spans 49 to 51, so they overlap by 0.1 from the start.
    P2Body* pusher = actorBox(w2, P2Body::p2_dynamicBody, 48.1, 5);
    pusher->setLinearVelocity(P2Vec2(2, 0));
    run(w2, 20);
    EXPECT_GT(p->getPosition().x, 50.01);
}

TEST(ScreenBounds, ZeroStepUpdatesContactsButMovesNothing) {
    P2World w(P2Vec2(0, 10), true);
    P2Body* a = addBox(w, P2Body::p2_dynamicBody, 0, 0, 1, 1);
    addBox(w, P2Body::p2_staticBody, 0, 1.9, 1, 1);
    w.step(0, 3, 3);
    EXPECT_EQ(w.getContactCount(), 1);
    EXPECT_TRUE(w.getContactList()->isTouching());
    EXPECT_EQ(a->getPosition(), P2Vec2(0, 0));
    // After a zero step m_inv_dt0 is 0; after a step of 0.01 it is 1 / 0.01 = 100.
    EXPECT_EQ(w.m_inv_dt0, 0);
    w.step(0.01, 3, 3);
    EXPECT_EQ(w.m_inv_dt0, 100);
}
