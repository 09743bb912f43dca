// Scenes with their actors, through the engine on the headless backend with the software device,
// in the shipped game folder: placed actors, the camera, deferred actors, terrain actors and the
// teardown of all of them.
#include "SceneFixture.h"
#include "behavior/Script.h"
#include "engine/core/EngineHarness.h"
#include "kit/app/Lib.h"
#include "kit/display/Stage.h"
#include "kit/render/Renderer.h"
#include "kit/render/SoftwareDevice.h"
#include "models/Actor.h"
#include "models/Scene.h"
#include "models/actor/ActorType.h"
#include "models/actor/Group.h"
#include "models/scene/ActorInstance.h"
#include "models/scene/Layer.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2ContactFilter.h"
#include "physics2d/dynamics/P2Fixture.h"
#include "physics2d/dynamics/P2World.h"

using namespace com::vennic::models;
using com::vennic::Data;
using com::vennic::Engine;
using com::vennic::Input;
using com::vennic::behavior::Script;

namespace {

// Runs each test on the engine harness with scene transitions turned off.
class SceneActors : public enginetest::EngineHarness {
protected:
    void SetUp() override {
        EngineHarness::SetUp();
        withoutTransitions();
    }

    // The scene of that id, loaded as a scene switch loads it.
    void load(int32_t id) {
        // The engine is cleaned up before each load, as a scene switch does; a fatal assertion
        // here only returns from this helper, and the test goes on.
        engine->cleanup();
        engine->loadScene(id);
        ASSERT_TRUE(engine->scene);
        ASSERT_EQ(engine->scene->ID, id);
    }

    // Fixed steps as the frame loop runs them.
    void steps(int n) {
        for (int i = 0; i < n; ++i) {
            // Each step is one engine update of STEP_SIZE followed by the input update, in that
            // order.
            engine->update(Engine::STEP_SIZE);
            Input::update();
        }
    }

