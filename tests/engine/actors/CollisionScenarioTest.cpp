// Collisions through the engine's fixed step, each with a physics world and without one: an
// actor landing on tiles and sliding, an actor crossing a region, the scene-wide dispatch of a
// pair of actors by types and groups, and the joints of a scene.

#include <algorithm>
#include <cmath>
#include <functional>

#include "CollisionFixture.h"
#include "models/Scene.h"
#include "physics2d/dynamics/joints/P2DistanceJoint.h"
#include "physics2d/dynamics/joints/P2DistanceJointDef.h"
#include "physics2d/dynamics/joints/P2LineJoint.h"
#include "physics2d/dynamics/joints/P2LineJointDef.h"
#include "physics2d/dynamics/joints/P2RevoluteJoint.h"
#include "physics2d/dynamics/joints/P2RevoluteJointDef.h"
#include "rt/Trace.h"

using namespace actortest;
using namespace physics2d::dynamics::joints;

namespace {

class Scenario : public BothModes {
protected:
    bool physics() const { return GetParam(); }
    // Sets the actor going at vx, vy pixels per second.
    void launch(const ActorRef& a, double vx, double vy) {
        if (physics()) {
            a->body->setLinearVelocity(P2Vec2(vx / 10, vy / 10));
            a->body->setAwake(true);
        } else {
            a->xSpeed = vx / 10;
            a->ySpeed = vy / 10;
        }
    }
};

// Tiles fill columns 0 to 6 of row 10, so with 32-pixel cells their top is at 320 and a 32-high
// box rests with its top at 288. The box starts at x 8, which keeps it over the row while it
// slides right.
TEST_P(Scenario, AnActorFallsOnTilesRestsFlushAndSlidesOverTheJoins) {
    tiles({{0, 10}, {1, 10}, {2, 10}, {3, 10}, {4, 10}, {5, 10}, {6, 10}});
    auto a = box(1, 3, 8, 200);
    a->groupsToCollideWith = {1};
    std::vector<rt::Value> records;
    a->collisionListeners->push(rt::Value(recorder(records)));
    // The count is set by hand to match the one listener pushed just above.
    a->collisionListenerCount = 1;
    if (physics()) {
        // Physics gravity is a tenth of the simple mode's 200, the same factor of ten that launch
        // applies to speeds.
        engine->world->setGravity(P2Vec2(0, 20));
        // Zero friction and no rotation keep the later slide from being braked or tipped over at a
        // join.
        a->setFriction(0);
        a->disableRotation();
    } else {
        engine->gravityY = 200;
    }
    steps(150);
    // The simple mode must rest exactly on the tiles, while the physics world may settle within
    // half a pixel.
    EXPECT_NEAR(top(*a) + 32, 320, physics() ? 0.5 : 0) << "rests on the tiles' top";
    ASSERT_FALSE(records.empty());
    // Records from the fall are dropped, so the one step that follows reports only the resting
    // contact.
    records.clear();
    steps(1);
    // Simple-mode records are pooled and rewritten by later moves: read this step's at once.
    ASSERT_FALSE(records.empty());
    auto first = records.back().as<Collision>();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->thisCollidedWithTile);
    EXPECT_TRUE(first->thisFromBottom);
    EXPECT_TRUE(first->otherFromTop);
    EXPECT_FALSE(first->thisFromTop || first->thisCollidedWithTerrain);
    double y = top(*a);
    // One hundred steps are taken as one second below, so 100 pixels a second should carry the
    // left edge from 8 to 108.
    launch(a, 100, 0);
    if (physics()) a->body->setLinearVelocity(P2Vec2(10, 0));
    steps(100);
    EXPECT_NEAR(left(*a), 8 + 100, physics() ? 3 : 0.5)
        << "a second at 100 pixels a second, no catch on a join";
    // The height must not change during the slide: a bump at a tile join would show here as a
    // change in top.
    EXPECT_NEAR(top(*a), y, 0.5);
}

