// Actors: the scene's placed and deferred actors and their scripts, creation (placed, by type,
// deferred to the next scene), lookup, removal, recycling pools, HUD actors, moves between layers,
// and groups.

#include <algorithm>

#include "behavior/Script.h"
#include "behavior/TimedTask.h"
#include "engine/Data.h"
#include "engine/Engine.h"
#include "kit/app/Lib.h"
#include "kit/display/Sprite.h"
#include "models/Actor.h"
#include "models/GameModel.h"
#include "models/Scene.h"
#include "models/actor/ActorType.h"
#include "models/actor/Group.h"
#include "models/actor/Sprite.h"
#include "models/scene/ActorInstance.h"
#include "models/scene/DeferredActor.h"
#include "models/scene/Layer.h"
#include "models/scene/layers/RegularLayer.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2World.h"
#include "physics2d/dynamics/contacts/P2ContactEdge.h"
#include "rt/Conv.h"
#include "utils/Utils.h"

namespace com::vennic {

// ---- actors: creation, lookup, removal, recycling, HUD actors, layer moves ----------------------

namespace {
const char* const NULL_TYPE_TRACE = "Tried to create actor with null or invalid type.";
}  // namespace

// Listeners are looked up by the actor's type and then by its group. Each list is invoked with the
// actor: type listeners run first, then group listeners. A null table does nothing. An actor
// without a type or without a group leaves that list unset.
void Engine::callTypeGroupListeners(const rt::ValueMapRef& table, const ActorRef& actor) {
    if (!table) return;
    rt::ListRef typeList, groupList;
    if (auto type = actor->getType()) typeList = table->get(rt::Value(type)).as<rt::List>();
    if (auto group = actor->getGroup()) groupList = table->get(rt::Value(group)).as<rt::List>();
    invokeListeners2(typeList, rt::Value(actor));
    invokeListeners2(groupList, rt::Value(actor));
}

// Only queues the request. loadDeferredActors turns it into an actor through createActorOfType
// when the next scene loads.
void Engine::createActorInNextScene(const ActorTypeRef& type, double x, double y, int32_t layerID) {
    actorsToCreateInNextScene.push_back(
        std::make_shared<models::scene::DeferredActor>(type, x, y, layerID));
}

// Builds the actor from a placement and registers it. Scripts are not started and no listeners are
// called; createActorOfType and initActorScripts do that afterwards.
Engine::ActorRef Engine::createActor(const models::scene::ActorInstance& placement) {
    const ActorTypeRef& type = placement.actorType;
    // A type whose sprite id names no sprite (the data loader reported it) makes actors without.
    std::shared_ptr<models::actor::Sprite> sprite =
        type ? Data::get()->resourceOfKind<models::actor::Sprite>(type->spriteID) : nullptr;
    // With no sprite, the actor still gets a 32 by 32 size.
    double width = sprite ? sprite->width : 32, height = sprite ? sprite->height : 32;
    // An untyped actor gets no body, type ID -1, autoScale on, gravity on and physics mode 0.
    // Under NO_PHYSICS, every actor is built without a body.
    auto actor = std::make_shared<models::Actor>(
        this, placement.elementID, placement.groupID, toPhysicalUnits(placement.x),
        toPhysicalUnits(placement.y), placement.layerID, width, height, sprite,
        placement.behaviorValues, type, NO_PHYSICS || !type ? nullptr : type->bodyDef, false, false,
        false, false, models::ActorShape{}, type ? type->ID : -1, type ? type->autoScale : true,
        type ? type->ignoreGravity : false, type ? type->physicsMode : 0);
    if (placement.angle != 0) {
        // An actor with no offset turns directly. Otherwise the origin is first moved to the
        // centre.
        if (actor->currOffset->x == 0 && actor->currOffset->y == 0) {
            actor->setAngle(placement.angle, false);
        } else {
            // Rotated about the centre: the origin moves there for the turn and back afterwards.
            int32_t ox = rt::truncToInt(actor->currOrigin->x),
                    oy = rt::truncToInt(actor->currOrigin->y);
            // The centre is truncated. For example, a 50 by 31 cache gives the origin (25, 15),
            // and the old origin is put back afterwards.
            actor->setOriginPoint(rt::truncToInt(actor->cacheWidth * 0.5),
                                  rt::truncToInt(actor->cacheHeight * 0.5));
            actor->setAngle(placement.angle, false);
            actor->setOriginPoint(ox, oy);
        }
    }
    // Scaling is skipped unless a scale differs from 1.
    if (placement.scaleX != 1 || placement.scaleY != 1)
        actor->growTo(placement.scaleX, placement.scaleY, 0);
    if (type) actor->name = type->name;
    // An unknown layer ID puts the actor in the default group, but the ID is still recorded.
    moveActorToLayer(actor, placement.layerID);
    if (type) {
        // Every typed actor joins its type's pool list, awake or sleeping.
        // getRecycledActorOfTypeOnLayer picks out only the ones with recycled set. Indexing
        // creates the entry on first use.
        auto& pool = recycledActorsOfType[type->ID];
        if (!pool) pool = std::make_shared<ActorList>();
        pool->push_back(actor);
    }
    // Only actors with a physics mode below 2 join their group's container.
    if (actor->physicsMode < 2)
        if (auto group = groups.get(placement.groupID)) group->addChild(rt::Value(actor));
    // INTEGER_MAX marks an actor created at run time, which takes the next free ID. A placed actor
    // keeps its own ID and lifts nextID past it. For example, with nextID 12 and a placed ID 40,
    // nextID becomes 40 and the next runtime actor gets 41.
    if (placement.elementID == utils::Utils::INTEGER_MAX) {
        actor->ID = ++nextID;
    } else {
        nextID = std::max(nextID, placement.elementID);
    }
    // Registered only once the ID is final, since the table is keyed by it.
    allActors.set(actor->ID, actor);
    // A zero-time update and a matrix refresh give the actor a valid drawing position before the
    // first frame.
    actor->internalUpdate(0, false);
    actor->updateDrawingMatrix();
    // Only typed actors are listed by type. removeActor erases them from this list again.
    if (type) {
        auto& live = actorsOfType[type->ID];
        if (!live) live = std::make_shared<ActorList>();
        live->push_back(actor);
    }
    return actor;
}

Engine::ActorRef Engine::createActorOfType(const ActorTypeRef& type, double x, double y,
                                           int32_t layerID) {
    if (!type) {
        rt::trace("Engine", __LINE__, NULL_TYPE_TRACE);
        return nullptr;
    }
    models::scene::ActorInstance placement(utils::Utils::INTEGER_MAX, rt::truncToInt(x),
                                           rt::truncToInt(y), 1, 1, layerID, 0, type->groupID,
                                           type->ID, nullptr, false);
    placement.actorType = type;
    ActorRef actor = createActor(placement);
    // Scripts start before the creation listeners see the actor.
    actor->initScripts();
    callTypeGroupListeners(whenTypeGroupCreatedListeners, actor);
    return actor;
}

// Returns the engine's own live list, so changes to it affect the engine. A null or unknown type
// gets a new empty list that nothing else holds.
std::shared_ptr<Engine::ActorList> Engine::getActorsOfType(const ActorTypeRef& type) {
    if (!type) {
        rt::trace("Engine", __LINE__, "Error: getActorsOfType was passed a null type");
        return std::make_shared<ActorList>();
    }
    if (auto list = actorsOfType.get(type->ID)) return list;
    return std::make_shared<ActorList>();
}

// Unlike getActorsOfType, no list is made. A null type gives null; otherwise the result is
// whatever the pool table holds under the type's ID.
std::shared_ptr<Engine::ActorList> Engine::getRecycledActorsOfType(const ActorTypeRef& type) const {
    return type ? recycledActorsOfType.get(type->ID) : nullptr;
}

// Keyed by actor ID, so adding the same actor twice keeps one entry.
void Engine::addHUDActor(const ActorRef& actor) {
    hudActors.set(actor->ID, actor);
}

void Engine::removeHUDActor(const ActorRef& actor) {
    hudActors.remove(actor->ID);
}

// A missing layer is traced with the caller's fallback message, and defaultGroup is returned in
// its place.
std::shared_ptr<kit::Sprite> Engine::actorContainer(int32_t layerID, const char* fallback) {
    if (auto container = actorsPerLayer.get(layerID)) return container;
    rt::trace("Engine", __LINE__, "Layer ID: " + std::to_string(layerID) + " does not exist");
    rt::trace("Engine", __LINE__, fallback);
    return defaultGroup;
}

void Engine::moveActorToLayer(const ActorRef& actor, int32_t layerID) {
    if (auto container = actorContainer(layerID, "Putting actor inside default group"))
        container->addChild(actor);
    actor->layerID = layerID;
}

// The actor is removed only if its parent is that container; an actor held anywhere else is left
// alone.
void Engine::removeActorFromLayer(const ActorRef& actor, int32_t layerID) {
    auto container = actorContainer(layerID, "Assuming default group");
    if (container && actor->parent() == container.get()) container->removeChild(actor);
}

// Null is ignored. The actor leaves the table, its layer, its group and the HUD set, and is
// destroyed. It is dropped from its type list only while the type still resolves in Data. The pool
// list is not touched here.
void Engine::removeActor(const ActorRef& actor) {
    if (!actor) return;
    allActors.remove(actor->ID);
    removeActorFromLayer(actor, actor->layerID);
    if (auto group = groups.get(actor->getGroupID())) group->removeChild(rt::Value(actor));
    if (actor->isHUD || actor->alwaysSimulate) hudActors.remove(actor->ID);
    actor->destroy();
    if (Data::get()->resourceOfKind<models::actor::ActorType>(actor->typeID))
        if (auto* live = actorsOfType.find(actor->typeID); live && *live)
            (*live)->erase(std::remove((*live)->begin(), (*live)->end(), actor), (*live)->end());
}

// Null or already recycled actors are ignored. The actor's state is reset and it is parked at
// 1000000, but it stays in its pool and type lists. Only reuseActor or optimizePool take it out of
// that state.
void Engine::recycleActor(const ActorRef& actor) {
    if (!actor || actor->recycled) return;
    rt::ListRef typeList, groupList;
    // Both lists are fetched before any listener runs.
    if (whenTypeGroupDiesListeners) {
        if (auto type = actor->getType())
            typeList = whenTypeGroupDiesListeners->get(rt::Value(type)).as<rt::List>();
        if (auto group = actor->getGroup())
            groupList = whenTypeGroupDiesListeners->get(rt::Value(group)).as<rt::List>();
    }
    // Killed listeners run first, then type listeners, then group listeners, all while the actor
    // is still intact.
    invokeListeners(actor->whenKilledListeners);
    invokeListeners2(typeList, rt::Value(actor));
    invokeListeners2(groupList, rt::Value(actor));
    if (actor->isHUD) actor->unanchorFromScreen();
    if (actor->alwaysSimulate) actor->makeSometimesSimulate(false);
    actor->firstMove = false;
    actor->setX(1000000, false, true);
    actor->setY(1000000, false, true);
    actor->colX = actor->colY = 1000000;
    actor->recycled = true;
    actor->killLeaveScreen = false;
    actor->lastScreenState = false;
    actor->lastSceneState = false;
    actor->cancelTweens();
    actor->clearFilters();
    actor->resetBlendMode();
    // Back to full opacity at once, rather than by a hundredth-of-a-second fade: the sleeping actor
    // is not drawn, so no one sees the difference, and recycling makes no tween.
    actor->alpha = 1;
    actor->realScaleX = actor->realScaleY = 1;
    actor->switchToDefaultAnimation();
    actor->disableActorDrawing();
    actor->removeAttachedImages();
    bool physical = actor->physicsMode == 0 && actor->body;
    // The actors, regions and terrain touching it see the contacts end.
    if (physical && world) world->endContacts(actor->body);
    actor->removeAllListeners();
    actor->resetListeners();
    removeActorFromLayer(actor, actor->layerID);
    // The pool keeps the sleeping actor's body whole, out of the world's steps until reused.
    if (physical && world) world->parkBody(actor->body);
    actor->xSpeed = actor->ySpeed = actor->rSpeed = 0;
    actor->continuousCollision = false;
    // The index advances only past tasks that do not belong to this actor. When a matching task is
    // handed to removeTask, the same index is checked again.
    for (size_t i = 0; i < tasks.size();) {
        if (tasks[i] && tasks[i]->actor == actor)
            removeTask(tasks[i]);
        else
            ++i;
    }
    allActors.remove(actor->ID);
}

// Undoes recycleActor at the new spot and layer. The create time and actor values start fresh, the
// angle is 0 and the scale is 1. As in createActorOfType, scripts start and then the creation
// listeners run.
void Engine::reuseActor(const ActorRef& actor, double x, double y, int32_t layerID) {
    actor->createTime = kit::Lib::getTimer();
    allActors.set(actor->ID, actor);
    actor->dead = actor->dying = false;
    actor->recycled = false;
    actor->killLeaveScreen = false;
    actor->switchToDefaultAnimation();
    actor->enableAllBehaviors();
    bool physical = actor->physicsMode == 0 && actor->body;
    // The body returns to the world before the actor is positioned, so setX and setY act on a live
    // body.
    if (physical && world) world->restoreBody(actor->body);
    // The actor values start empty; the sleeping actor's own map is emptied and kept.
    if (actor->registry)
        actor->registry->clear();
    else
        actor->registry = rt::StrMap::make();
    actor->enableActorDrawing();
    actor->setX(x, false, true);
    actor->setY(y, false, true);
    // The collision position is only set for physics mode 0.
    if (actor->physicsMode == 0) {
        actor->colX = x;
        actor->colY = y;
    }
    actor->setAngle(0, false);
    actor->setIgnoreGravity(actor->defaultGravity);
    actor->alpha = 1;
    actor->realScaleX = actor->realScaleY = 1;
    // Continuous collision follows the body definition's bullet flag; without a definition it
    // stays as recycleActor left it, off.
    if (actor->bodyDef) actor->continuousCollision = actor->bodyDef->bullet;
    moveActorToLayer(actor, layerID);
    actor->initScripts();
    callTypeGroupListeners(whenTypeGroupCreatedListeners, actor);
}

Engine::ActorRef Engine::getRecycledActorOfType(const ActorTypeRef& type, double x, double y,
                                                int32_t layerConst) {
    // FRONT maps to the top layer and BACK to the bottom one. Any other value means the middle
    // layer.
    int32_t layer = layerConst == behavior::Script::FRONT  ? getTopLayer()
                    : layerConst == behavior::Script::BACK ? getBottomLayer()
                                                           : getMiddleLayer();
    return getRecycledActorOfTypeOnLayer(type, x, y, layer);
}

Engine::ActorRef Engine::getRecycledActorOfTypeOnLayer(const ActorTypeRef& type, double x, double y,
                                                       int32_t layerID) {
    if (!type) {
        rt::trace("Engine", __LINE__, NULL_TYPE_TRACE);
        return nullptr;
    }
    // Indexing creates the type's pool on first use.
    auto& pool = recycledActorsOfType[type->ID];
    if (!pool) pool = std::make_shared<ActorList>();
    ActorRef sleeper;
    // The first sleeping actor in pool order is taken.
    for (const auto& actor : *pool)
        if (actor && actor->recycled) {
            sleeper = actor;
            break;
        }
    // With no sleeper, a new actor is created, and createActor adds it to this pool.
    if (!sleeper) return createActorOfType(type, x, y, layerID);
    reuseActor(sleeper, x, y, layerID);
    return sleeper;
}

// Every sleeping actor is taken out of its pool and fully removed; awake actors stay. The sleepers
// are collected first, so erasing does not disturb the scan of the pool.
void Engine::optimizePool() {
    for (int i = 0; i < recycledActorsOfType.size(); ++i) {
        std::shared_ptr<ActorList> pool =
            recycledActorsOfType.entries()[static_cast<size_t>(i)].second;
        if (!pool) continue;
        ActorList sleeping;
        for (const auto& actor : *pool)
            if (actor && actor->recycled) sleeping.push_back(actor);
        for (const auto& actor : sleeping) {
            pool->erase(std::find(pool->begin(), pool->end(), actor));
            removeActor(actor);
        }
    }
}

// The actor is removed from its old layer before the new ID is stored, because
// removeActorFromLayer looks up the container by the old ID.
void Engine::putOnLayer(const ActorRef& a, int32_t layerID) {
    removeActorFromLayer(a, a->layerID);
    a->layerID = layerID;
    moveActorToLayer(a, a->layerID);
}

void Engine::moveToLayer(const ActorRef& a, int32_t refType, const std::string& ref) {
    auto layer = std::dynamic_pointer_cast<models::scene::Layer>(getLayer(refType, ref));
    // Nothing happens when the lookup fails, when the result is not a Layer, or when the actor is
    // already on that layer.
    if (layer && layer->ID != a->layerID) putOnLayer(a, layer->ID);
}

void Engine::sendToBack(const ActorRef& a) {
    putOnLayer(a, getBottomLayer());
}
void Engine::bringToFront(const ActorRef& a) {
    putOnLayer(a, getTopLayer());
}

void Engine::stepLayer(const ActorRef& a, int32_t direction) {
    removeActorFromLayer(a, a->layerID);
    auto current = layers.get(a->layerID);
    if (!current) return;
    // The scan walks draw orders from the current one in the given direction, skipping entries
    // that are not a Layer, and stops at the first order with nothing in it. For example, from
    // order 3 going forward, it tries 4, then 5, and so on.
    for (int32_t order = current->order + direction; layersToDraw.has(order); order += direction) {
        if (auto layer = std::dynamic_pointer_cast<models::scene::Layer>(layersToDraw.get(order))) {
            a->layerID = layer->ID;
            moveActorToLayer(a, a->layerID);
            return;
        }
    }
    // No actor layer lies that way: the actor goes back on top of its own layer rather than
    // vanishing from the screen while it stays in the scene.
    moveActorToLayer(a, a->layerID);
}

void Engine::sendBackward(const ActorRef& a) {
    stepLayer(a, -1);
}
void Engine::bringForward(const ActorRef& a) {
    stepLayer(a, 1);
}

// ---- groups -------------------------------------------------------------------------------------

std::shared_ptr<models::actor::Group> Engine::getGroup(int32_t ID, const models::Actor* a) const {
    // INHERIT_ID with an actor resolves to that actor's group. Without an actor, INHERIT_ID is
    // looked up as an ordinary ID.
    if (ID == models::GameModel::INHERIT_ID && a) return groups.get(a->groupID);
    return groups.get(ID);
}

std::shared_ptr<models::actor::Group> Engine::getGroupByName(const std::string& name) const {
    // An unknown name falls back to the group under ACTOR_ID.
    if (auto g = reverseGroups.get(name)) return g;
    return groups.get(models::GameModel::ACTOR_ID);
}

// ---- the scene's actors: loading them and starting their scripts --------------------------------

void Engine::loadActors() {
    // Scripts are not started here; initActorScripts starts them once all placed actors exist.
    actorsToCreate.clear();
    for (const auto& [id, placement] : scene->actors)
        if (placement) actorsToCreate.push_back(createActor(*placement));
}

void Engine::loadDeferredActors() {
    // Requests made while these actors are created (by their creation listeners) are kept for the
    // scene after this one.
    std::vector<std::shared_ptr<models::scene::DeferredActor>> requests;
    // Swapping empties the queue before any actor is created.
    requests.swap(actorsToCreateInNextScene);
    for (const auto& request : requests) {
        if (!request) continue;
        ActorRef actor = createActorOfType(request->type, request->x, request->y, request->layer);
        // Each created actor overwrites lastCreatedActor in turn, so the last request's actor
        // remains.
        behavior::Script::lastCreatedActor = rt::Value(actor);
    }
}

void Engine::initActorScripts() {
    // The list is walked by index and emptied only afterwards, so each actor's scripts start once.
    for (size_t i = 0; i < actorsToCreate.size(); ++i)
        if (ActorRef actor = actorsToCreate[i]) actor->initScripts();
    actorsToCreate.clear();
}

}  // namespace com::vennic
