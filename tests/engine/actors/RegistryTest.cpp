// The engine's actor registry: creation and ids, lookups, layer containers, removal, the
// recycling pool and the actor moves between layers.

#include "ActorFixture.h"
#include "behavior/Script.h"
#include "behavior/TimedTask.h"
#include "kit/display/Sprite.h"
#include "models/actor/Group.h"
#include "models/scene/ActorInstance.h"
#include "models/scene/Layer.h"
#include "models/scene/layers/BackgroundLayer.h"
#include "physics2d/dynamics/P2Body.h"
#include "rt/Trace.h"

using namespace actortest;
using com::vennic::behavior::Script;
using com::vennic::behavior::TimedTask;
using com::vennic::models::actor::Group;
using com::vennic::models::scene::ActorInstance;
using com::vennic::models::scene::Layer;
using com::vennic::models::scene::layers::BackgroundLayer;

namespace {

// Each test starts from an empty registry and a scene. The sprite has animations named 0 and 1.
// Layers 0 and 1 are given bare containers, and a fresh default group catches actors whose layer
// is missing.
class RegistryTest : public ActorFixture {
protected:
    std::shared_ptr<Sprite> sprite;
    std::shared_ptr<ActorType> type;
    std::shared_ptr<kit::Sprite> layer0, layer1;

    void SetUp() override {
        ActorFixture::SetUp();
        // The registry starts empty: the start scene's placed actors go.
        engine->cleanup();
        withScene();
        sprite = makeSprite({{0, "0", {100, 100}}, {1, "1", {450, 150}}}, 0);
        type = makeType(sprite);
        layer0 = std::make_shared<kit::Sprite>();
        layer1 = std::make_shared<kit::Sprite>();
        engine->actorsPerLayer.set(0, layer0);
        engine->actorsPerLayer.set(1, layer1);
        engine->defaultGroup = std::make_shared<kit::Sprite>();
    }

