/*
 * Exercises the single-pair joints: revolute, distance, line, weld, friction and mouse. Each is
 * built from its definition through `P2World::createJoint` and driven by stepping the world. The
 * `box` helper makes unit-mass bodies, and `run` advances time in fixed 0.01 s steps. The tests
 * compare the resulting motion with values worked out by hand. They also check how definitions
 * fill in their fields, which bad definitions throw `rt::TextError`, and which setters wake the
 * bodies.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "physics2d/collision/shapes/P2CircleShape.h"
#include "physics2d/collision/shapes/P2PolygonShape.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2Fixture.h"
#include "physics2d/dynamics/P2World.h"
#include "physics2d/dynamics/joints/P2DistanceJoint.h"
#include "physics2d/dynamics/joints/P2FrictionJoint.h"
#include "physics2d/dynamics/joints/P2Jacobian.h"
#include "physics2d/dynamics/joints/P2LineJoint.h"
#include "physics2d/dynamics/joints/P2MouseJoint.h"
#include "physics2d/dynamics/joints/P2RevoluteJoint.h"
#include "physics2d/dynamics/joints/P2WeldJoint.h"
#include "rt/TextError.h"

using namespace physics2d::dynamics;
using namespace physics2d::dynamics::joints;
using namespace physics2d::collision::shapes;
using physics2d::common::math::P2Vec2;

namespace {
// With half extents 0.5 and density 1 the box has area 1, hence mass 1; several expected numbers
// below rely on this.
P2Body* box(P2World& w, double x, double y, double hx = 0.5, double hy = 0.5,
            int type = P2Body::p2_dynamicBody) {
    P2BodyDef bd;
    bd.type = type;
    bd.position.set(x, y);
    P2Body* b = w.createBody(bd);
    P2PolygonShape s = P2PolygonShape::asBox(hx, hy);
    b->createFixture2(s, 1);
    return b;
}
// 3 velocity and 3 position iterations per step; forces are cleared after each step.
void run(P2World& w, int steps) {
    for (int i = 0; i < steps; ++i) {
        w.step(0.01, 3, 3);
        w.clearForces();
    }
}
// Casts the base pointer from `createJoint` to the concrete joint type; the caller must pass a
// definition of the matching kind.
template <class J, class D>
J* make(P2World& w, const D& def) {
    return static_cast<J*>(w.createJoint(def));
}
}  // namespace

TEST(JointBase, DefinitionsAndCommonRules) {
    P2World w(P2Vec2(0, 0), true);
    P2Body* a = box(w, 0, 0);
    P2Body* b = box(w, 2, 0);
    P2DistanceJointDef def;
    EXPECT_EQ(def.length, 1);
    // The length is the anchor distance, |(3, 4) - (0, 0)| = 5. Anchor B is stored relative to b
    // at (2, 0): (3, 4) - (2, 0) = (1, 4).
    def.initialize(a, b, P2Vec2(0, 0), P2Vec2(3, 4));
    EXPECT_DOUBLE_EQ(def.length, 5);
    EXPECT_EQ(def.localAnchorB, P2Vec2(1, 4));
    def.ID = 5;
    P2Joint* j = w.createJoint(def);
    // The definition's ID of 5 does not reach the joint, whose ID reads 0.
    EXPECT_EQ(j->ID, 0);
    EXPECT_EQ(j->getReactionTorque(100), 0);
    EXPECT_TRUE(j->isActive());
    // A joint counts as active only while its bodies are; deactivating b alone turns it off.
    b->setActive(false);
    EXPECT_FALSE(j->isActive());

    P2RevoluteJointDef same;
    same.bodyA = same.bodyB = a;
    // A joint between a body and itself is rejected, and so is a definition with no bodies.
    EXPECT_THROW(w.createJoint(same), rt::TextError);
    P2RevoluteJointDef none;
    EXPECT_THROW(w.createJoint(none), rt::TextError);
    P2Jacobian jac;
    EXPECT_EQ(jac.compute(P2Vec2(), 0, P2Vec2(), 0), 0);
    jac.set(P2Vec2(1, 2), 3, P2Vec2(4, 5), 6);
    // With every Jacobian term set and every velocity term 1, compute sums the six entries: 1 + 2
    // + 3 + 4 + 5 + 6 = 21.
    EXPECT_EQ(jac.compute(P2Vec2(1, 1), 1, P2Vec2(1, 1), 1), 21);

    P2MouseJointDef mouse;
    EXPECT_EQ(mouse.frequencyHz, 5);
    EXPECT_EQ(mouse.dampingRatio, 0.7);
}

TEST(RevoluteJoint, MotorTurnsABoxToItsAngle) {
    P2World w(P2Vec2(0, 0), true);
    P2Body* b = box(w, 0, 0);
    P2RevoluteJointDef def;
    def.initialize(w.getGroundBody(), b, P2Vec2(0, 0));
    def.enableMotor = true;
    def.motorSpeed = 1;
    def.maxMotorTorque = 1000;
    // A torque limit of 1000 is far more than needed to reach speed 1 in one step, so the motor
    // meets its target speed at once.
    auto* j = make<P2RevoluteJoint>(w, def);
    run(w, 1);
    EXPECT_NEAR(b->getAngularVelocity(), 1, 1e-12);
    run(w, 99);
    // 100 steps of 0.01 s at 1 rad/s give an angle of 1.
    EXPECT_NEAR(j->getJointAngle(), 1.0, 1e-12);
    // The reported torque equals the configured maximum of 1000.
    EXPECT_EQ(j->getMotorTorque(), 1000);
    // The hinge is at the box's centre, so turning does not move it.
    EXPECT_NEAR(b->getPosition().x, 0, 1e-12);
}

TEST(RevoluteJoint, LimitsHoldAPendulum) {
    P2World w(P2Vec2(0, 10), true);
    // A thin bar whose centre is 2 from the hinge at the origin; gravity (0, 10) swings it into
    // the limits.
    P2Body* b = box(w, 2, 0, 0.5, 0.1);
    P2RevoluteJointDef def;
    def.initialize(w.getGroundBody(), b, P2Vec2(0, 0));
    def.enableLimit = true;
    def.lowerAngle = -M_PI / 4;
    def.upperAngle = M_PI / 4;
    auto* j = make<P2RevoluteJoint>(w, def);
    double maxAngle = 0;
    // The largest angle is sampled after every step, so a brief overshoot past ±π/4 would show.
    for (int i = 0; i < 300; ++i) {
        run(w, 1);
        maxAngle = std::max(maxAngle, std::abs(j->getJointAngle()));
    }
    EXPECT_LT(maxAngle, M_PI / 4 + 0.05);
    EXPECT_GT(maxAngle, M_PI / 4 - 0.05);  // it did reach the limit
    EXPECT_LT(P2Vec2(j->getAnchorA().x - j->getAnchorB().x, j->getAnchorA().y - j->getAnchorB().y)
                  .length(),
              0.01);

    // Limits closer than 4 degrees: equal limits, the motor is skipped.
    P2RevoluteJointDef tight;
    // The hinge at (10, 0) is the new box's centre; this box and joint share the world with the
    // pendulum.
    tight.initialize(w.getGroundBody(), box(w, 10, 0), P2Vec2(10, 0));
    tight.enableLimit = true;
    tight.lowerAngle = 0;
    // A 3 degree gap is below the 4 degree threshold in the comment above.
    tight.upperAngle = 3 * M_PI / 180;
    tight.enableMotor = true;
    tight.motorSpeed = 5;
    tight.maxMotorTorque = 100;
    auto* t = make<P2RevoluteJoint>(w, tight);
    run(w, 1);
    EXPECT_EQ(t->m_limitState, P2Joint::e_equalLimits);
    // A motor speed of 5 and torque limit of 100 are set, yet no motor impulse builds up.
    EXPECT_EQ(t->m_motorImpulse, 0);
}

TEST(RevoluteJoint, ChainAnchorsStayTogether) {
    P2World w(P2Vec2(0, 10), false);
    P2Body* prev = w.getGroundBody();
    std::vector<P2RevoluteJoint*> joints;
    for (int i = 0; i < 10; ++i) {
        // Link i is 1 long and centred at 0.5 + i, so its left end is at x = i, which is the hinge
        // to the previous link or, for the first link, to the ground.
        P2Body* link = box(w, 0.5 + i, 0, 0.5, 0.125);
        P2RevoluteJointDef def;
        def.initialize(prev, link, P2Vec2(i, 0));
        joints.push_back(make<P2RevoluteJoint>(w, def));
        prev = link;
    }
    // 500 steps (5 s) of swinging under gravity, with the world created with `false` as its second
    // argument.
    run(w, 500);
    for (P2RevoluteJoint* j : joints) {
        P2Vec2 a = j->getAnchorA(), b = j->getAnchorB();
        EXPECT_LT(std::hypot(a.x - b.x, a.y - b.y), 0.01);
        // Only the x of each anchor A is checked for finiteness.
        EXPECT_TRUE(std::isfinite(a.x));
    }
    // Waking getters: isMotorEnabled and setMotorSpeed wake both bodies, enableMotor does not.
    P2Body* last = prev;
    last->setAwake(false);
    joints.back()->enableMotor(true);
    EXPECT_FALSE(last->isAwake());
    joints.back()->setMotorSpeed(1);
    EXPECT_TRUE(last->isAwake());
}

TEST(DistanceJoint, PendulumKeepsItsLengthAndSpringsDoNotCorrect) {
    P2World w(P2Vec2(0, 10), false);
    P2BodyDef bd;
    bd.type = P2Body::p2_dynamicBody;
    // The bob starts 5 from the origin, 0.1 rad off vertical, so it is a 5 long pendulum with a
    // small swing.
    bd.position.set(5 * std::sin(0.1), 5 * std::cos(0.1));
    P2Body* bob = w.createBody(bd);
    P2CircleShape c(0.25);
    bob->createFixture2(c, 1);
    P2DistanceJointDef def;
    def.initialize(w.getGroundBody(), bob, P2Vec2(0, 0), bob->getPosition());
    auto* j = make<P2DistanceJoint>(w, def);
    double maxError = 0;
    int crossings = 0;
    double prevX = bob->getPosition().x, firstCross = -1, lastCross = -1;
    for (int i = 1; i <= 1000; ++i) {
        run(w, 1);
        P2Vec2 p = bob->getPosition();
        maxError = std::max(maxError, std::abs(std::hypot(p.x, p.y) - 5));
        // x changes sign once per half swing; the first and last crossing times frame (crossings -
        // 1) half periods.
        if ((prevX > 0) != (p.x > 0)) {
            ++crossings;
            if (firstCross < 0) firstCross = i * 0.01;
            lastCross = i * 0.01;
        }
        prevX = p.x;
    }
    EXPECT_LT(maxError, 0.01);
    // For example, 9 crossings spanning 17.77 s give 2 * 17.77 / 8 ≈ 4.44.
    double period = 2 * (lastCross - firstCross) / (crossings - 1);
    // Small-angle period 2π√(L/g) = 2π√(5/10) ≈ 4.4429; the tolerance is 2% of that.
    EXPECT_NEAR(period, 2 * M_PI * std::sqrt(0.5), 0.02 * 4.4429);
    j->setFrequency(2);
    // Once the joint is given a frequency (a spring), its position pass reports done without
    // correcting anything.
    EXPECT_TRUE(j->solvePositionConstraints(0.2));

    // Coincident anchors: no direction, no correction.
    P2World w2(P2Vec2(0, 0), true);
    P2Body* a = box(w2, 0, 0);
    P2Body* b = box(w2, 0, 0.5);
    P2DistanceJointDef zero;
    zero.initialize(a, b, P2Vec2(0, 0), P2Vec2(0, 0));
    zero.collideConnected = true;
    auto* z = make<P2DistanceJoint>(w2, zero);
    P2TimeStep step;
    step.dt = 0.01;
    z->initVelocityConstraints(step);
    // Both world anchors fall on (0, 0) while the bodies sit at y = 0 and 0.5, so there is no
    // direction to normalise; the axis is left zero.
    EXPECT_EQ(z->m_u, P2Vec2(0, 0));
}

TEST(LineJoint, LimitsCorrectSymmetrically) {
    struct Case {
        double start, expect;
    };
    // At the limit or within the slop beyond it nothing moves; further out it is pulled back to
    // the slop on either side.
    for (const Case& c : {Case{1.0, 1.0}, Case{1.003, 1.003}, Case{1.01, 1.005},
                          Case{-0.003, -0.003}, Case{-0.01, -0.005}, Case{0.5, 0.5}}) {
        P2World w(P2Vec2(0, 0), true);
        P2Body* b = box(w, c.start, 0);
        P2LineJointDef def;
        def.initialize(w.getGroundBody(), b, P2Vec2(c.start, 0), P2Vec2(1, 0));
        // Resetting anchor A to the ground origin makes the translation along (1, 0) equal the
        // body's starting x.
        def.localAnchorA.set(0, 0);
        def.enableLimit = true;
        def.lowerTranslation = 0;
        def.upperTranslation = 1;
        auto* j = make<P2LineJoint>(w, def);
        run(w, 1);
        EXPECT_NEAR(j->getJointTranslation(), c.expect, 1e-9) << c.start;
    }
}

TEST(LineJoint, MotorDrivesAlongTheAxisAndSettersWake) {
    P2World w(P2Vec2(0, 0), true);
    P2Body* b = box(w, 0, 0);
    P2LineJointDef def;
    def.initialize(w.getGroundBody(), b, P2Vec2(0, 0), P2Vec2(1, 0));
    def.enableMotor = true;
    def.motorSpeed = 2;
    def.maxMotorForce = 1000;
    auto* j = make<P2LineJoint>(w, def);
    run(w, 1);
    EXPECT_NEAR(j->getMotorForce(), 2, 1e-12);  // the impulse that brought mass 1 to speed 2
    run(w, 99);
    // Speed 2 for 100 steps of 0.01 s gives a translation of 2.
    EXPECT_NEAR(j->getJointTranslation(), 2, 1e-6);
    // The joint keeps the box on the x axis, so its y stays 0.
    EXPECT_NEAR(b->getPosition().y, 0, 1e-9);
    b->setAwake(false);
    // Unlike the revolute joint's `enableMotor` above, this one wakes the body.
    j->enableMotor(true);
    EXPECT_TRUE(b->isAwake());
}

TEST(WeldAndFriction, HoldAndSlowDown) {
    P2World w(P2Vec2(0, 10), false);
    P2Body* base = box(w, 0, 0, 0.5, 0.5, P2Body::p2_staticBody);
    P2Body* arm = box(w, 1, 0, 0.5, 0.1);
    P2WeldJointDef weld;
    // The weld point (0.5, 0) is where the base's right face meets the arm's left end.
    weld.initialize(base, arm, P2Vec2(0.5, 0));
    auto* wj = make<P2WeldJoint>(w, weld);
    run(w, 200);
    // After 2 s under gravity the arm has not sagged: its angle and height stay near 0.
    EXPECT_LT(std::abs(arm->getAngle()), 0.05);
    EXPECT_LT(std::abs(arm->getPosition().y), 0.05);
    EXPECT_LT(std::hypot(wj->getAnchorA().x - wj->getAnchorB().x,
                         wj->getAnchorA().y - wj->getAnchorB().y),
              0.01);

    P2World flat(P2Vec2(0, 0), true);
    P2Body* puck = box(flat, 0, 0);  // mass 1
    puck->setLinearVelocity(P2Vec2(10, 0));
    P2FrictionJointDef fr;
    fr.initialize(flat.getGroundBody(), puck, puck->getWorldCenter());
    // A force of at most 1 on mass 1 removes at most 1 m/s per second: 10 → 9 after the 100 steps
    // (1 s).
    fr.maxForce = 1;
    fr.maxTorque = 1;
    auto* fj = make<P2FrictionJoint>(flat, fr);
    run(flat, 100);
    EXPECT_NEAR(puck->getLinearVelocity().x, 9.0, 1e-9);
    // The per-step impulse is capped at maxForce * dt = 1 * 0.01.
    EXPECT_LE(fj->m_linearImpulse.length(), 0.01 + 1e-12);
    EXPECT_TRUE(fj->solvePositionConstraints(0.2));
}

TEST(MouseJoint, PullsToTheTargetAndDampsRotation) {
    P2World w(P2Vec2(0, 0), true);
    P2Body* b = box(w, 0, 0);
    P2MouseJointDef def;
    def.bodyA = w.getGroundBody();
    def.bodyB = b;
    def.target.set(0, 0);
    // A maximum force of 0 gives no linear pull, leaving only the joint's effect on rotation.
    def.maxForce = 0;
    auto* j = make<P2MouseJoint>(w, def);
    b->setAngularVelocity(1);
    run(w, 1);
    // Each step scales the spin by 0.98, so after 10 steps it is 0.98^10 = 0.8170728068875467.
    EXPECT_NEAR(b->getAngularVelocity(), 0.98, 1e-12);
    run(w, 9);
    EXPECT_NEAR(b->getAngularVelocity(), 0.8170728068875467, 1e-12);
    EXPECT_EQ(b->getLinearVelocity(), P2Vec2(0, 0));

    j->setMaxForce(1000);
    j->setTarget(P2Vec2(3, 0));
    // `getTarget` returns a reference, so writing through it moves the target that anchor A
    // reports.
    j->getTarget().y = 1;  // the live target
    EXPECT_EQ(j->getAnchorA(), P2Vec2(3, 1));
    run(w, 300);
    EXPECT_NEAR(b->getPosition().x, 3, 0.01);
    EXPECT_NEAR(b->getPosition().y, 1, 0.01);
    EXPECT_TRUE(j->solvePositionConstraints(0.2));
}

TEST(Joints, CollideConnectedRemovesOrKeepsContacts) {
    for (bool collide : {false, true}) {
        P2World w(P2Vec2(0, 0), true);
        P2Body* a = box(w, 0, 0);
        // Centres 0.6 apart with width 1 overlap by 0.4, so one contact exists before the joint is
        // made.
        P2Body* b = box(w, 0.6, 0);
        run(w, 1);
        ASSERT_EQ(w.getContactCount(), 1);
        P2DistanceJointDef def;
        def.initialize(a, b, a->getPosition(), b->getPosition());
        def.collideConnected = collide;
        P2Joint* j = w.createJoint(def);
        run(w, 1);
        // With collideConnected false, the step after joining drops the pair's contact; with true
        // it survives.
        EXPECT_EQ(w.getContactCount(), collide ? 1 : 0);
        w.destroyJoint(j);
        EXPECT_EQ(w.getJointCount(), 0);
        EXPECT_EQ(a->getJointList(), nullptr);
    }
}