// The region spans x 200 to 300. The 32-wide box starts at x 100 and moves at 5 pixels a step, so
// it crosses the region in about 26 of the 100 steps and ends near x 600.
TEST_P(Scenario, AnActorCrossingARegionEntersAndExitsOnceAndIsInsideOnlyBetween) {
    auto region = engine->createBoxRegion(200, 100, 100, 50);
    std::vector<rt::Value> enters, exits;
    region->whenActorEntersListeners->push(rt::Value(recorder(enters)));
    region->whenActorExitsListeners->push(rt::Value(recorder(exits)));
    auto a = box(1, 3, 100, 110);
    // Group 4 is the only group the box collides with.
    a->groupsToCollideWith = {4};
    launch(a, 500, 0);
    std::vector<bool> inside;
    for (int i = 0; i < 100; ++i) {
        steps(1);
        // Whether the box is in the region is sampled after every single step, so the enter and
        // exit edges can be found afterwards.
        inside.push_back(engine->isInRegion(a, region));
    }
    EXPECT_EQ(enters.size(), 1u);
    EXPECT_EQ(exits.size(), 1u);
    ASSERT_FALSE(inside.empty());
    // The box starts outside the region and ends past it, so both the first and the last sample
    // must be false.
    EXPECT_FALSE(inside.front());
    EXPECT_FALSE(inside.back());
    auto firstIn = std::find(inside.begin(), inside.end(), true);
    // The reverse search's base() points one past the last true sample, so firstIn to lastIn is
    // the half-open span from the first inside step to the last.
    auto lastIn = std::find(inside.rbegin(), inside.rend(), true).base();
    EXPECT_TRUE(std::all_of(firstIn, lastIn, [](bool b) { return b; }))
        << "inside only between enter and exit";
    EXPECT_GT(lastIn - firstIn, 20) << "about 130 pixels at 5 pixels a step";
}

// Box a falls about 18 pixels onto the wider box b, whose top is at 300. Each pair of lists is
// registered once by type ID and once by group.
TEST_P(Scenario, APairIsDispatchedByTypesThenGroupsOnceAStepEachWay) {
    auto sprite = makeSprite({{0, "0", {100}}}, 0);
    auto typeA = makeType(sprite, 1, true, 4), typeB = makeType(sprite, 1, true, 5);
    auto b = box(2, 5, 0, 300, 200, 32, typeB->ID, true);
    auto a = box(1, 4, 50, 250, 32, 32, typeA->ID);
    a->type = typeA;
    b->type = typeB;
    a->groupsToCollideWith = {5};
    std::vector<std::string> log;
    std::vector<CollisionRef> seen;
    // Listeners are stored as engine->collisionListeners[k1][k2], a list of functions taking two
    // arguments. Each call logs its name and keeps the first argument, the collision record.
    auto listen = [&](int32_t k1, int32_t k2, std::string name) {
        auto inner = engine->collisionListeners->get(k1).as<rt::IntMap>();
        if (!inner) {
            inner = rt::IntMap::make();
            engine->collisionListeners->set(k1, rt::Value(inner));
        }
        auto list = rt::List::make();
        list->push(rt::Value(
            std::make_shared<rt::Function>(2, [&log, &seen, name](std::span<const rt::Value> args) {
                log.push_back(name);
                seen.push_back(rt::argAt(args, 0).as<Collision>());
                return rt::Value();
            })));
        inner->set(k2, rt::Value(list));
    };
    // Group keys are shifted by Actor::GROUP_OFFSET, so group 4 and a type whose ID is 4 fall on
    // different entries.
    const int32_t off = Actor::GROUP_OFFSET;
    listen(typeA->ID, typeB->ID, "AB");
    listen(typeB->ID, typeA->ID, "BA");
    listen(4 + off, 5 + off, "45");
    listen(5 + off, 4 + off, "54");
    std::vector<rt::Value> own;
    a->collisionListeners->push(rt::Value(recorder(own)));
    a->collisionListenerCount = 1;
    if (physics())
        engine->world->setGravity(P2Vec2(0, 20));
    else
        engine->gravityY = 200;
    // Eighty steps let a land and settle on b. The three logs are then cleared, so the single step
    // that follows is measured on its own.
    steps(80);
    log.clear();
    seen.clear();
    own.clear();
    steps(1);
    // Whichever actor reports first, each list runs once, types before groups, and the (A, B)
    // lists see the record of A.
    ASSERT_EQ(log.size(), 4u);
    // The first two entries are the type lists and the last two are the group lists. Each half is
    // sorted because either actor may report first.
    std::vector<std::string> types(log.begin(), log.begin() + 2),
        groups(log.begin() + 2, log.end());
    std::sort(types.begin(), types.end());
    std::sort(groups.begin(), groups.end());
    EXPECT_EQ(types, (std::vector<std::string>{"AB", "BA"}));
    EXPECT_EQ(groups, (std::vector<std::string>{"45", "54"}));
    for (size_t i = 0; i < log.size(); ++i) {
        bool ofA = log[i] == "AB" || log[i] == "45";
        EXPECT_EQ(seen[i]->thisActor, ofA ? a : b) << log[i];
        EXPECT_EQ(seen[i]->otherActor, ofA ? b : a) << log[i];
        if (ofA) {
            EXPECT_TRUE(seen[i]->thisFromBottom && seen[i]->otherFromTop &&
                        seen[i]->thisCollidedWithActor);
        } else {
            EXPECT_TRUE(seen[i]->thisFromTop && seen[i]->otherFromBottom);
        }
    }
    // The actor's own listener gets exactly one record for the step.
    ASSERT_EQ(own.size(), 1u);
    auto mine = own[0].as<Collision>();
    EXPECT_EQ(mine->otherActor, b);
    // Only the physics record carries shapes and contact points, and only the simple record
    // carries the groups and masks.
    if (physics()) {
        EXPECT_TRUE(mine->thisShape && mine->otherShape);
        EXPECT_FALSE(mine->points->empty());
    } else {
        EXPECT_EQ(mine->groupA, 4);
        EXPECT_EQ(mine->groupB, 5);
        EXPECT_TRUE(mine->maskA && mine->maskB);
    }
    steps(1);
    // Four more entries in the next step show that the once-a-step rule resets between steps.
    EXPECT_EQ(log.size(), 8u) << "again in the next step";
}

