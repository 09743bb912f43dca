// The scripting functions of actors on the headless engine with the game's data and a scene of
// three actor layers between two background layers: creation by layer constant and layer
// reference, recycling, lookups of actors, types and groups, and the refusal of missing, stale
// and foreign objects.

#include "ApiHarness.h"
#include "behavior/TimedTask.h"
#include "models/Actor.h"
#include "models/Region.h"
#include "models/Sound.h"
#include "models/actor/ActorType.h"
#include "models/actor/Group.h"
#include "models/scene/DeferredActor.h"
#include "models/scene/Layer.h"
#include "models/scene/layers/BackgroundLayer.h"

using namespace apitest;
using com::vennic::Data;
using com::vennic::models::Actor;
using com::vennic::models::ActorRef;
using com::vennic::models::actor::ActorType;
using com::vennic::models::actor::Group;

namespace {

// Each test runs on a fresh scene with five layers and has the catalogue's Drum type at hand.
class ActorFunctions : public ApiHarness {
protected:
    std::shared_ptr<ActorType> drum;

    void SetUp() override {
        ApiHarness::SetUp();
        using com::vennic::models::scene::Layer;
        using com::vennic::models::scene::layers::BackgroundLayer;
        // The engine is cleaned and the master's children are dropped before the new scene's
        // layers are inserted. Layer IDs 0 to 4 therefore match the indices used by the layer
        // constants and references below.
        engine->cleanup();
        engine->scene = std::make_shared<com::vennic::models::Scene>(51, "Stack");
        engine->master->removeChildren();
        // Background layers 0 and 2; actor layers 1 (bottom), 3 (middle) and 4 (top).
        for (int i = 0; i < 5; ++i) {
            std::shared_ptr<com::vennic::models::scene::layers::RegularLayer> l;
            if (i == 0 || i == 2)
                l = std::make_shared<BackgroundLayer>(i, "L" + std::to_string(i), i, 1, 1, 1,
                                                      std::nullopt, -1, false);
            else
                l = Layer::create(i, "L" + std::to_string(i), i, 1, 1, 1, std::nullopt, nullptr);
            engine->insertLayer(l, i);
        }
        drum = Script::getActorTypeByName("Drum");
        // The lookup is by exact name, so the whole suite depends on the game data holding a type
        // named Drum.
        ASSERT_TRUE(drum);
    }

