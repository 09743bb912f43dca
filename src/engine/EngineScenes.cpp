// Scenes: switching between them through their transitions, the game's data and atlases, a
// scene's loading as its order of steps (each concern loads its own part in its own file), and its
// teardown.

#include <set>

#include "behavior/BehaviorManager.h"
#include "behavior/Script.h"
#include "engine/Data.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "graphics/transitions/Transition.h"
#include "kit/app/Lib.h"
#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"
#include "kit/events/Event.h"
#include "kit/tween/Tweener.h"
#include "models/Actor.h"
#include "models/GameModel.h"
#include "models/Scene.h"
#include "models/actor/Group.h"
#include "models/scene/Layer.h"
#include "models/scene/TileLayer.h"
#include "utils/Utils.h"

namespace com::vennic {

// ---- switching and transitions -------------------------------------------------------------

void Engine::enterScene() {
    // An enter transition that has not finished is started only now, as the new scene loads. The
    // leave transition is cleaned up at the same point.
    if (enter && !enter->isComplete()) {
        enter->start();
        if (leave) leave->cleanup();
    }
    // leave is cleared before loading. From then on advanceTransitions, which checks leave first,
    // looks at enter.
    leave = nullptr;
    cleanup();
    // Teardown runs first. loadScene then reads sceneToEnter as switchScene set it.
    loadScene(sceneToEnter);
}

bool Engine::isTransitioning() const {
    if (enter && enter->isActive()) return true;
    return leave && leave->isActive();
}

bool Engine::isTransitioningOut() const {
    return leave && leave->isActive();
}

// While leaving, the tweener is advanced and a finished leave triggers enterScene. With no leave,
// a finished enter is deactivated, cleaned up and dropped.
void Engine::advanceTransitions() {
    if (leave) {
        kit::Tweener::update();
        if (leave->isComplete()) {
            leave->deactivate();
            enterScene();
        }
    } else if (enter && enter->isComplete()) {
        enter->deactivate();
        enter->cleanup();
        enter = nullptr;
    }
}

void Engine::updateTransition(double elapsed) {
    // Only one transition updates per frame, and leave has priority; drawTransition follows the
    // same order.
    if (leave && leave->isActive())
        leave->update(elapsed);
    else if (enter && enter->isActive())
        enter->update(elapsed);
}

void Engine::drawTransition() {
    if (leave && leave->isActive())
        leave->draw({});
    else if (enter && enter->isActive())
        enter->draw({});
}

void Engine::switchScene(int32_t sceneID,
                         std::shared_ptr<graphics::transitions::Transition> leaveWith,
                         std::shared_ptr<graphics::transitions::Transition> enterWith) {
    using graphics::transitions::Transition;
    // A switch requested during a transition is ignored, not queued.
    if (isTransitioning()) return;
    rt::trace("Engine", 0, "Switching to scene " + std::to_string(sceneID));
    // A completed leave transition is reset so it can play again.
    if (leaveWith && leaveWith->isComplete()) leaveWith->reset();
    // A missing or zero-duration transition is replaced by a new Transition, so leave and enter
    // are never null after this.
    if (!leaveWith || leaveWith->duration == 0) leaveWith = std::make_shared<Transition>(0);
    if (!enterWith || enterWith->duration == 0) enterWith = std::make_shared<Transition>(1);
    leave = std::move(leaveWith);
    enter = std::move(enterWith);
    // Starting leave makes isTransitioning true, which blocks further switches until the new scene
    // is entered.
    if (!leave->isComplete()) leave->start();
    sceneToEnter = sceneID;
}

// ---- scene loading and teardown ------------------------------------------------------------

void Engine::loadGameData() {
    // Data::get is called first and its result discarded, so whatever it sets up is done before
    // the model loads its scenes.
    Data::get();
    auto model = models::GameModel::get();
    model->loadScenes();
    // Only active atlases are queued; the first loadAtlases loads them.
    for (const auto& [id, atlas] : model->atlases)
        if (atlas && atlas->active) atlasesToLoad.set(id, id);
}

void Engine::copyGameAttributes() {
    auto model = models::GameModel::get();
    if (!model->gameAttributes) return;
    // Values are copied into the existing table entry by entry. Names already there but absent
    // from the model remain.
    for (const auto& [name, value] : model->gameAttributes->entries())
        gameAttributes->set(name, value);
}

void Engine::loadScene(int32_t sceneID) {
    paddingTop = paddingLeft = paddingBottom = paddingRight = 0;
    auto model = models::GameModel::get();
    // An ID of -1, or one not in the model, falls back to defaultSceneID. If that is also missing
    // or null, the frame listener is removed and loading stops.
    auto found = sceneID == -1 ? model->scenes.end() : model->scenes.find(sceneID);
    if (found == model->scenes.end()) found = model->scenes.find(model->defaultSceneID);
    if (found == model->scenes.end() || !found->second) {
        rt::trace("Engine", 0, "Could not load scene: " + std::to_string(sceneID));
        if (stage && enterFrameListener_)
            stage->removeEventListener(kit::Event::ENTER_FRAME, enterFrameListener_);
        // A stopped loop would leave a frozen window: the player is told why.
        kit::Lib::showFatalError("Could not load scene: " + std::to_string(sceneID));
        return;
    }
    // Fresh per-scene tables: collision pairs, tasks, groups, actors, layers and listeners.
    resetSceneState();
    // The scene is set before loadAtlases, which reads its retainsAtlases and atlases.
    scene = found->second;
    scene->load();

    loadAtlases();
    sceneWidth = scene->sceneWidth;
    sceneHeight = scene->sceneHeight;
    physicalWidth = toPhysicalUnits(sceneWidth);
    physicalHeight = toPhysicalUnits(sceneHeight);
    behaviors = std::make_shared<behavior::BehaviorManager>();

    for (const auto& def : model->groups) {
        if (!def) continue;
        auto group = std::make_shared<models::actor::Group>(def->ID, def->name);
        groups.set(def->ID, group);
        reverseGroups.set(def->name, group);
    }
    // The Regions group is added after the model's groups. Under NO_PHYSICS, addRegion and
    // removeRegion look it up under REGION_ID.
    auto regionsGroup =
        std::make_shared<models::actor::Group>(models::GameModel::REGION_ID, "Regions");
    groups.set(models::GameModel::REGION_ID, regionsGroup);
    reverseGroups.set("Regions", regionsGroup);

    // loadTerrainRegions returns early without a world, so initPhysics must come first. The
    // engine's behaviours and actor scripts are set up only after actors, camera, joints and
    // deferred actors are loaded.
    if (!NO_PHYSICS) initPhysics();
    gravityX = scene->gravityX;
    gravityY = scene->gravityY;
    initLayers();
    loadTerrain();
    loadRegions();
    loadTerrainRegions();
    loadActors();
    loadCamera();
    loadJoints();
    loadDeferredActors();
    initBehaviors(*behaviors, scene->behaviorValues, rt::Value(selfRef()), selfRef(), true);
    initActorScripts();
}

void Engine::loadAtlases() {
    auto model = models::GameModel::get();
    // The needed set starts from the atlases already loaded: all of them when the scene retains
    // atlases, otherwise only those marked allScenes.
    std::set<int32_t> needed;
    for (const auto& [id, loaded] : loadedAtlases) {
        if (scene->retainsAtlases) {
            needed.insert(id);
        } else {
            auto atlas = model->atlases.find(id);
            if (atlas != model->atlases.end() && atlas->second && atlas->second->allScenes)
                needed.insert(id);
        }
    }
    if (!scene->retainsAtlases) needed.insert(scene->atlases.begin(), scene->atlases.end());
    for (const auto& [id, v] : atlasesToLoad) needed.insert(id);
    // For example, say atlases 1 and 2 are loaded, 2 is marked allScenes, the scene lists 3, and 2
    // is in atlasesToUnload. needed becomes {2,3} and then {3}, so 1 and 2 are unloaded and 3 is
    // loaded.
    for (const auto& [id, v] : atlasesToUnload) needed.erase(id);
    for (int32_t id : loadedAtlases.keys()) {
        if (needed.count(id)) continue;
        Data::get()->unloadAtlas(id);
        loadedAtlases.remove(id);
    }
    for (int32_t id : needed) {
        if (loadedAtlases.has(id)) continue;
        Data::get()->loadAtlas(id);
        loadedAtlases.set(id, id);
    }
    // Both request tables are emptied, so a request applies to one load only.
    atlasesToLoad.clear();
    atlasesToUnload.clear();
}

void Engine::initBehaviors(behavior::BehaviorManager& manager, const rt::StrMapRef& behaviorValues,
                           const rt::Value& parent, const rt::Ref& game, bool initialize) {
    manager.initBehaviors(behaviorValues, parent, game, initialize);
}

void Engine::cleanup() {
    // Display children are removed before the behaviours, camera and world are torn down.
    if (debugLayer) debugLayer->graphics->clear();
    utils::Utils::removeAllChildren(master);
    utils::Utils::removeAllChildren(hudLayer);
    if (behaviors) behaviors->destroy();
    for (const auto& [id, container] : actorsPerLayer) utils::Utils::removeAllChildren(container);
    if (camera) camera->destroy();
    camera = nullptr;
    tearDownWorld();
    for (const auto& [id, list] : actorsOfType)
        if (list) list->clear();
    for (const auto& [id, pool] : recycledActorsOfType) {
        if (!pool) continue;
        // Pooled actors not yet destroyed are destroyed, and then the pool is emptied.
        for (const auto& actor : *pool)
            if (actor && !actor->destroyed) actor->destroy();
        pool->clear();
    }
    for (const auto& layer : interactiveLayers)
        if (layer && layer->tiles) layer->tiles->clearBitmap();
    for (const auto& [id, actor] : allActors)
        if (actor) actor->destroy();
    allActors.clear();
    // Actors that only their group holds (terrain outlines, tile grids) are torn down too, so
    // that nothing of the scene outlives it.
    for (const auto& [id, group] : groups) {
        if (!group || !group->list) continue;
        // The walk runs over a copy of the members, so changes made to the group's list during
        // destroy do not affect it.
        std::vector<rt::Value> members = group->list->items();
        for (const auto& member : members)
            if (auto actor = member.as<models::Actor>()) actor->destroy();
    }
    actorsToCreate.clear();
    if (scene) scene->unload();
    // Every table that could keep the old scene alive is emptied here: nothing collects cycles.
    resetSceneState();
    behavior::Script::clearSceneStatics();
    Input::update();
    // The world is released last, after tearDownWorld and every actor's destroy have run.
    world = nullptr;
}

}  // namespace com::vennic