// Four joint definitions are given: a hinge of actor 1 to ground (-1), a stick between actors 2
// and 3, and a slide of actor 4 along x limited to ±50. The fourth names actor 99, which is never
// created, so it must be traced and left out.
TEST_P(Scenario, ASceneWithAHingeAStickAndASlidingJointKeepsItsConstraints) {
    auto scene = std::make_shared<com::vennic::models::Scene>(0, "Joints");
    engine->scene = scene;
    auto hinge = std::make_shared<P2RevoluteJointDef>();
    hinge->ID = 0, hinge->actor1 = 1, hinge->actor2 = -1;
    auto stick = std::make_shared<P2DistanceJointDef>();
    stick->type = P2Joint::e_distanceJoint;
    stick->ID = 1, stick->actor1 = 2, stick->actor2 = 3;
    stick->dampingRatio = 0.5, stick->frequencyHz = 4;
    auto slide = std::make_shared<P2LineJointDef>();
    slide->ID = 2, slide->actor1 = 4, slide->actor2 = -1;
    slide->localAxisA = P2Vec2(1, 0);
    slide->enableLimit = true;
    slide->lowerTranslation = -50, slide->upperTranslation = 50;
    auto missing = std::make_shared<P2DistanceJointDef>();
    missing->type = P2Joint::e_distanceJoint;
    missing->ID = 3, missing->actor1 = 2, missing->actor2 = 99;
    scene->joints = {{0, hinge}, {1, stick}, {2, slide}, {3, missing}};
    auto pendulum = box(1, 3, 300, 300, 16, 16);
    auto s1 = box(2, 3, 100, 100, 16, 16), s2 = box(3, 3, 200, 100, 16, 16);
    auto slider = box(4, 3, 500, 100, 16, 16);
    if (physics()) slider->disableRotation();  // its axis turns with it otherwise
    rt::TraceCapture trace;
    engine->loadJoints();
    // Without a physics world no joint is built, and the steps only have to run without failing.
    if (!physics()) {
        EXPECT_EQ(engine->joints.size(), 0);
        steps(5);
        return;
    }
    ASSERT_EQ(engine->joints.size(), 3);
    EXPECT_TRUE(trace.contains("actor 99"));
    // The pendulum hangs from ground at its own centre: give it an offset anchor instead.
    engine->destroyJoint(engine->getJoint(0));
    // With a -50 pixel offset the pivot lies at the body's local point (-5, 0), since 50 pixels
    // are 5 world units. The centre must therefore stay 5 units from pivotWorld.
    P2Vec2 pivotOffset(-50, 0);
    auto pivot = engine->createHingeJoint(pendulum->body, nullptr, &pivotOffset);
    ASSERT_TRUE(pivot);
    P2Vec2 pivotWorld = pendulum->body->getWorldPoint(P2Vec2(-5, 0));
    engine->world->setGravity(P2Vec2(0, 20));
    // The slider is pushed diagonally, so the joint must cancel the y part and the limit must stop
    // the x part.
    slider->body->setLinearVelocity(P2Vec2(30, 30));
    s1->body->setLinearVelocity(P2Vec2(0, -10));
    auto dist = [](P2Vec2 a, P2Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); };
    // The two stick ends start 100 pixels apart, which is 10 units, and each step may change that
    // by at most 1%.
    double stickLength = dist(s1->body->getWorldCenter(), s2->body->getWorldCenter());
    double sliderY = slider->body->getWorldCenter().y, sliderX = slider->body->getWorldCenter().x;
    for (int i = 0; i < 200; ++i) {
        steps(1);
        EXPECT_NEAR(dist(pendulum->body->getWorldCenter(), pivotWorld), 5, 0.05) << "step " << i;
        EXPECT_NEAR(dist(s1->body->getWorldCenter(), s2->body->getWorldCenter()), stickLength,
                    stickLength * 0.01);
        EXPECT_NEAR(slider->body->getWorldCenter().y, sliderY, 0.1) << "within a pixel of its axis";
        // The ±50 pixel limit is 5 units, checked here with a small margin for the solver.
        EXPECT_LE(std::abs(slider->body->getWorldCenter().x - sliderX), 5.01);
    }
    EXPECT_GT(std::abs(slider->body->getWorldCenter().x - sliderX), 4)
        << "the slider reached its limit";
}