    // An actor type that is not the catalogue's, though it has the id and name of one.
    std::shared_ptr<ActorType> impostor() const {
        // This copies the ID, name, group and sprite but is a separate object. The tests show the
        // API judges a type by the catalogue's identity, not by its ID.
        return std::make_shared<ActorType>(drum->ID, -1, drum->name, drum->groupID, drum->spriteID,
                                           nullptr, nullptr, 1, true, true, true);
    }
};

TEST_F(ActorFunctions, TypesAreFoundByExactNameAndByIdOfAnActorType) {
    EXPECT_EQ(drum->ID, 18);
    // Names match case-sensitively, and an empty name finds nothing.
    EXPECT_EQ(Script::getActorTypeByName("drum"), nullptr);
    EXPECT_EQ(Script::getActorTypeByName(""), nullptr);
    EXPECT_EQ(Script::getActorType(18), drum);
    // When the function is called by name, the untyped 18.9 reaches it as 18.
    EXPECT_EQ(byName("getActorType", {rt::Value(18.9)}).as<ActorType>(), drum);
    // An ID held by another kind of resource gives no actor type.
    EXPECT_EQ(Script::getActorType(1), nullptr) << "1 is a sound";
    EXPECT_EQ(Script::getActorType(17), nullptr) << "17 is a font";
    EXPECT_EQ(Script::getActorType(-5), nullptr);
    auto all = Script::getAllActorTypes();
    ASSERT_EQ(all->size(), Data::get()->getAllActorTypes().size());
    EXPECT_GE(all->indexOf(rt::Value(drum)), 0);
}

TEST_F(ActorFunctions, CreationPutsTheActorOnTheLayerOfItsConstant) {
    struct Case {
        int32_t layerConst;
        int32_t layerID;
    };
    const Case cases[] = {
        {Script::FRONT, 4}, {Script::BACK, 1}, {Script::MIDDLE, 3}, {7, 3}, {-1, 3}};
    for (const Case& c : cases) {
        for (const char* function : {"createActor", "createRecycledActor"}) {
            auto a = byName(function, {rt::Value(drum), rt::Value(40.0), rt::Value(60.0),
                                       rt::Value(c.layerConst)})
                         .as<Actor>();
            ASSERT_TRUE(a) << function << " " << c.layerConst;
            EXPECT_EQ(a->layerID, c.layerID) << function << " " << c.layerConst;
            EXPECT_EQ(Script::getLastCreatedActor(), a);
            EXPECT_EQ(Script::getActor(a->ID), a);
            EXPECT_EQ(a->getX(), 40);
            EXPECT_EQ(a->getY(), 60);
        }
    }
}

TEST_F(ActorFunctions, RecycledActorsAreWokenOnTheNamedLayer) {
    auto a = Script::createRecycledActor(drum, 0, 0, Script::FRONT);
    ASSERT_TRUE(a);
    // Recycling takes the actor out of the ID table and out of the live actors of its type.
    Script::recycleActor(a);
    EXPECT_TRUE(a->recycled);
    EXPECT_EQ(Script::getActor(a->ID), nullptr);
    EXPECT_TRUE(Script::getActorsOfType(drum)->empty()) << "a recycled actor is not a live one";

    // Reference type 1 names the layer "L3", so the recycled actor comes back on layer 3 at x 5.
    auto woken = Script::createRecycledActorOnLayer(drum, 5, 6, 1, "L3");
    EXPECT_EQ(woken, a);
    EXPECT_EQ(woken->layerID, 3);
    EXPECT_EQ(woken->getX(), 5);
    EXPECT_EQ(Script::getLastCreatedActor(), a);
    // Reference type 0 reads "4" as a layer ID. With no recycled Drum left, a new actor is made.
    auto fresh = byName("createRecycledActorOnLayer",
                        {rt::Value(drum), rt::Value(0), rt::Value(0), rt::Value(0), rt::Value("4")})
                     .as<Actor>();
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, a);
    EXPECT_EQ(fresh->layerID, 4);
    auto live = Script::getActorsOfType(drum);
    ASSERT_EQ(live->size(), 2);
    // The woken actor comes first in the type's list, ahead of the newer one.
    EXPECT_EQ(live->get(0).as<Actor>(), a);
}

TEST_F(ActorFunctions, ALayerReferenceThatNamesNoActorLayerMakesNoActor) {
    struct Case {
        int32_t refType;
        std::string ref;
    };
    const Case cases[] = {
        {0, "99"}, {1, "Nope"}, {0, "0"}, {1, "L2"}, {0, "x"}};  // 0 and 2 are backgrounds
    for (const Case& c : cases) {
        // A real creation before each refused call makes the last-created actor non-null. The null
        // check afterwards then shows that the refusal clears it.
        Script::createActor(drum, 0, 0, Script::FRONT);
        const int actors = engine->allActors.size();
        rt::TraceCapture trace;
        EXPECT_EQ(Script::createRecycledActorOnLayer(drum, 0, 0, c.refType, c.ref), nullptr)
            << c.ref;
        EXPECT_EQ(Script::getLastCreatedActor(), nullptr) << c.ref;
        EXPECT_EQ(engine->allActors.size(), actors) << c.ref;
        EXPECT_TRUE(trace.contains("no actor layer")) << c.ref;
    }
}