    std::vector<int32_t> actorIds() const {
        std::vector<int32_t> ids;
        for (const auto& [id, actor] : engine->allActors) ids.push_back(id);
        // Sorted so that comparisons do not depend on the iteration order of allActors.
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    kit::BitmapDataRef picture() {
        kit::Renderer r;
        // Renders the whole stage at 1280 by 720 into the software device and returns what it
        // drew.
        r.renderStage(*kit::Lib::stage(), device, 1280, 720);
        return device.screen();
    }
    kit::SoftwareDevice device;
};

uint32_t rgb(const kit::BitmapData& f, int x, int y) {
    // Drops the alpha byte so pixels compare as plain RGB.
    return static_cast<uint32_t>(f.getPixel32(x, y)) & 0xFFFFFF;
}

}  // namespace

TEST_F(SceneActors, DrumSceneLoadsItsFiveActorsAtTheirPlacesAndTheHeartBeats) {
    load(0);
    EXPECT_EQ(engine->scene->name, "Drum Scene_1");
    // Scene 0 places exactly these five actors, all in the actor container of the layer with id 0.
    ASSERT_EQ(actorIds(), (std::vector<int32_t>{5, 8, 9, 10, 20}));
    struct Place {
        int32_t id, x, y;
    };
    auto stage = std::dynamic_pointer_cast<scene::Layer>(engine->layers.get(0));
    ASSERT_TRUE(stage);
    for (const Place& p : {Place{5, 960, 250}, Place{8, 96, 240}, Place{9, 96, 350},
                           Place{10, 96, 460}, Place{20, 200, 360}}) {
        ActorRef a = engine->getActor(p.id);
        ASSERT_TRUE(a) << p.id;
        EXPECT_EQ(a->layerID, 0) << p.id;
        EXPECT_EQ(a->parent(), stage->actorContainer.get()) << p.id;
        EXPECT_EQ(a->getX(), p.x) << p.id;
        EXPECT_EQ(a->getY(), p.y) << p.id;
        EXPECT_TRUE(a->body) << p.id << " every game actor type has a body";
    }
    // Each actor carries the behaviours of its type.
    ActorRef heart = engine->getActor(20);
    EXPECT_TRUE(heart->hasBehavior("ActorEvents_15"));
    EXPECT_TRUE(engine->getActor(5)->hasBehavior("ActorEvents_18"));
    EXPECT_FALSE(heart->hasBehavior("ActorEvents_18"));
    // The heart's strip "1" shows its first frame for 450 ms: it turns strictly past them.
    EXPECT_EQ(heart->currAnimationName, "1");
    steps(45);
    // With 450 ms in the first frame, 45 steps reach the frame's length and keep frame 0; the 46th
    // step moves it to frame 1.
    EXPECT_EQ(heart->getCurrentFrame(), 0);
    steps(1);
    EXPECT_EQ(heart->getCurrentFrame(), 1);
}

TEST_F(SceneActors, DrawnActorsShowOverTheSceneColour) {
    load(0);
    // Sixty frames of 15 ms add up to 900 ms.
    for (int i = 0; i < 60; ++i) frame(15);  // the start-of-play fade has played out
    auto f = picture();
    EXPECT_EQ(rgb(*f, 5, 5), 0x341E40u);  // the scene's colour (52, 30, 64) around the actors
    for (int32_t id : actorIds()) {
        ActorRef a = engine->getActor(id);
        int unlike = 0;
        // Counts the pixels in each actor's cached area, starting at its colX and colY, that
        // differ from the scene colour; at least one must differ for the actor to count as drawn.
        for (int y = 0; y < a->cacheHeight; ++y)
            for (int x = 0; x < a->cacheWidth; ++x)
                if (rgb(*f, static_cast<int>(a->colX) + x, static_cast<int>(a->colY) + y) !=
                    0x341E40u)
                    ++unlike;
        EXPECT_GT(unlike, 0) << "actor " << id << " is not drawn";
    }
}

TEST_F(SceneActors, EveryGameSceneLoadsAllItsPlacedActors) {
    std::vector<int32_t> scenes;
    for (const auto& [id, s] : GameModel::get()->scenes) scenes.push_back(id);
    // The shipped game has exactly ten scenes, and each is loaded in turn.
    ASSERT_EQ(scenes.size(), 10u);
    for (int32_t id : scenes) {
        load(id);
        std::vector<int32_t> placed;
        for (const auto& [aid, placement] : engine->scene->actors) placed.push_back(aid);
        // The engine's actor table holds just the scene's placed actors, each at its placed
        // position and of its placed type.
        EXPECT_EQ(actorIds(), placed) << "scene " << id;
        for (int32_t aid : placed) {
            ActorRef a = engine->getActor(aid);
            const auto& placement = *engine->scene->actors.at(aid);
            EXPECT_EQ(a->getX(), placement.x) << id << "/" << aid;
            EXPECT_EQ(a->getY(), placement.y) << id << "/" << aid;
            EXPECT_EQ(a->typeID, placement.actorID) << id << "/" << aid;
            EXPECT_TRUE(a->parent()) << id << "/" << aid;
        }
        if (!placed.empty()) {
            // After a load nextID equals the last placed id.
            EXPECT_EQ(engine->nextID, placed.back()) << "run-time ids start above the scene's";
        }
    }
}

TEST_F(SceneActors, TheCameraActorSetsTheViewAndStaysOutOfTheTables) {
    // An actor type numbered 0 is not the camera's type.
    Data::get()->resources[0] = std::make_shared<actor::ActorType>(0, -1, "Zero", 3, 16, nullptr,
                                                                   nullptr, 1, true, true, true);
    // Resource 0 is an actor type, yet the camera still has no type, no parent and no entry under
    // id -1.
    load(0);
    ASSERT_TRUE(engine->camera);
    EXPECT_TRUE(engine->camera->isCamera);
    EXPECT_EQ(engine->camera->getType(), nullptr);
    EXPECT_FALSE(engine->camera->isPausable());
    EXPECT_EQ(engine->camera->name, "Camera");
    EXPECT_EQ(engine->camera->getGroupID(), GameModel::DOODAD_ID);
    EXPECT_EQ(engine->getActor(-1), nullptr);
    EXPECT_EQ(engine->camera->parent(), nullptr);
    Engine::sceneWidth = 2000;
    // With the camera at x 1000 in a 2000-wide scene, the view starts 640 pixels to its left:
    // cameraX is -(1000 - 640) = -360.
    engine->moveCamera(1000, 360);
    EXPECT_EQ(engine->camera->realX, 1000);
    EXPECT_EQ(Engine::cameraX, -360);
    // A zoom recomputes the view around where the camera actor stands.
    engine->setZoom(2);
    // Zoom 2 halves the view width to 640, so its half is 320 and cameraX becomes -680.
    EXPECT_EQ(Engine::cameraX, -(1000 - 320));
    // A zoomable HUD moves with the zoomed scene; one that does not zoom stays put.
    EXPECT_EQ(engine->hudLayer->x, 0);
    engine->isHUDZoomable = true;
    engine->moveCamera(1200, 180);
    // At x 1200 and zoom 2 cameraX is -(1200 - 320) = -880; at y 180 against a 360-high view the
    // vertical offset is 0, as is the HUD's y.
    EXPECT_EQ(Engine::cameraX, -880);
    EXPECT_EQ(engine->hudLayer->x, -880);
    EXPECT_EQ(engine->hudLayer->y, 0);
}

TEST_F(SceneActors, PhysicsWorldTakesTheScenesGravityAndTheGamesCollisionMatrix) {
    load(0);
    ASSERT_TRUE(engine->world);
    EXPECT_EQ(engine->world->getGravity().x, engine->scene->gravityX);
    EXPECT_EQ(engine->world->getGravity().y, engine->scene->gravityY);
    // The world never sleeps bodies and continuous physics is off.
    EXPECT_FALSE(engine->world->getAllowSleep());
    EXPECT_FALSE(physics2d::dynamics::P2World::getContinuousPhysics());
    // The contact filter uses the game's own collision map.
    EXPECT_EQ(physics2d::dynamics::P2ContactFilter::collisionMap, GameModel::collisionMap);
    ASSERT_TRUE(engine->world->getScreenBounds());
    // Five placed actors and the camera own bodies, beside the world's ground body.
    ASSERT_TRUE(engine->world->getGroundBody());
    EXPECT_EQ(engine->world->getBodyCount(), 7);
}

TEST_F(SceneActors, ActorsAskedForTheNextSceneAppearThereBeforeItsBehavioursAndOnlyThere) {
    load(0);
    auto type = std::dynamic_pointer_cast<actor::ActorType>(Data::get()->resource(15));
    ASSERT_TRUE(type);
    const size_t before = engine->allActors.size();
    // Queuing the actor for the next scene does not add it to the current table.
    engine->createActorInNextScene(type, 640, 100, 0);
    EXPECT_EQ(engine->allActors.size(), before);
    engine->switchScene(2);
    // One 15 ms frame lets the pending switch to scene 2 happen.
    clock += 15;
    engine->onUpdate({});
    ASSERT_EQ(engine->scene->ID, 2);
    EXPECT_TRUE(engine->actorsToCreateInNextScene.empty());
    // The deferred actor is the one last created by a script call, and it is in the engine's table
    // at its queued position and type.
    ActorRef deferred = Script::lastCreatedActor.as<Actor>();
    ASSERT_TRUE(deferred);
    EXPECT_EQ(engine->getActor(deferred->ID), deferred);
    EXPECT_EQ(deferred->typeID, 15);
    EXPECT_EQ(deferred->getX(), 640);
    EXPECT_EQ(deferred->getY(), 100);
    EXPECT_GT(deferred->ID, 20) << "a fresh id above the placed actors'";
    // Scene 2 holds its placed actors and the one deferred actor.
    EXPECT_EQ(engine->allActors.size(), engine->scene->actors.size() + 1);
    // Only the next scene gets it.
    engine->switchScene(3);
    clock += 15;
    engine->onUpdate({});
    EXPECT_EQ(engine->allActors.size(), engine->scene->actors.size());
}

TEST_F(SceneActors, CleanupLeavesNoActorBodyOrListenerBehind) {
    load(0);
    std::vector<std::weak_ptr<Actor>> gone;
    for (const auto& [id, actor] : engine->allActors) {
        // A listener that holds its actor: the teardown must break the cycle.
        ActorRef held = actor;
        // Each actor gets a listener that holds a strong pointer to it, and the test keeps only a
        // weak pointer to each actor.
        actor->whenUpdatedListeners->push(rt::Value(rt::fn([held](double) {})));
        gone.push_back(actor);
    }
    // One actor waits in its pool, one was removed outright.
    engine->recycleActor(engine->getActor(8));
    // Actor 8 goes to its pool and actor 9 is removed, so cleanup must release actors on both
    // paths as well as the ones still placed.
    engine->removeActor(engine->getActor(9));
    gone.push_back(engine->camera);
    std::weak_ptr<physics2d::dynamics::P2World> world = engine->world;
    auto stage = std::dynamic_pointer_cast<scene::Layer>(engine->layers.get(0));
    engine->cleanup();
    kit::Tweener::update();  // the tween kit lets go of stopped tweens' targets when it next
                             // advances
    EXPECT_FALSE(engine->camera);
    EXPECT_TRUE(engine->allActors.empty());
    EXPECT_TRUE(engine->recycledActorsOfType.empty());
    EXPECT_EQ(stage->actorContainer->numChildren(), 0);
    // The world and every actor, the camera included, must be freed once cleanup has run.
    EXPECT_TRUE(world.expired());
    for (size_t i = 0; i < gone.size(); ++i)
        EXPECT_TRUE(gone[i].expired()) << "actor " << i << " outlived its scene";
    // The next scene starts afresh.
    engine->loadScene(2);
    EXPECT_EQ(actorIds().size(), engine->scene->actors.size());
    // The bodies are the placed actors plus two more, the camera's and the ground body, as in the
    // seven bodies of scene 0.
    EXPECT_EQ(engine->world->getBodyCount(), static_cast<int>(engine->scene->actors.size()) + 2);
}

namespace {
// A scene whose description is held in memory, with no tile file.
class MemoryScene : public Scene {
public:
    MemoryScene(int32_t id, std::string xml) : Scene(id, "Terrain"), xml_(std::move(xml)) {}
    // Loads the held description with no tile data under a file name built from the id, such as
    // scene-50.xml.
    void load() override { loadFrom(xml_, nullptr, "scene-" + std::to_string(ID) + ".xml"); }

private:
    std::string xml_;
};

// One terrain outline at 100, 200 whose pts give 4 and then the four corners of a 300 by 40
// rectangle, over a single layer.
const char* const kTerrainScene =
    "<scene depth='0' width='1280' height='720' tilew='32' tileh='32' gravx='0' "
    "gravy='0'><actors/><snippets/>"
    "<joints/><regions/><terrainRegions/><terrain><wireframe x='100' y='200' "
    "pts='4,0,0,300,0,300,40,0,40'/>"
    "</terrain><layers>"
    "<layer id='0' order='0' name='Front' scrollFactorX='1' scrollFactorY='1' opacity='100' "
    "blendMode='NORMAL'/>"
    "</layers></scene>";

// The actors in the terrain group, or an empty list when the engine has no such group.
std::vector<ActorRef> terrainGroup(const Engine& engine) {
    std::vector<ActorRef> out;
    auto group = engine.getGroup(GameModel::TERRAIN_ID);
    if (!group) return out;
    for (const auto& member : group->list->items())
        if (auto a = member.as<Actor>()) out.push_back(a);
    return out;
}
}  // namespace

TEST_F(SceneActors, TerrainOutlinesBecomeStationaryTerrainActorsOutsideTheTables) {
    // Registering the memory scene under id 50 makes it loadable like a shipped scene.
    GameModel::get()->scenes[50] = std::make_shared<MemoryScene>(50, kTerrainScene);
    load(50);
    auto terrain = terrainGroup(*engine);
    ASSERT_EQ(terrain.size(), 1u);
    ActorRef t = terrain[0];
    EXPECT_EQ(t->name, "Terrain");
    EXPECT_EQ(t->typeID, -1);
    EXPECT_FALSE(t->visible);
    // The terrain actor is kept out of the engine's actor table.
    EXPECT_TRUE(engine->allActors.empty());
    ASSERT_TRUE(t->body);
    EXPECT_EQ(t->body->getType(), physics2d::dynamics::P2Body::p2_staticBody);
    int fixtures = 0;
    for (auto* f = t->body->getFixtureList(); f; f = f->getNext()) {
        ++fixtures;
        // Every edge of the outline is a fixture of the terrain group.
        EXPECT_EQ(f->groupID, GameModel::TERRAIN_ID);
    }
    EXPECT_EQ(fixtures, 4) << "one edge per side of the outline";
    std::weak_ptr<Actor> held = t;
    terrain.clear();
    // The local references are dropped so that only the engine can still hold the terrain actor.
    t = nullptr;
    engine->cleanup();
    EXPECT_TRUE(held.expired());
}

TEST_F(SceneActors, WithoutPhysicsOutlinesMakeNothingAndTileGridsBecomeTerrainActors) {
    // Cleanup first, so the NO_PHYSICS flag applies to the next load.
    engine->cleanup();
    Engine::NO_PHYSICS = true;
    GameModel::get()->scenes[50] = std::make_shared<MemoryScene>(50, kTerrainScene);
    engine->loadScene(50);
    EXPECT_FALSE(engine->world);
    EXPECT_TRUE(terrainGroup(*engine).empty()) << "a scene without a tile file has no grid";

    // Without physics, each placed actor of scene 0 gets physics mode 1, and the collision grid
    // becomes one terrain actor the size of the 1280 by 720 scene that ignores gravity.
    load(0);  // the drum scene has a tile layer, and so a collision grid
    EXPECT_FALSE(engine->world);
    auto terrain = terrainGroup(*engine);
    ASSERT_EQ(terrain.size(), 1u);
    EXPECT_TRUE(terrain[0]->isTerrain);
    EXPECT_EQ(terrain[0]->physicsMode, 1);
    EXPECT_EQ(terrain[0]->cacheWidth, 1280);
    EXPECT_EQ(terrain[0]->cacheHeight, 720);
    EXPECT_TRUE(terrain[0]->ignoreGravity);
    EXPECT_EQ(actorIds(), (std::vector<int32_t>{5, 8, 9, 10, 20}));
    for (int32_t id : actorIds()) EXPECT_EQ(engine->getActor(id)->physicsMode, 1) << id;
}
