// Scene switching and loading: transitions between scenes, the game's data and atlases, the
// physics world, layers, regions, joints, actors, camera and behaviours of a scene, and its
// teardown.

#include <set>

#include "behavior/Attribute.h"
#include "behavior/Behavior.h"
#include "behavior/BehaviorInstance.h"
#include "behavior/BehaviorManager.h"
#include "behavior/Script.h"
#include "engine/Data.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "graphics/transitions/Transition.h"
#include "kit/app/Lib.h"
#include "kit/display/Shape.h"
#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"
#include "kit/events/Event.h"
#include "models/Actor.h"
#include "models/Background.h"
#include "models/GameModel.h"
#include "models/Region.h"
#include "models/Scene.h"
#include "models/Terrain.h"
#include "models/actor/Group.h"
#include "models/scene/ActorInstance.h"
#include "models/scene/DeferredActor.h"
#include "models/scene/Layer.h"
#include "models/scene/Tile.h"
#include "models/scene/TileLayer.h"
#include "models/scene/layers/BackgroundLayer.h"
#include "models/scene/layers/RegularLayer.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2ContactFilter.h"
#include "physics2d/dynamics/P2DebugDraw.h"
#include "physics2d/dynamics/P2DrawTarget.h"
#include "physics2d/dynamics/P2World.h"
#include "physics2d/dynamics/joints/P2DistanceJoint.h"
#include "physics2d/dynamics/joints/P2Joint.h"
#include "physics2d/dynamics/joints/P2LineJoint.h"
#include "physics2d/dynamics/joints/P2LineJointDef.h"
#include "physics2d/dynamics/joints/P2RevoluteJoint.h"
#include "physics2d/dynamics/joints/P2RevoluteJointDef.h"
#include "rt/Conv.h"
#include "utils/Utils.h"