INSTANTIATE_TEST_SUITE_P(Modes, Scenario, ::testing::Bool(), modeName);

// Each test gets a physics world with box a at the origin and box b 100 pixels to its right.
class Joints : public CollisionFixture {
protected:
    ActorRef a, b;
    void SetUp() override {
        CollisionFixture::SetUp();
        physicsWorld();
        a = box(1, 3, 0, 0);
        b = box(2, 3, 100, 0);
    }
};

// An ID that is not given is one past the highest so far, so 0 and 1 are followed by 8 after the
// explicit 7. Adding the joint named seven again gives it 9, and an unknown ID returns null.
TEST_F(Joints, NumberingAlwaysTakesTheNextIdAndAnExplicitIdIsKept) {
    EXPECT_EQ(engine->createStickJoint(a->body, b->body)->ID, 0);
    EXPECT_EQ(engine->createCustomStickJoint(a->body, 0, 0, b->body, 0, 0)->ID, 1);
    auto seven = engine->createStickJoint(a->body, b->body, 7);
    EXPECT_EQ(seven->ID, 7);
    auto next = engine->createHingeJoint(a->body);
    EXPECT_EQ(next->ID, 8);
    engine->addJoint(seven);
    EXPECT_EQ(seven->ID, 9) << "addJoint renumbers";
    EXPECT_EQ(engine->getJoint(9), seven);
    EXPECT_EQ(engine->getJoint(42), nullptr);
}

TEST_F(Joints, UnitsAxesAndAnchorsAreConvertedWithoutTouchingTheBodies) {
    // An axis of (0, 5) must come out as (0, 1) in the joint, while the caller's vector keeps its
    // 5. Limits of -100 and 100 pixels become -10 and 10 units.
    P2Vec2 axis(0, 5);
    P2Vec2 centreBefore = a->body->getLocalCenter();
    auto line =
        engine->createSlidingJoint(a->body, nullptr, &axis, -1, false, true, false, -100, 100);
    EXPECT_NEAR(line->m_localXAxis1.x, 0, 1e-12);
    EXPECT_NEAR(line->m_localXAxis1.y, 1, 1e-12);
    EXPECT_EQ(line->getLowerLimit(), -10);
    EXPECT_EQ(line->getUpperLimit(), 10);
    auto flat = engine->createSlidingJoint(a->body);
    EXPECT_NEAR(flat->m_localXAxis1.x, 1, 1e-12);
    EXPECT_EQ(axis.y, 5) << "the caller's axis is not normalised in place";
    // A 16-pixel anchor becomes 1.6 units in the body's local frame.
    P2Vec2 anchor(16, 0);
    auto hinge = engine->createHingeJoint(a->body, nullptr, &anchor);
    EXPECT_NEAR(a->body->getLocalPoint(hinge->getAnchorA()).x, 1.6, 1e-12);
    EXPECT_EQ(anchor.x, 16);
    auto ground = box(3, 3, 200, 200, 32, 32, -1, true);
    engine->createStickJoint(ground->body, a->body);
    engine->createSlidingJoint(ground->body, a->body);
    // Making joints must not move a body's local centre of mass, whether the body is dynamic or
    // static.
    EXPECT_EQ(a->body->getLocalCenter().x, centreBefore.x);
    EXPECT_EQ(ground->body->getLocalCenter().x, 0) << "a static body's centre stays as it was";
    engine->disableGlobalSleeping();
    EXPECT_FALSE(engine->world->getAllowSleep());
    engine->enableGlobalSleeping();
    EXPECT_TRUE(engine->world->getAllowSleep());
}

