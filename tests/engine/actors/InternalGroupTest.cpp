// A script's view of the group on each side of a collision, in both collision modes.
#include <gtest/gtest.h>

#include "CollisionFixture.h"
#include "behavior/Script.h"
#include "models/GameModel.h"
#include "models/actor/Collision.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2Fixture.h"

using namespace actortest;
using com::vennic::behavior::Script;
using com::vennic::models::actor::Collision;

namespace {
using InternalGroup = CollisionFixture;
}  // namespace

// With physics off, a is the record's actorA and is expected to get groupA (3). b is any other
// actor and is expected to get groupB (4). So the answer depends on which side of the record the
// actor stands on, not on a shape.
TEST_F(InternalGroup, ScriptsReadEachSidesGroupByTheMode) {
    auto script = std::make_shared<Script>();
    Engine::NO_PHYSICS = true;
    auto a = enter(box(1, 3, 0, 0), 3);
    auto b = enter(box(2, 4, 100, 0), 4);
    auto record = std::make_shared<Collision>();
    record->actorA = a;
    record->groupA = 3;
    record->groupB = 4;
    EXPECT_EQ(script->internalGetGroup(a, nullptr, record), engine->getGroup(3));
    EXPECT_EQ(script->internalGetGroup(b, nullptr, record), engine->getGroup(4));

    Engine::NO_PHYSICS = false;
    physicsWorld();
    auto c = enter(box(3, 5, 200, 0), 5);
    rt::TraceCapture trace;
    // With physics on, an actor passed without a shape falls back to the actor's own group and
    // leaves a warning in the trace, instead of reading the record.
    EXPECT_EQ(script->internalGetGroup(c, nullptr, record), c->getGroup());
    EXPECT_TRUE(trace.contains("internalGetGroup - Warning - null shape passed in"));
    ASSERT_TRUE(c->body && c->body->getFixtureList());
    auto* shape = c->body->getFixtureList();
    // INHERIT_ID on a fixture means the shape has no group of its own, so the answer is the group
    // of the actor that owns it: 5 here.
    shape->groupID = com::vennic::models::GameModel::INHERIT_ID;
    EXPECT_EQ(script->internalGetGroup(nullptr, shape, record), engine->getGroup(5))
        << "inherits its actor's group";
    // A concrete groupID on the shape is answered as given, whatever the actor's group is.
    shape->groupID = 4;
    EXPECT_EQ(script->internalGetGroup(nullptr, shape, record), engine->getGroup(4));
}
