// The engine's actor registry: creation and ids, lookups, layer containers, removal, the
// recycling pool and the actor moves between layers.

#include "ActorFixture.h"
#include "behavior/Script.h"
#include "behavior/TimedTask.h"
#include "kit/display/Sprite.h"
#include "models/actor/Group.h"
#include "models/scene/ActorInstance.h"
#include "physics2d/dynamics/P2Body.h"
#include "rt/Trace.h"

using namespace actortest;
using com::vennic::behavior::Script;
using com::vennic::behavior::TimedTask;
using com::vennic::models::actor::Group;
using com::vennic::models::scene::ActorInstance;

namespace {

class RegistryTest : public ActorFixture {
protected:
    std::shared_ptr<Sprite> sprite;
    std::shared_ptr<ActorType> type;
    std::shared_ptr<kit::Sprite> layer0, layer1;

    void SetUp() override {
        ActorFixture::SetUp();
        sprite = makeSprite({{0, "0", {100, 100}}, {1, "1", {450, 150}}}, 0);
        type = makeType(sprite);
        layer0 = std::make_shared<kit::Sprite>();
        layer1 = std::make_shared<kit::Sprite>();
        engine->actorsPerLayer.set(0, layer0);
        engine->actorsPerLayer.set(1, layer1);
        engine->defaultGroup = std::make_shared<kit::Sprite>();
    }

    ActorRef place(int32_t id, int32_t x = 0, int32_t y = 0, int32_t layer = 0) {
        ActorInstance p(id, x, y, 1, 1, layer, 0, type->groupID, type->ID, nullptr, false);
        return engine->createActor(p);
    }
};

TEST_F(RegistryTest, RunTimeIdsFollowTheHighestPlacedIdAndEnterEveryTable) {
    place(3);
    auto placed = place(57);
    place(12);
    auto a = engine->createActorOfType(type, 40, 60, 1);
    auto b = engine->createActorOfType(type, 0, 0, 1);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->ID, 58);
    EXPECT_EQ(b->ID, 59);
    EXPECT_EQ(engine->getActor(57), placed);
    EXPECT_EQ(engine->getActor(58), a);
    EXPECT_EQ(a->getX(), 40);
    EXPECT_EQ(a->getY(), 60);
    EXPECT_EQ(a->layerID, 1);
    EXPECT_EQ(a->parent(), layer1.get());
    EXPECT_EQ(a->name, type->name);
    EXPECT_EQ(engine->getRecycledActorsOfType(type)->size(), 5u);
}