// A joint asked to join a body to itself (as a script may ask) is refused with a trace, by every
// maker, and nothing is registered; the world stays usable.
TEST_F(Joints, AJointOfABodyToItselfIsRefusedByEveryMaker) {
    const std::vector<std::pair<const char*, std::function<bool()>>> makers = {
        {"stick", [&] { return engine->createStickJoint(a->body, a->body) != nullptr; }},
        {"custom stick",
         [&] { return engine->createCustomStickJoint(a->body, 0, 0, a->body, 5, 5) != nullptr; }},
        {"hinge", [&] { return engine->createHingeJoint(a->body, a->body) != nullptr; }},
        {"sliding", [&] { return engine->createSlidingJoint(a->body, a->body) != nullptr; }},
    };
    for (const auto& [name, make] : makers) {
        // Each maker gets its own capture, so the trace it is checked against holds only that
        // maker's lines.
        rt::TraceCapture trace;
        EXPECT_FALSE(make()) << name;
        EXPECT_TRUE(trace.contains("A new joint: actor " + std::to_string(a->ID) +
                                   " is joined to itself; left out"))
            << name;
    }
    // After all four refusals the table is empty, and a valid pair still gets a joint.
    EXPECT_TRUE(engine->joints.empty());
    EXPECT_NE(engine->createStickJoint(a->body, b->body), nullptr);
}

// The engine learns of a joint that dies with its body through the world's destruction listener;
// a script cannot replace it by name (with none or with a listener of its own).
TEST_F(Joints, AJointThatDiesWithItsBodyLeavesTheTable) {
    // The stick depends on a, while the hinge belongs to b alone, so removing a must kill only the
    // stick.
    int32_t stickID = engine->createStickJoint(a->body, b->body)->ID;
    auto kept = engine->createHingeJoint(b->body);
    int32_t keptID = kept->ID;
    rt::Value world = rt::getField(*engine, "world");
    ASSERT_TRUE(world.isObject());
    rt::Ref own = rt::createInstance("physics2d.dynamics.P2DestructionListener", {});
    // Both a null listener and a new listener object are tried. Each try writes the field and
    // calls the setter, and each of the two must leave its own "not replaced by name" trace.
    for (const rt::Value& listener : {rt::Value(), rt::Value(own)}) {
        rt::TraceCapture trace;
        rt::setField(*world.asObject(), "m_destructionListener", listener);
        const rt::Value args[] = {listener};
        rt::callMethod(*world.asObject(), "setDestructionListener", args);
        EXPECT_EQ(std::count_if(trace.lines().begin(), trace.lines().end(),
                                [](const auto& l) {
                                    return l.message.find("not replaced by name") !=
                                           std::string::npos;
                                }),
                  2)
            << rt::toText(listener);
    }
    engine->removeActor(a);
    EXPECT_EQ(engine->getJoint(stickID), nullptr) << "no dead joint is handed out";
    EXPECT_EQ(engine->getJoint(keptID), kept);
    engine->destroyJoint(kept);
    EXPECT_EQ(engine->getJoint(keptID), nullptr);
    EXPECT_EQ(engine->joints.size(), 0);
}

}  // namespace