TEST_F(ActorFunctions, MissingAndForeignTypesMakeNothing) {
    const auto fake = impostor();
    Script::createActor(drum, 0, 0, Script::FRONT);
    const int actors = engine->allActors.size();
    struct Case {
        const char* function;
        rt::Value type;
    };
    const Case cases[] = {
        {"createActor", rt::Value()},
        {"createActor", rt::Value(fake)},
        {"createActor", rt::Value(Script::getSound(1))},  // not a type: arrives as none
        {"createRecycledActor", rt::Value()},
        {"createRecycledActor", rt::Value(fake)},
        {"createRecycledActorOnLayer", rt::Value(fake)},
    };
    for (const Case& c : cases) {
        rt::TraceCapture trace;
        rt::Value made =
            byName(c.function, {c.type, rt::Value(1), rt::Value(2), rt::Value(1), rt::Value("L1")});
        EXPECT_TRUE(made.isNull()) << c.function;
        EXPECT_TRUE(trace.contains("Tried to create actor with null or invalid type."))
            << c.function;
        EXPECT_EQ(Script::getLastCreatedActor(), nullptr) << c.function;
    }
    EXPECT_EQ(engine->allActors.size(), actors);

    rt::TraceCapture trace;
    Script::createActorInNextScene(nullptr, 0, 0, 0);
    Script::createActorInNextScene(fake, 0, 0, 0);
    EXPECT_TRUE(engine->actorsToCreateInNextScene.empty());
    // Each of the two refused deferred creations traces exactly one line.
    EXPECT_EQ(trace.lines().size(), 2u);
    byName("createActorInNextScene",
           {rt::Value(drum), rt::Value(7.5), rt::Value(8), rt::Value(Script::BACK)});
    ASSERT_EQ(engine->actorsToCreateInNextScene.size(), 1u);
    const auto& deferred = *engine->actorsToCreateInNextScene[0];
    EXPECT_EQ(deferred.type, drum);
    EXPECT_EQ(deferred.x, 7.5);
    // The layer is stored as the BACK constant rather than a layer ID. It is turned into a layer
    // only when the next scene is built.
    EXPECT_EQ(deferred.layer, Script::BACK) << "the constant is resolved in the next scene";

    // The impostor shares Drum's ID, yet it has no actors, because the type's identity is what
    // counts.
    EXPECT_TRUE(Script::getActorsOfType(fake)->empty())
        << "no actor of the scene is of a foreign type";
    trace.clear();
    EXPECT_TRUE(Script::getActorsOfType(nullptr)->empty());
    EXPECT_TRUE(trace.contains("Error: getActorsOfType was passed a null type"));
}

TEST_F(ActorFunctions, OnlyLiveActorsOfThisSceneAreRecycledOrGivenTasks) {
    auto live = Script::createActor(drum, 0, 0, Script::FRONT);
    auto gone = Script::createActor(drum, 0, 0, Script::FRONT);
    Script::recycleActor(gone);
    auto dead = Script::createActor(drum, 0, 0, Script::FRONT);
    dead->dead = true;
    // An actor of the type that never entered this engine's tables.
    auto stranger = std::make_shared<Actor>(engine.get(), live->ID, drum->groupID);
    const std::vector<std::pair<const char*, ActorRef>> refused = {
        {"none", nullptr}, {"recycled", gone}, {"dead", dead}, {"stranger", stranger}};
    auto count = std::make_shared<int>(0);
    auto f = rt::fn([count](rt::Value) { ++*count; });
    const size_t tasks = engine->tasks.size();
    for (const auto& [what, actor] : refused) {
        rt::TraceCapture trace;
        Script::recycleActor(actor);
        EXPECT_TRUE(trace.contains("not a live actor")) << what;
        // Tasks are tried only for non-null actors. Each refusal returns null and adds no task, as
        // the size check below confirms.
        if (actor) {
            EXPECT_EQ(Script::runLater(10, f, actor), nullptr) << what;
            EXPECT_EQ(Script::runPeriodically(10, f, actor), nullptr) << what;
        }
    }
    EXPECT_EQ(engine->tasks.size(), tasks);
    EXPECT_FALSE(stranger->recycled);
    EXPECT_FALSE(dead->recycled);
    // The stranger's matching ID does not displace the real actor in the ID table.
    EXPECT_EQ(Script::getActor(live->ID), live);

    // A live actor's task runs with it and ends when it is recycled.
    auto task = Script::runPeriodically(10, f, live);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->actor, live);
    // With a period of 10, a 15-unit frame runs the task once.
    frame(15);
    EXPECT_EQ(*count, 1);
    Script::recycleActor(live);
    frame(15);
    EXPECT_EQ(*count, 1);
    // Recycling its actor stops the task and takes it out of the engine's task list.
    EXPECT_EQ(std::count(engine->tasks.begin(), engine->tasks.end(), task), 0);
}