namespace com::vennic {

using physics2d::common::math::P2Vec2;

void Engine::enterScene() {
    if (enter && !enter->isComplete()) {
        enter->start();
        if (leave) leave->cleanup();
    }
    leave = nullptr;
    cleanup();
    loadScene(sceneToEnter);
}

bool Engine::isTransitioning() const {
    if (enter && enter->isActive()) return true;
    return leave && leave->isActive();
}

bool Engine::isTransitioningOut() const {
    return leave && leave->isActive();
}

// ---- scene loading and teardown ------------------------------------------------------------

void Engine::loadGameData() {
    Data::get();
    auto model = models::GameModel::get();
    model->loadScenes();
    for (const auto& [id, atlas] : model->atlases)
        if (atlas && atlas->active) atlasesToLoad.set(id, id);
}

void Engine::copyGameAttributes() {
    auto model = models::GameModel::get();
    if (!model->gameAttributes) return;
    for (const auto& [name, value] : model->gameAttributes->entries())
        gameAttributes->set(name, value);
}

void Engine::switchScene(int32_t sceneID,
                         std::shared_ptr<graphics::transitions::Transition> leaveWith,
                         std::shared_ptr<graphics::transitions::Transition> enterWith) {
    using graphics::transitions::Transition;
    if (isTransitioning()) return;
    rt::trace("Engine", 0, "Switching to scene " + std::to_string(sceneID));
    if (leaveWith && leaveWith->isComplete()) leaveWith->reset();
    if (!leaveWith || leaveWith->duration == 0) leaveWith = std::make_shared<Transition>(0);
    if (!enterWith || enterWith->duration == 0) enterWith = std::make_shared<Transition>(1);
    leave = std::move(leaveWith);
    enter = std::move(enterWith);
    if (!leave->isComplete()) leave->start();
    sceneToEnter = sceneID;
}

void Engine::loadScene(int32_t sceneID) {
    paddingTop = paddingLeft = paddingBottom = paddingRight = 0;
    auto model = models::GameModel::get();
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
    auto regionsGroup =
        std::make_shared<models::actor::Group>(models::GameModel::REGION_ID, "Regions");
    groups.set(models::GameModel::REGION_ID, regionsGroup);
    reverseGroups.set("Regions", regionsGroup);

    if (!NO_PHYSICS) initPhysics();
    gravityX = scene->gravityX;
    gravityY = scene->gravityY;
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
    atlasesToLoad.clear();
    atlasesToUnload.clear();
}

namespace {

// The physics debug drawer draws into the debug layer's vector graphics.
class DebugLayerTarget : public physics2d::dynamics::P2DrawTarget {
public:
    explicit DebugLayerTarget(std::shared_ptr<kit::Sprite> layer) : layer_(std::move(layer)) {}
    void clear() override { layer_->graphics->clear(); }
    void lineStyle(double thickness, int color, double alpha) override {
        layer_->graphics->lineStyle(thickness, color, alpha);
    }
    void moveTo(double x, double y) override { layer_->graphics->moveTo(x, y); }
    void lineTo(double x, double y) override { layer_->graphics->lineTo(x, y); }
    void beginFill(int color, double alpha) override { layer_->graphics->beginFill(color, alpha); }
    void endFill() override { layer_->graphics->endFill(); }
    void drawCircle(double x, double y, double radius) override {
        layer_->graphics->drawCircle(x, y, radius);
    }

private:
    std::shared_ptr<kit::Sprite> layer_;
};

// The world holds its debug drawer by plain pointer: the drawer of the current scene lives here
// until the next scene's world replaces it.
struct DebugDrawing {
    std::unique_ptr<DebugLayerTarget> target;
    std::unique_ptr<physics2d::dynamics::P2DebugDraw> drawer;
};
DebugDrawing& debugDrawing() {
    static DebugDrawing d;
    return d;
}

}  // namespace

void Engine::initPhysics() {
    using physics2d::common::math::P2Vec2;
    using physics2d::dynamics::P2DebugDraw;
    using physics2d::dynamics::P2World;
    world = std::make_shared<P2World>(P2Vec2(scene->gravityX, scene->gravityY), false);
    world->setContinuousPhysics(false);
    world->setWarmStarting(true);
    physics2d::collision::P2AABB bounds;
    bounds.lowerBound = P2Vec2(0, 0);
    bounds.upperBound = P2Vec2(screenWidth / physicsScale, screenHeight / physicsScale);
    world->setScreenBounds(bounds);
    // The world filters contacts by the game's collision matrix.
    physics2d::dynamics::P2ContactFilter::collisionMap = models::GameModel::collisionMap;
    auto& debug = debugDrawing();
    auto drawer = std::make_unique<P2DebugDraw>();
    auto target = std::make_unique<DebugLayerTarget>(debugLayer);
    drawer->setSprite(target.get());
    drawer->setLineThickness(3);
    drawer->setDrawScale(SCALE * 10);
    drawer->setFillAlpha(0);
    drawer->setFlags(P2DebugDraw::e_shapeBit | P2DebugDraw::e_jointBit);
    world->setDebugDraw(drawer.get());
    debug.drawer = std::move(drawer);
    debug.target = std::move(target);
}

void Engine::loadTerrain() {
    initLayers();
    if (NO_PHYSICS) return;
    // Each terrain outline becomes an invisible stationary actor of the terrain group, outside the
    // actor tables.
    for (const auto& wire : scene->wireframes) {
        if (!wire) continue;
        std::vector<std::shared_ptr<const physics2d::collision::shapes::P2Shape>> edges(
            wire->shape.begin(), wire->shape.end());
        auto terrain = std::make_shared<models::Actor>(
            this, utils::Utils::INTEGER_MAX, models::GameModel::TERRAIN_ID, wire->x, wire->y,
            getTopLayer(), rt::truncToInt(wire->width), rt::truncToInt(wire->height), nullptr,
            rt::StrMap::make(), nullptr, nullptr, false, true, false, false,
            models::ActorShape{std::move(edges)}, -1);
        terrain->name = "Terrain";
        terrain->typeID = -1;
        terrain->visible = false;
        if (auto group = getGroup(models::GameModel::TERRAIN_ID))
            group->addChild(rt::Value(terrain));
    }
}

void Engine::setColorBackground(const std::shared_ptr<models::Resource>& bg) {
    auto background = std::dynamic_pointer_cast<models::Background>(bg);
    if (!background || !colorLayer) return;
    background->draw(*colorLayer->graphics, 0, 0, rt::truncToInt(screenWidth * SCALE),
                     rt::truncToInt(screenHeight * SCALE));
}

void Engine::initLayers() {
    using models::scene::Layer;
    using models::scene::layers::BackgroundLayer;
    using models::scene::layers::RegularLayer;
    setColorBackground(scene->colorBackground);
    animatedTiles = scene->animatedTiles;
    for (const auto& tile : animatedTiles) {
        tile->currFrame = 0;
        tile->currTime = 0;
        tile->updateSource = true;
    }
    layers.clear();
    layersToDraw.clear();
    layersByName.clear();
    interactiveLayers.clear();
    backgroundLayers.clear();
    for (const auto& [id, layer] : scene->layers) layers.set(id, layer);

    // Orders are reversed: the file's order 0 is drawn last, on top. A gap in the file's orders
    // is closed up, so every order from 0 up names a layer.
    std::map<int32_t, std::shared_ptr<RegularLayer>> byOrder;
    for (const auto& [id, layer] : layers) {
        if (!layer) continue;
        byOrder[layer->order] = layer;
        layersByName.set(layer->layerName, layer);
        if (auto l = std::dynamic_pointer_cast<Layer>(layer))
            interactiveLayers.push_back(l);
        else if (auto b = std::dynamic_pointer_cast<BackgroundLayer>(layer))
            backgroundLayers.push_back(b);
    }
    const int32_t count = static_cast<int32_t>(byOrder.size());
    int32_t k = 0;
    for (auto it = byOrder.begin(); it != byOrder.end(); ++it, ++k) {
        it->second->order = count - 1 - k;
        layersToDraw.set(it->second->order, it->second);
    }
    int32_t handled = 0;
    const int32_t middle = static_cast<int32_t>(interactiveLayers.size() * 0.5);
    defaultGroup = nullptr;
    for (int32_t i = 0; i < count; ++i) {
        std::shared_ptr<RegularLayer> layer = layersToDraw.get(i);
        if (auto b = std::dynamic_pointer_cast<BackgroundLayer>(layer)) {
            b->load();
            master->addChild(b);
        } else if (auto l = std::dynamic_pointer_cast<Layer>(layer)) {
            if (handled == 0) bottomLayer = i;
            if (handled == middle) middleLayer = i;
            master->addChild(l);
            actorsPerLayer.set(l->ID, l->actorContainer);
            topLayer = i;
            defaultGroup = l->actorContainer;
            if (NO_PHYSICS && l->tiles) l->tiles->mountGrid();
            ++handled;
        } else if (layer) {
            master->addChild(layer);
        }
    }
    if (!defaultGroup) {
        auto fallback = std::make_shared<RegularLayer>(0, "", 0, 1, 1, 1, std::nullopt);
        master->addChild(fallback);
        defaultGroup = fallback;
    }
}

// ---- regions, terrain regions and joints of the scene ----------------------------------------

void Engine::loadRegions() {
    regions.clear();
    if (!scene) return;
    for (const auto& [key, def] : scene->regions) {
        if (!def) continue;
        auto region =
            std::make_shared<models::Region>(this, def->x, def->y, def->shapes, def->simpleBounds);
        region->name = def->name;
        if (!NO_PHYSICS) {
            region->setX(def->x * physicsScale + region->regionWidth * 0.5);
            region->setY(def->y * physicsScale + region->regionHeight * 0.5);
        }
        region->ID = def->ID;
        addRegion(region);
    }
}

void Engine::loadTerrainRegions() {
    terrainRegions.clear();
    if (NO_PHYSICS || !scene || !world) return;
    for (const auto& [key, def] : scene->terrainRegions) {
        if (!def) continue;
        auto terrain = std::make_shared<models::Terrain>(this, def->x, def->y, def->shapes,
                                                         def->groupID, def->fillColor);
        terrain->name = def->name;
        terrain->setX(def->x * physicsScale + terrain->regionWidth * 0.5);
        terrain->setY(def->y * physicsScale + terrain->regionHeight * 0.5);
        terrain->ID = def->ID;
        addTerrainRegion(terrain);
    }
}

namespace {
// The body of a scene joint's actor; none (with a trace) when the id names no actor with a body.
physics2d::dynamics::P2Body* jointBody(const Engine& engine, int32_t actorID, int32_t jointID) {
    auto a = engine.getActor(actorID);
    if (a && a->body) return a->body;
    rt::trace(
        "Engine", __LINE__,
        "Joint " + std::to_string(jointID) + ": actor " + std::to_string(actorID) + " has no body");
    return nullptr;
}
}  // namespace

void Engine::loadJoints() {
    joints.clear();
    if (NO_PHYSICS || !scene || !world) return;
    using namespace physics2d::dynamics::joints;
    for (const auto& [key, def] : scene->joints) {
        if (!def) continue;
        auto* one = jointBody(*this, def->actor1, def->ID);
        if (!one) continue;
        // Hinges and sliding joints take the ground for a missing second actor; a stick needs both.
        physics2d::dynamics::P2Body* two = nullptr;
        if (def->actor2 != -1 || def->type == P2Joint::e_distanceJoint) {
            two = jointBody(*this, def->actor2, def->ID);
            if (!two) continue;
        }
        JointRef made;
        if (def->type == P2Joint::e_distanceJoint) {
            // A scene's stick keeps its length rigidly: the scene's damping and frequency are not
            // applied.
            made = createStickJoint(one, two, def->ID, def->collideConnected);
        } else if (def->type == P2Joint::e_revoluteJoint) {
            const auto& d = static_cast<const P2RevoluteJointDef&>(*def);
            P2Vec2 anchor(one->getLocalCenter().x * physicsScale,
                          one->getLocalCenter().y * physicsScale);
            made = createHingeJoint(one, two, &anchor, def->ID, def->collideConnected,
                                    d.enableLimit, d.enableMotor, d.lowerAngle, d.upperAngle,
                                    d.maxMotorTorque, -d.motorSpeed);
        } else if (def->type == P2Joint::e_prismaticJoint || def->type == P2Joint::e_lineJoint) {
            P2Vec2 axis(1, 0);
            bool limit = false, motor = false;
            double lower = 0, upper = 0, force = 0, speed = 0;
            if (auto* l = dynamic_cast<const P2LineJointDef*>(def.get())) {
                axis = l->localAxisA;
                limit = l->enableLimit, motor = l->enableMotor, lower = l->lowerTranslation;
                upper = l->upperTranslation, force = l->maxMotorForce, speed = l->motorSpeed;
            }
            made = createSlidingJoint(one, two, &axis, def->ID, def->collideConnected, limit, motor,
                                      lower, upper, force, speed);
        }
        if (made) joints.set(def->ID, made);
    }
}

void Engine::loadActors() {
    actorsToCreate.clear();
    for (const auto& [id, placement] : scene->actors)
        if (placement) actorsToCreate.push_back(createActor(*placement));
}

void Engine::loadDeferredActors() {
    // Requests made while these actors are created (by their creation listeners) are kept for the
    // scene after this one.
    std::vector<std::shared_ptr<models::scene::DeferredActor>> requests;
    requests.swap(actorsToCreateInNextScene);
    for (const auto& request : requests) {
        if (!request) continue;
        ActorRef actor = createActorOfType(request->type, request->x, request->y, request->layer);
        behavior::Script::lastCreatedActor = rt::Value(actor);
    }
}

void Engine::initActorScripts() {
    for (size_t i = 0; i < actorsToCreate.size(); ++i)
        if (ActorRef actor = actorsToCreate[i]) actor->initScripts();
    actorsToCreate.clear();
}

void Engine::loadCamera() {
    camera = std::make_shared<models::Actor>(
        this, -1, models::GameModel::DOODAD_ID, 0, 0, getTopLayer(), 2, 2, nullptr, nullptr,
        nullptr, nullptr, true, false, true, false, models::ActorShape{}, 0, true, false);
    camera->name = "Camera";
    camera->isCamera = true;
    // The camera has no actor type, whatever resource the game numbers 0.
    camera->typeID = -1;
    cameraX = cameraY = 0;
}

void Engine::initBehaviors(behavior::BehaviorManager& manager, const rt::StrMapRef& behaviorValues,
                           const rt::Value& parent, const rt::Ref& game, bool initialize) {
    if (!behaviorValues) return;
    auto data = Data::get();
    for (const auto& [key, value] : behaviorValues->entries()) {
        auto instance = value.as<behavior::BehaviorInstance>();
        if (!instance || !instance->enabled) continue;
        auto found = data->behaviors.find(instance->behaviorID);
        if (found == data->behaviors.end() || !found->second) {
            rt::trace("Engine", 0,
                      "Non-Existent Behavior ID (Init): " + std::to_string(instance->behaviorID));
            continue;
        }
        const behavior::Behavior& def = *found->second;
        auto attributes = rt::StrMap::make();
        auto copy = [&](const behavior::Attribute& a, rt::Value v) {
            return std::make_shared<behavior::Attribute>(
                a.ID, a.fieldName, a.fullName, std::move(v), a.type, rt::Value(), a.hidden);
        };
        if (def.isEvent && def.attributes) {
            for (const auto& [name, av] : def.attributes->entries()) {
                auto a = av.as<behavior::Attribute>();
                if (!a) continue;
                if (a->type == "list")
                    attributes->set(name, copy(*a, rt::List::make()));
                else if (a->type == "map")
                    attributes->set(name, copy(*a, rt::StrMap::make()));
            }
        }
        for (const auto& [name, v] : instance->values->entries()) {
            auto a = def.attributes ? def.attributes->get(name).as<behavior::Attribute>() : nullptr;
            if (a) attributes->set(name, copy(*a, v));
        }
        manager.add(std::make_shared<behavior::Behavior>(parent, game, def.ID, def.name,
                                                         def.classname, true, false, attributes,
                                                         def.type, def.isEvent));
    }
    if (initialize) manager.initScripts();
}

void Engine::cleanup() {
    if (debugLayer) debugLayer->graphics->clear();
    utils::Utils::removeAllChildren(master);
    utils::Utils::removeAllChildren(hudLayer);
    if (behaviors) behaviors->destroy();
    for (const auto& [id, container] : actorsPerLayer) utils::Utils::removeAllChildren(container);
    if (camera) camera->destroy();
    camera = nullptr;
    if (world) {
        for (auto* joint = world->getJointList(); joint;) {
            auto* next = joint->getNext();
            world->destroyJoint(joint);
            joint = next;
        }
        for (auto* body = world->getBodyList(); body;) {
            auto* next = body->getNext();
            // The owner lets go of the body first, so that destroying the actor later cannot
            // reach it again.
            if (auto* owner = dynamic_cast<models::Actor*>(body->getUserData()))
                owner->body = nullptr;
            world->destroyBody(body);
            body = next;
        }
    }
    for (const auto& [id, list] : actorsOfType)
        if (list) list->clear();
    for (const auto& [id, pool] : recycledActorsOfType) {
        if (!pool) continue;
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
        std::vector<rt::Value> members = group->list->items();
        for (const auto& member : members)
            if (auto actor = member.as<models::Actor>()) actor->destroy();
    }
    actorsToCreate.clear();
    if (scene) scene->unload();
    // Every table that could keep the old scene alive is emptied here: nothing collects cycles.
    resetSceneState();
    behavior::Script::lastCreatedActor = {};
    behavior::Script::lastCreatedJoint = {};
    behavior::Script::lastCreatedRegion = {};
    behavior::Script::lastCreatedTerrainRegion = {};
    Input::update();
    world = nullptr;
}

}  // namespace com::vennic