namespace {

// Dispatch calls handleCollision directly with records built by hand, without stepping the world.
// listen can add a listener that removes itself from its list, or one that throws.
class Dispatch : public CollisionFixture {
protected:
    std::vector<std::string> log;
    void listen(int32_t k1, int32_t k2, std::string name, bool removeSelf = false,
                bool fail = false) {
        auto inner = engine->collisionListeners->get(k1).as<rt::IntMap>();
        if (!inner) {
            inner = rt::IntMap::make();
            engine->collisionListeners->set(k1, rt::Value(inner));
        }
        auto list = rt::List::make();
        list->push(rt::Value(std::make_shared<rt::Function>(
            2, [this, name, removeSelf, fail](std::span<const rt::Value> args) {
                log.push_back(name);
                // The second argument is the list the listener sits in, and removing entry 0
                // removes this listener itself.
                if (removeSelf) rt::argAt(args, 1).as<rt::List>()->removeAt(0);
                if (fail) throw std::runtime_error("not a text");
                return rt::Value();
            })));
        inner->set(k2, rt::Value(list));
    }
    CollisionRef record(const ActorRef& a, const ActorRef& b) {
        auto r = std::make_shared<Collision>();
        r->thisActor = a;
        r->otherActor = b;
        r->groupA = a->groupID;
        r->groupB = b->groupID;
        return r;
    }
};

// The record marks t as terrain, so the A-to-T type list is skipped but T-to-A and the group list
// still run.
TEST_F(Dispatch, TerrainSkipsOnlyTheFirstTypeDirectionAndActorsWithoutTypesReachOnlyGroups) {
    Engine::NO_PHYSICS = true;
    auto sprite = makeSprite({{0, "0", {100}}}, 0);
    auto tA = makeType(sprite, 1, true, 4), tT = makeType(sprite, 1, true, 5);
    auto a = box(1, 4, 0, 0), t = box(2, 5, 0, 0);
    a->type = tA;
    t->type = tT;
    const int32_t off = Actor::GROUP_OFFSET;
    listen(tA->ID, tT->ID, "AT");
    listen(tT->ID, tA->ID, "TA");
    listen(4 + off, 5 + off, "45");
    auto r = record(a, t);
    r->otherCollidedWithTerrain = true;
    engine->handleCollision(a, r);
    EXPECT_EQ(log, (std::vector<std::string>{"TA", "45"}));
    // The reverse report of the same pair delivers nothing, because the pair is already recorded
    // as handled in this step.
    engine->handleCollision(t, record(t, a));
    EXPECT_EQ(log.size(), 2u) << "the pair was delivered in this step";
    // Clearing collisionPairs starts a fresh step. x and y have no type, so only the group list 4
    // to 5 can fire.
    engine->collisionPairs.clear();
    log.clear();
    auto x = box(3, 4, 0, 0), y = box(4, 5, 0, 0);
    engine->handleCollision(x, record(x, y));
    EXPECT_EQ(log, (std::vector<std::string>{"45"}));
}

TEST_F(Dispatch, AListenerThatRemovesItselfTakesItsEntryAlongAndAFailureStillRecordsThePair) {
    Engine::NO_PHYSICS = true;
    const int32_t off = Actor::GROUP_OFFSET;
    auto a = box(1, 4, 0, 0), b = box(2, 5, 0, 0), c = box(3, 4, 0, 0), d = box(4, 5, 0, 0);
    // The "once" listener removes itself on its first call, so the second pair with the same
    // groups finds no listener. The emptied list also takes its map entry with it.
    listen(4 + off, 5 + off, "once", true);
    engine->handleCollision(a, record(a, b));
    engine->handleCollision(c, record(c, d));
    EXPECT_EQ(log, (std::vector<std::string>{"once"}));
    EXPECT_FALSE(engine->collisionListeners->get(4 + off).as<rt::IntMap>()->has(5 + off));
    listen(5 + off, 4 + off, "fails", false, true);
    auto e = box(5, 5, 0, 0), f = box(6, 4, 0, 0);
    // The exception reaches the caller. Even so the pair is recorded, so the reverse report of f
    // and e neither calls the failing listener again nor throws.
    EXPECT_THROW(engine->handleCollision(e, record(e, f)), std::runtime_error);
    EXPECT_NO_THROW(engine->handleCollision(f, record(f, e))) << "not delivered twice in the step";
    EXPECT_EQ(log.size(), 2u);
}

}  // namespace