TEST_F(ActorFunctions, GroupsAreTheEnginesOwnById) {
    auto group = std::make_shared<Group>(3, "Actors");
    engine->groups.set(3, group);
    EXPECT_EQ(Script::getActorGroup(3), group);
    // A group is found by the engine's table ID. Called by name, 3.2 reaches the function as 3.
    EXPECT_EQ(byName("getActorGroup", {rt::Value(3.2)}).as<Group>(), group);
    EXPECT_EQ(Script::getActorGroup(77), nullptr);
    EXPECT_EQ(Script::getActorGroup(-1000), nullptr) << "no actor to inherit from";
}

}  // namespace

TEST_F(ActorFunctions, RegionsAreMadeFoundListedAndRemovedByTheirRows) {
    // The static flag is saved and restored because it outlives the test.
    const bool physics = !Engine::NO_PHYSICS;
    Engine::NO_PHYSICS = true;  // regions without a world: the simple mode's bounds
    auto box = Script::createBoxRegion(0, 0, 100, 50);
    ASSERT_TRUE(box);
    EXPECT_EQ(Script::getLastCreatedRegion(), box);
    auto circle = Script::createCircularRegion(300, 300, 20);
    ASSERT_TRUE(circle);
    EXPECT_EQ(Script::getLastCreatedRegion(), circle);
    EXPECT_EQ(Script::getRegion(box->ID), box);
    auto all = Script::getAllRegions();
    // Regions are listed in the order they were made.
    ASSERT_EQ(all->size(), 2);
    EXPECT_EQ(all->at(0).as<com::vennic::models::Region>(), box);

    auto inside = Script::createActor(drum, 10, 10, Script::FRONT);
    auto other = Script::createActor(drum, 500, 500, Script::FRONT);
    ASSERT_TRUE(inside && other);
    box->addActor(inside);
    box->addActor(other);
    EXPECT_TRUE(Script::isInRegion(inside, box));
    EXPECT_FALSE(Script::isInRegion(inside, circle));
    // The actor dies and is removed from the engine after it joined the box.
    other->die();
    engine->removeActor(other);
    auto members = Script::getActorsInRegion(box);
    ASSERT_EQ(members->size(), 2);
    EXPECT_EQ(members->at(0).as<Actor>(), inside);
    // The box keeps a slot for each actor added. The slot of one removed since then reads as null.
    EXPECT_TRUE(members->at(1).isNull()) << "an actor that died since it entered leaves a null";

    Script::removeRegion(box->ID);
    EXPECT_FALSE(Script::getRegion(box->ID));
    rt::TraceCapture trace;
    EXPECT_FALSE(Script::isInRegion(inside, box));
    // A removed region is traced and reported as holding no one. A null region gives false and an
    // empty list.
    EXPECT_TRUE(trace.contains("Region does not exist."));
    EXPECT_FALSE(Script::isInRegion(inside, nullptr));
    EXPECT_EQ(Script::getActorsInRegion(nullptr)->size(), 0);
    Engine::NO_PHYSICS = !physics;
}
