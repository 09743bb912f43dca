/*
 * Covers the prismatic, pulley and gear joints, built through `P2World::createJoint` and driven in
 * fixed 0.01 s steps by `run`. The checks compare slides, rope lengths and gear ratios with worked
 * values. Some also read internal impulse and state fields directly after stepping or after
 * calling `initVelocityConstraints`. The gear checks need two revolute joints to exist first,
 * because the gear references them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "physics2d/collision/shapes/P2PolygonShape.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2World.h"
#include "physics2d/dynamics/joints/P2DistanceJointDef.h"
#include "physics2d/dynamics/joints/P2GearJoint.h"
#include "physics2d/dynamics/joints/P2PrismaticJoint.h"
#include "physics2d/dynamics/joints/P2PulleyJoint.h"
#include "physics2d/dynamics/joints/P2RevoluteJoint.h"
#include "rt/TextError.h"

using namespace physics2d::dynamics;
using namespace physics2d::dynamics::joints;
using namespace physics2d::collision::shapes;
using physics2d::common::math::P2Vec2;

namespace {
// A dynamic unit box of mass 1.
P2Body* box(P2World& w, double x, double y) {
    P2BodyDef bd;
    bd.type = P2Body::p2_dynamicBody;
    bd.position.set(x, y);
    P2Body* b = w.createBody(bd);
    P2PolygonShape s = P2PolygonShape::asBox(0.5, 0.5);
    b->createFixture2(s, 1);
    return b;
}
void run(P2World& w, int steps) {
    for (int i = 0; i < steps; ++i) {
        w.step(0.01, 3, 3);
        w.clearForces();
    }
}
}  // namespace

TEST(PrismaticJoint, SlidesWithoutTurningAndStopsAtItsLimit) {
    P2World w(P2Vec2(0, 10), false);
    P2Body* b = box(w, 0, 0);
    P2PrismaticJointDef def;
    // The axis (√0.5, √0.5) through the origin. Gravity (0, 10) has a positive component along it,
    // so the box slides toward the upper limit of 2.
    def.initialize(w.getGroundBody(), b, P2Vec2(0, 0),
                   P2Vec2(std::sqrt(0.5), std::sqrt(0.5)));  // a 45 degree slope
    def.enableLimit = true;
    def.lowerTranslation = -1;
    def.upperTranslation = 2;
    auto* j = static_cast<P2PrismaticJoint*>(w.createJoint(def));
    // The torque would spin a free box; the joint must cancel it.
    b->applyTorque(50);
    run(w, 300);
    EXPECT_NEAR(j->getJointTranslation(), 2, 0.01);
    EXPECT_NEAR(b->getAngle(), 0, 0.01);
    // Staying on the 45 degree line through the origin means x equals y.
    EXPECT_NEAR(b->getPosition().x, b->getPosition().y, 0.01);

    // The warm start scales the point, angle and motor impulses but keeps the limit impulse.
    P2Vec2 before(j->m_impulse.x, j->m_impulse.y);
    double z = j->m_impulse.z;
    P2TimeStep step;
    step.dt = 0.01;
    step.warmStarting = true;
    // A ratio of 0.5 halves the stored point impulses, x and y; the limit impulse z must come
    // through unchanged.
    step.dtRatio = 0.5;
    j->initVelocityConstraints(step);
    EXPECT_DOUBLE_EQ(j->m_impulse.x, 0.5 * before.x);
    EXPECT_DOUBLE_EQ(j->m_impulse.y, 0.5 * before.y);
    EXPECT_DOUBLE_EQ(j->m_impulse.z, z);
}

TEST(PulleyJoint, RopeLengthsAndDefaults) {
    P2PulleyJointDef fresh;
    EXPECT_TRUE(fresh.collideConnected);
    EXPECT_EQ(fresh.ratio, 1);
    EXPECT_EQ(fresh.groundAnchorA, P2Vec2(-1, 1));
    EXPECT_EQ(fresh.groundAnchorB, P2Vec2(1, 1));

    P2World w(P2Vec2(0, 10), false);
    P2Body* a = box(w, -2, 3);
    P2Body* b = box(w, 2, 4);
    P2PulleyJointDef def;
    // Ground anchors (-2, 0) and (2, 0) lie 3 and 4 above the body anchors, so the rope lengths
    // are 3 and 4, a sum of 7. The definition derives a maximum of 5 for each side.
    def.initialize(a, b, P2Vec2(-2, 0), P2Vec2(2, 0), P2Vec2(-2, 3), P2Vec2(2, 4), 1);
    EXPECT_DOUBLE_EQ(def.maxLengthA, 5);
    EXPECT_DOUBLE_EQ(def.maxLengthB, 5);
    auto* j = static_cast<P2PulleyJoint*>(w.createJoint(def));
    // The heavier side is the same here: the rope keeps length1 + length2 at 7.
    run(w, 200);
    EXPECT_NEAR(j->getLength1() + j->getLength2(), 7, 0.02);
    EXPECT_LE(j->getLength1(), 5 + 0.02);
    EXPECT_LE(j->getLength2(), 5 + 0.02);
    EXPECT_EQ(j->getGroundAnchorA(), P2Vec2(-2, 0));
}

TEST(PulleyJoint, SlackRopeAppliesNothing) {
    P2World w(P2Vec2(0, 0), true);
    P2Body* a = box(w, -2, 1);
    P2Body* b = box(w, 2, 1);
    P2PulleyJointDef def;
    // Each body anchor is 1 from its ground anchor.
    def.initialize(a, b, P2Vec2(-2, 0), P2Vec2(2, 0), P2Vec2(-2, 1), P2Vec2(2, 1), 1);
    // Setting both lengths to 3 gives 6 of rope against the 2 needed, so the rope stays slack and
    // the limit is inactive.
    def.lengthA = def.lengthB = 3;  // more rope than needed
    def.maxLengthA = def.maxLengthB = 4;
    auto* j = static_cast<P2PulleyJoint*>(w.createJoint(def));
    a->setLinearVelocity(P2Vec2(0, 1));
    run(w, 10);
    EXPECT_EQ(j->m_state, P2Joint::e_inactiveLimit);
    EXPECT_EQ(j->m_impulse, 0);
    // With zero gravity and a slack rope, a's upward speed of 1 is untouched after 10 steps.
    EXPECT_NEAR(a->getLinearVelocity().y, 1, 1e-12);
}

TEST(GearJoint, CouplesTwoHingesByItsRatio) {
    P2World w(P2Vec2(0, 0), true);
    P2Body* g = w.getGroundBody();
    P2Body* a = box(w, 0, 0);
    P2Body* b = box(w, 3, 0);
    P2RevoluteJointDef r1, r2;
    r1.initialize(g, a, P2Vec2(0, 0));
    r2.initialize(g, b, P2Vec2(3, 0));
    auto* j1 = static_cast<P2RevoluteJoint*>(w.createJoint(r1));
    auto* j2 = static_cast<P2RevoluteJoint*>(w.createJoint(r2));
    P2GearJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    def.joint1 = j1;
    def.joint2 = j2;
    // With ratio 2 the gear holds angle1 + 2 * angle2 at its starting value; both hinges start at
    // angle 0.
    def.ratio = 2;
    auto* gear = static_cast<P2GearJoint*>(w.createJoint(def));
    a->setAngularVelocity(2);
    run(w, 100);
    EXPECT_NEAR(j1->getJointAngle() + 2 * j2->getJointAngle(), 0, 1e-6);
    EXPECT_GT(std::abs(j1->getJointAngle()), 0.1);
    gear->setRatio(3);
    EXPECT_EQ(gear->getRatio(), 3);
    // `m_constant` still reads 0 after `setRatio(3)`.
    EXPECT_EQ(gear->m_constant, 0);

    P2GearJointDef bad = def;
    P2DistanceJointDef dd;
    dd.initialize(a, b, a->getPosition(), b->getPosition());
    // A gear needs two hinge-type joints; giving it a distance joint throws.
    bad.joint2 = w.createJoint(dd);
    EXPECT_THROW(w.createJoint(bad), rt::TextError);
}