TEST_F(RegistryTest, ActorsOfTypeIsTheTypesOwnListAndAnUnknownTypeGetsAFreshOne) {
    auto empty = engine->getActorsOfType(type);
    EXPECT_TRUE(empty->empty());
    auto a = engine->createActorOfType(type, 0, 0, 0);
    EXPECT_TRUE(empty->empty()) << "the list handed out for a type without actors is not stored";
    auto list = engine->getActorsOfType(type);
    ASSERT_EQ(list->size(), 1u);
    engine->createActorOfType(type, 0, 0, 0);
    EXPECT_EQ(list->size(), 2u) << "the list follows later creations";
    engine->removeActor(a);
    EXPECT_EQ(list->size(), 1u);
    EXPECT_EQ(engine->getActor(a->ID), nullptr);
    EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(RegistryTest, MissingTypesTraceAndChangeNothing) {
    rt::TraceCapture capture;
    EXPECT_EQ(engine->createActorOfType(nullptr, 0, 0, 0), nullptr);
    EXPECT_EQ(engine->getRecycledActorOfType(nullptr, 0, 0, Script::FRONT), nullptr);
    EXPECT_TRUE(capture.contains("Tried to create actor with null or invalid type."));
    EXPECT_TRUE(engine->getActorsOfType(nullptr)->empty());
    EXPECT_TRUE(capture.contains("Error: getActorsOfType was passed a null type"));
    EXPECT_TRUE(engine->allActors.empty());
    EXPECT_EQ(engine->nextID, 0);
}

TEST_F(RegistryTest, CreationListenersOfTypeThenGroupSeeTheNewActorAndMayCreateMore) {
    auto group = std::make_shared<Group>(type->groupID, "Actors");
    engine->groups.set(type->groupID, group);
    std::vector<std::string> order;
    bool nested = false;
    auto typeList = rt::List::make({rt::Value(rt::fn([&](rt::Value actor) {
        order.push_back("type " + std::to_string(actor.ptr<Actor>()->ID));
        if (!nested) {
            nested = true;
            engine->createActorOfType(type, 0, 0, 0);
        }
    }))});
    auto groupList = rt::List::make({rt::Value(rt::fn([&](rt::Value actor) {
        order.push_back("group " + std::to_string(actor.ptr<Actor>()->ID));
    }))});
    engine->whenTypeGroupCreatedListeners->set(rt::Value(type), rt::Value(typeList));
    engine->whenTypeGroupCreatedListeners->set(rt::Value(group), rt::Value(groupList));
    place(5);
    EXPECT_TRUE(order.empty()) << "placing an actor calls no creation listener";
    engine->createActorOfType(type, 0, 0, 0);
    EXPECT_EQ(order, (std::vector<std::string>{"type 6", "type 7", "group 7", "group 6"}));
    EXPECT_EQ(group->list->size(), 3);
}

TEST_F(RegistryTest, PhysicsModeTwoJoinsNoGroup) {
    auto group = std::make_shared<Group>(type->groupID, "Actors");
    engine->groups.set(type->groupID, group);
    auto plain = makeType(sprite, 2);
    engine->createActorOfType(plain, 0, 0, 0);
    EXPECT_EQ(group->list->size(), 0);
    engine->createActorOfType(type, 0, 0, 0);
    EXPECT_EQ(group->list->size(), 1);
}

TEST_F(RegistryTest, AMissingLayerPutsTheActorInTheDefaultGroupButRecordsTheId) {
    rt::TraceCapture capture;
    auto a = engine->createActorOfType(type, 0, 0, 7);
    EXPECT_EQ(a->layerID, 7);
    EXPECT_EQ(a->parent(), engine->defaultGroup.get());
    EXPECT_TRUE(capture.contains("Layer ID: 7 does not exist"));
    EXPECT_TRUE(capture.contains("Putting actor inside default group"));
    engine->removeActorFromLayer(a, 7);
    EXPECT_TRUE(capture.contains("Assuming default group"));
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(engine->getActor(a->ID), a) << "the actor is still registered";
}

TEST_F(RegistryTest, RecycledActorComesBackAsTheSameObjectInANeutralState) {
    auto group = std::make_shared<Group>(type->groupID, "Actors");
    engine->groups.set(type->groupID, group);
    auto a = engine->createActorOfType(type, 10, 20, 0);
    int32_t id = a->ID;
    a->switchAnimation("1");
    a->alpha = 0.3;
    a->realScaleX = a->realScaleY = 2;
    a->setAngle(45, false);
    a->setActorValue("hits", rt::Value(3));
    int ran = 0;
    auto task = [&] { return std::make_shared<TimedTask>(rt::fn([&](rt::Value) { ++ran; }), 10, true, a); };
    engine->addTask(task());
    engine->addTask(task());
    auto keeper = std::make_shared<TimedTask>(rt::fn([](rt::Value) {}), 10, true);
    engine->addTask(keeper);
    std::vector<std::string> died;
    engine->whenTypeGroupDiesListeners->set(
        rt::Value(type), rt::Value(rt::List::make({rt::Value(rt::fn([&](rt::Value) { died.push_back("type"); }))})));
    engine->whenTypeGroupDiesListeners->set(
        rt::Value(group), rt::Value(rt::List::make({rt::Value(rt::fn([&](rt::Value) { died.push_back("group"); }))})));

    engine->recycleActor(a);
    EXPECT_EQ(died, (std::vector<std::string>{"type", "group"}));
    EXPECT_TRUE(a->recycled);
    EXPECT_EQ(engine->getActor(id), nullptr);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(engine->getActorsOfType(type)->size(), 1u) << "a sleeping actor stays listed for its type";
    ASSERT_EQ(engine->tasks.size(), 1u);
    EXPECT_EQ(engine->tasks[0], keeper);
    engine->recycleActor(a);
    EXPECT_EQ(died.size(), 2u) << "recycling twice runs nothing";

    auto b = engine->getRecycledActorOfTypeOnLayer(type, 300, 200, 1);
    EXPECT_EQ(b, a);
    EXPECT_EQ(b->ID, id);
    EXPECT_EQ(engine->getActor(id), a);
    EXPECT_FALSE(b->recycled);
    EXPECT_EQ(b->getX(), 300);
    EXPECT_EQ(b->getY(), 200);
    EXPECT_EQ(b->layerID, 1);
    EXPECT_EQ(b->parent(), layer1.get());
    EXPECT_DOUBLE_EQ(b->alpha, 1);
    EXPECT_DOUBLE_EQ(b->realScaleX, 1);
    EXPECT_DOUBLE_EQ(b->realScaleY, 1);
    EXPECT_DOUBLE_EQ(b->getAngleInDegrees(), 0);
    EXPECT_EQ(b->getAnimation(), "0");
    EXPECT_TRUE(b->getActorValue("hits").isNull());
    EXPECT_EQ(engine->getRecycledActorsOfType(type)->size(), 1u);
}

TEST_F(RegistryTest, PoolWakesTheOldestSleeperAndOptimizingEmptiesIt) {
    auto first = engine->createActorOfType(type, 0, 0, 0);
    auto second = engine->createActorOfType(type, 0, 0, 0);
    engine->recycleActor(second);
    engine->recycleActor(first);
    EXPECT_EQ(engine->getRecycledActorOfType(type, 0, 0, Script::FRONT), first);
    engine->recycleActor(first);
    engine->optimizePool();
    EXPECT_EQ(engine->getRecycledActorsOfType(type)->size(), 0u);
    EXPECT_TRUE(engine->getActorsOfType(type)->empty());
    auto fresh = engine->getRecycledActorOfType(type, 0, 0, Script::BACK);
    EXPECT_NE(fresh, first);
    EXPECT_NE(fresh, second);
    EXPECT_EQ(fresh->ID, 3);
}

TEST_F(RegistryTest, RecyclingTakesABodyOutOfTheWorldListAndReuseLinksItAtTheHead) {
    withWorld();
    auto physical = makeType(sprite, 0);
    auto a = engine->createActorOfType(physical, 0, 0, 0);
    auto b = engine->createActorOfType(physical, 50, 0, 0);
    ASSERT_TRUE(a->body && b->body);
    int count = engine->world->getBodyCount();
    engine->recycleActor(a);
    EXPECT_EQ(engine->world->getBodyCount(), count - 1);
    EXPECT_FALSE(a->body->isActive());
    for (auto* body = engine->world->getBodyList(); body; body = body->getNext()) EXPECT_NE(body, a->body);
    auto body = a->body;
    auto c = engine->getRecycledActorOfType(physical, 100, 40, Script::MIDDLE);
    EXPECT_EQ(c, a);
    EXPECT_EQ(c->body, body) << "the body is kept, not rebuilt";
    EXPECT_EQ(engine->world->getBodyCount(), count);
    EXPECT_EQ(engine->world->getBodyList(), body);
    EXPECT_TRUE(body->isActive());
    // A sleeping actor removed from the pool gives its body back to the world whole.
    engine->recycleActor(b);
    engine->optimizePool();
    EXPECT_EQ(engine->world->getBodyCount(), count - 1);
}

}  // namespace