    // Builds a scene placement of the fixture's type with the given ID, position and layer, then
    // registers it the way a scene's placed actors are registered.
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
    // Placed IDs 3, 57 and 12 raise the counter to the highest, so run-time actors continue at 58
    // and 59.
    EXPECT_EQ(a->ID, 58);
    EXPECT_EQ(b->ID, 59);
    EXPECT_EQ(engine->getActor(57), placed);
    EXPECT_EQ(engine->getActor(58), a);
    EXPECT_EQ(a->getX(), 40);
    EXPECT_EQ(a->getY(), 60);
    EXPECT_EQ(a->layerID, 1);
    EXPECT_EQ(a->parent(), layer1.get());
    EXPECT_EQ(a->name, type->name);
    // The pool list for a type holds every actor of that type, placed or created: 3 + 2 = 5.
    EXPECT_EQ(engine->getRecycledActorsOfType(type)->size(), 5u);
}

TEST_F(RegistryTest, ActorsOfTypeIsTheTypesOwnListAndAnUnknownTypeGetsAFreshOne) {
    auto empty = engine->getActorsOfType(type);
    EXPECT_TRUE(empty->empty());
    auto a = engine->createActorOfType(type, 0, 0, 0);
    // A type that has no actors yet gets a throwaway empty list. Actors created later go into a
    // separate stored list, which the held list never sees.
    EXPECT_TRUE(empty->empty()) << "the list handed out for a type without actors is not stored";
    auto list = engine->getActorsOfType(type);
    ASSERT_EQ(list->size(), 1u);
    engine->createActorOfType(type, 0, 0, 0);
    EXPECT_EQ(list->size(), 2u) << "the list follows later creations";
    // Removing an actor takes it out of the type's list, out of the ID table, and out of its layer
    // container.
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
    // A failed creation must not use up an ID.
    EXPECT_EQ(engine->nextID, 0);
}

TEST_F(RegistryTest, CreationListenersOfTypeThenGroupSeeTheNewActorAndMayCreateMore) {
    auto group = std::make_shared<Group>(type->groupID, "Actors");
    engine->groups.set(type->groupID, group);
    std::vector<std::string> order;
    bool nested = false;
    // This listener creates a second actor while the first actor's creation is still running, to
    // show that the calls nest.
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
    // Actor 6's type listener runs first and creates actor 7. Actor 7's type and group listeners
    // finish before actor 6's group listener runs. The group ends with 3 members: the placed actor
    // 5 plus 6 and 7.
    EXPECT_EQ(order, (std::vector<std::string>{"type 6", "type 7", "group 7", "group 6"}));
    EXPECT_EQ(group->list->size(), 3);
}

TEST_F(RegistryTest, PhysicsModeTwoJoinsNoGroup) {
    auto group = std::make_shared<Group>(type->groupID, "Actors");
    engine->groups.set(type->groupID, group);
    // A type made with mode 2 puts no actor into the type's group, while the default type does.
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
    // The layer is missing, so removal falls back to the default group. It detaches the actor but
    // leaves it in the ID table.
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
    // These tasks are tied to actor a, while keeper belongs to no actor. Recycling is expected to
    // drop only a's two tasks.
    auto task = [&] {
        return std::make_shared<TimedTask>(rt::fn([&](rt::Value) { ++ran; }), 10, true, a);
    };
    engine->addTask(task());
    engine->addTask(task());
    auto keeper = std::make_shared<TimedTask>(rt::fn([](rt::Value) {}), 10, true);
    engine->addTask(keeper);
    std::vector<std::string> died;
    engine->whenTypeGroupDiesListeners->set(
        rt::Value(type),
        rt::Value(rt::List::make({rt::Value(rt::fn([&](rt::Value) { died.push_back("type"); }))})));
    engine->whenTypeGroupDiesListeners->set(
        rt::Value(group), rt::Value(rt::List::make(
                              {rt::Value(rt::fn([&](rt::Value) { died.push_back("group"); }))})));

    engine->recycleActor(a);
    // The die listeners for the type run before the ones for the group.
    EXPECT_EQ(died, (std::vector<std::string>{"type", "group"}));
    EXPECT_TRUE(a->recycled);
    EXPECT_EQ(engine->getActor(id), nullptr);
    EXPECT_EQ(a->parent(), nullptr);
    // A recycled actor leaves the ID table and its layer, but it stays in its type's list while it
    // sleeps in the pool.
    EXPECT_EQ(engine->getActorsOfType(type)->size(), 1u)
        << "a sleeping actor stays listed for its type";
    ASSERT_EQ(engine->tasks.size(), 1u);
    EXPECT_EQ(engine->tasks[0], keeper);
    engine->recycleActor(a);
    EXPECT_EQ(died.size(), 2u) << "recycling twice runs nothing";

    // Reuse hands back the same object with its old ID, placed at the new position and layer.
    // Alpha, scale, angle and actor values are reset, and it shows the sprite's first animation,
    // 0.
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
    // second is recycled before first, yet taking from the pool returns first.
    engine->recycleActor(second);
    engine->recycleActor(first);
    EXPECT_EQ(engine->getRecycledActorOfType(type, 0, 0, Script::FRONT), first);
    engine->recycleActor(first);
    // optimizePool drops the sleeping actors from both the pool and the type list. The next
    // request then builds a new actor instead of reusing one.
    engine->optimizePool();
    EXPECT_EQ(engine->getRecycledActorsOfType(type)->size(), 0u);
    EXPECT_TRUE(engine->getActorsOfType(type)->empty());
    auto fresh = engine->getRecycledActorOfType(type, 0, 0, Script::BACK);
    EXPECT_NE(fresh, first);
    EXPECT_NE(fresh, second);
    // The new actor gets the next fresh ID, 3. It does not take back an ID from the two discarded
    // actors.
    EXPECT_EQ(fresh->ID, 3);
}

TEST_F(RegistryTest, RecyclingTakesABodyOutOfTheWorldListAndReuseLinksItAtTheHead) {
    withWorld();
    auto physical = makeType(sprite, 0);
    auto a = engine->createActorOfType(physical, 0, 0, 0);
    auto b = engine->createActorOfType(physical, 50, 0, 0);
    ASSERT_TRUE(a->body && b->body);
    int count = engine->world->getBodyCount();
    // A recycled body is unlinked from the world's body list and made inactive. It is not
    // destroyed, so the world's body count drops by exactly one.
    engine->recycleActor(a);
    EXPECT_EQ(engine->world->getBodyCount(), count - 1);
    EXPECT_FALSE(a->body->isActive());
    for (auto* body = engine->world->getBodyList(); body; body = body->getNext())
        EXPECT_NE(body, a->body);
    auto body = a->body;
    auto c = engine->getRecycledActorOfType(physical, 100, 40, Script::MIDDLE);
    EXPECT_EQ(c, a);
    EXPECT_EQ(c->body, body) << "the body is kept, not rebuilt";
    EXPECT_EQ(engine->world->getBodyCount(), count);
    // On reuse the same body is linked back in at the head of the world's list and made active
    // again.
    EXPECT_EQ(engine->world->getBodyList(), body);
    EXPECT_TRUE(body->isActive());
    // A sleeping actor removed from the pool gives its body back to the world whole.
    engine->recycleActor(b);
    engine->optimizePool();
    EXPECT_EQ(engine->world->getBodyCount(), count - 1);
}

TEST_F(RegistryTest, StepsUpdateActorsOnScreenAndRecycleThoseThatLeftIt) {
    // The frame clock and step accumulator start at zero, so the later frame times map to a known
    // number of steps.
    frame(0);
    engine->acc = 0;
    withScene();
    auto on = engine->createActorOfType(type, 100, 100, 0);
    // An actor at x = -5000 is off screen, so it is skipped in the update. It stays registered,
    // because it was not asked to die on leaving the screen.
    auto off = engine->createActorOfType(type, -5000, 100, 0);
    auto leaving = engine->createActorOfType(type, -5000, 300, 0);
    leaving->killSelfAfterLeavingScreen();
    int onUpdates = 0, offUpdates = 0;
    on->whenUpdatedListeners->push(rt::fn([&](rt::Value) { ++onUpdates; }));
    off->whenUpdatedListeners->push(rt::fn([&](rt::Value) { ++offUpdates; }));
    frame(25);  // two steps
    EXPECT_EQ(onUpdates, 2);
    EXPECT_EQ(offUpdates, 0);
    EXPECT_TRUE(on->isOnScreenCache);
    EXPECT_FALSE(off->isOnScreenCache);
    // The actor marked to die on leaving the screen was recycled during these steps. That takes it
    // out of the ID table.
    EXPECT_TRUE(leaving->recycled);
    EXPECT_EQ(engine->getActor(leaving->ID), nullptr);
    EXPECT_EQ(engine->getActor(off->ID), off);
    off->makeAlwaysSimulate();
    frame(10);
    EXPECT_EQ(offUpdates, 1) << "an actor simulated always is updated off screen";
}

TEST_F(RegistryTest, DyingActorsLeaveTheTablesAtTheEndOfTheFrame) {
    auto a = engine->createActorOfType(type, 100, 100, 0);
    auto b = engine->createActorOfType(type, 100, 100, 0);
    // die only marks the actor. It stays in the ID table until the frame's actor pass removes it.
    a->die();
    EXPECT_EQ(engine->getActor(a->ID), a);
    frame(5);  // no step, but the frame's actor pass runs
    EXPECT_EQ(engine->getActor(a->ID), nullptr);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(engine->getActor(b->ID), b);
    ASSERT_EQ(engine->getActorsOfType(type)->size(), 1u);
    EXPECT_EQ(engine->getActorsOfType(type)->front(), b);
    // The two actors are still counted in the pool list. The pooled entry is never handed out,
    // because the request below creates a new actor with ID 3.
    EXPECT_EQ(engine->getRecycledActorsOfType(type)->size(), 2u)
        << "a removed actor stays in the pool list";
    EXPECT_EQ(engine->getRecycledActorOfType(type, 0, 0, Script::FRONT)->ID, 3)
        << "and is never reused";
}

// A stack of background layers at orders 0 and 2 and actor layers 10, 11, 12 at orders 1, 3, 4.
class LayerMoveTest : public RegistryTest {
protected:
    // IDs 20 and up are background layers, and the rest are actor layers. Layers are drawn in the
    // order they are listed, 0 to 4, and only actor layers register a container for actors.
    void SetUp() override {
        RegistryTest::SetUp();
        engine->actorsPerLayer.clear();
        int32_t order = 0;
        for (int32_t id : {20, 10, 21, 11, 12}) {
            std::shared_ptr<com::vennic::models::scene::layers::RegularLayer> layer;
            if (id >= 20) {
                layer = std::make_shared<BackgroundLayer>(id, "bg" + std::to_string(id), order, 1,
                                                          1, 1, std::nullopt, -1, false);
            } else {
                auto actorLayer = std::make_shared<Layer>(id, "L" + std::to_string(id), order, 1, 1,
                                                          1, std::nullopt, nullptr);
                engine->actorsPerLayer.set(id, actorLayer->actorContainer);
                layer = actorLayer;
            }
            engine->layers.set(id, layer);
            engine->layersByName.set(layer->layerName, layer);
            engine->layersToDraw.set(order, layer);
            ++order;
        }
        // The bottom, middle and top positions are draw orders: 1, 3 and 4, which are layers 10,
        // 11 and 12.
        engine->bottomLayer = 1;
        engine->middleLayer = 3;
        engine->topLayer = 4;
    }
    std::shared_ptr<kit::Sprite> container(int32_t id) { return engine->actorsPerLayer.get(id); }
};

TEST_F(LayerMoveTest, StepsSkipBackgroundLayersAndStayOnTheStackAtItsEnds) {
    auto a = engine->createActorOfType(type, 0, 0, 10);
    engine->bringForward(a);
    // Moving forward from order 1 passes over the background at order 2 and lands on layer 11 at
    // order 3.
    EXPECT_EQ(a->layerID, 11) << "the background layer at order 2 is skipped";
    EXPECT_EQ(a->parent(), container(11).get());
    EXPECT_EQ(a->getLayerName(), "L11");
    EXPECT_EQ(a->getLayerOrder(), 3);
    engine->bringToFront(a);
    EXPECT_EQ(a->layerID, 12);
    engine->bringForward(a);
    EXPECT_EQ(a->layerID, 12);
    EXPECT_EQ(a->parent(), container(12).get())
        << "with no actor layer above it stays on its own layer";
    engine->sendBackward(a);
    EXPECT_EQ(a->layerID, 11);
    engine->sendToBack(a);
    EXPECT_EQ(a->layerID, 10);
    EXPECT_EQ(a->parent(), container(10).get());
    // MIDDLE resolves to order 3, which is layer 11. A position of 7, which is none of the named
    // ones, also lands on layer 11. BACK gives layer 10.
    EXPECT_EQ(engine->getRecycledActorOfType(type, 0, 0, Script::MIDDLE)->layerID, 11);
    EXPECT_EQ(engine->getRecycledActorOfType(type, 0, 0, 7)->layerID, 11);
    EXPECT_EQ(engine->getRecycledActorOfType(type, 0, 0, Script::BACK)->layerID, 10);
}

TEST_F(LayerMoveTest, MoveToLayerFindsActorLayersByIdOrNameOnly) {
    auto a = engine->createActorOfType(type, 0, 0, 10);
    // A refType of 0 looks the layer up by ID and 1 by name. Unknown IDs such as 99 and -7, and
    // the background bg21, leave the actor on its current layer: 11 after the name L11.
    struct Case {
        int32_t refType;
        std::string ref;
        int32_t layer;
    } cases[] = {{0, "12", 12}, {1, "L11", 11}, {1, "bg21", 11},
                 {0, "99", 11}, {0, "-7", 11},  {1, "L10", 10}};
    for (const auto& c : cases) {
        a->moveToLayer(c.refType, c.ref);
        EXPECT_EQ(a->layerID, c.layer) << c.refType << " " << c.ref;
        EXPECT_EQ(a->parent(), container(c.layer).get()) << c.ref;
    }
}

TEST_F(LayerMoveTest, AnAnchoredActorLeavesItsLayerForTheHudAndIgnoresLayerMoves) {
    auto a = engine->createActorOfType(type, 0, 0, 10);
    a->anchorToScreen();
    EXPECT_TRUE(a->isAnchoredToScreen());
    // Anchoring moves the actor into the HUD container and the HUD table. layerID still keeps the
    // old layer, 10.
    EXPECT_EQ(a->parent(), engine->hudLayer.get());
    EXPECT_EQ(engine->hudActors.get(a->ID), a);
    // While anchored, layer moves change neither the layer ID nor the parent.
    a->bringToFront();
    a->moveToLayer(0, "12");
    EXPECT_EQ(a->layerID, 10);
    EXPECT_EQ(a->parent(), engine->hudLayer.get());
    engine->recycleActor(a);
    EXPECT_FALSE(a->isAnchoredToScreen()) << "recycling takes an actor off the screen's anchor";
    EXPECT_FALSE(engine->hudActors.has(a->ID));
    EXPECT_EQ(a->parent(), nullptr);
}

}  // namespace
