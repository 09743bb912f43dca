// The engine's class description: the fields and methods scripts and data reach by name.

#include "behavior/BehaviorManager.h"
#include "behavior/TimedTask.h"
#include "engine/Engine.h"
#include "event/EventMaster.h"
#include "graphics/G.h"
#include "graphics/StatsOverlay.h"
#include "graphics/shaders/PostProcess.h"
#include "graphics/transitions/Transition.h"
#include "kit/display/Shape.h"
#include "kit/display/Stage.h"
#include "models/Actor.h"
#include "models/Region.h"
#include "models/Scene.h"
#include "models/SoundChannel.h"
#include "models/Terrain.h"
#include "models/actor/Group.h"
#include "models/scene/DeferredActor.h"
#include "models/scene/Layer.h"
#include "models/scene/Tile.h"
#include "models/scene/layers/BackgroundLayer.h"
#include "models/scene/layers/RegularLayer.h"
#include "physics2d/P2Classes.h"
#include "physics2d/common/math/P2Vec2.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2World.h"
#include "physics2d/dynamics/joints/P2DistanceJoint.h"
#include "physics2d/dynamics/joints/P2LineJoint.h"
#include "physics2d/dynamics/joints/P2RevoluteJoint.h"
#include "rt/MemberAccess.h"
#include "rt/Trace.h"

namespace com::vennic {

namespace {

using physics2d::common::math::P2Vec2;

// The engine is held by a plain pointer; by name it reads as the shared object (null when nothing
// shares ownership of it).
rt::Ref engineObject() {
    // The lock is taken at each read, so a script gets the engine only while some shared pointer
    // owns it. By name, the static pointer is reached only through this function.
    return Engine::engine ? Engine::engine->weak_from_this().lock() : nullptr;
}

// By name the manager is an object reference; a missing one makes nothing and is traced.
void initBehaviorsByName(const std::shared_ptr<behavior::BehaviorManager>& manager,
                         const rt::StrMapRef& behaviorValues, const rt::Value& parent,
                         const rt::Ref& game, bool initialize) {
    // The check is made here because the typed Engine::initBehaviors takes the manager by
    // reference, so it has no way to receive a null one.
    if (!manager) {
        rt::trace("Engine", 0, "initBehaviors: no behaviour manager given");
        return;
    }
    // The typed version passes all four values straight to the manager's own initBehaviors,
    // unchanged.
    Engine::initBehaviors(*manager, behaviorValues, parent, game, initialize);
}

// The vector given by name is scaled in place and answered, as the typed operations do.
std::shared_ptr<P2Vec2> vToPhysicalUnitsByName(const std::shared_ptr<P2Vec2>& v) {
    // A null vector is returned as null and never dereferenced. Otherwise the same shared object
    // comes back, so the argument and the result are one vector.
    if (v) Engine::vToPhysicalUnits(*v);
    return v;
}
// This is the reverse scaling, with the same null rule and the same in-place answer as
// vToPhysicalUnitsByName.
std::shared_ptr<P2Vec2> vToPixelUnitsByName(const std::shared_ptr<P2Vec2>& v) {
    if (v) Engine::vToPixelUnits(*v);
    return v;
}

}  // namespace

// Each entry below binds a name to a member. The field and staticField entries given a member
// pointer read and write that member directly, with no setter in between. A field given a reader
// and nullptr can be read but not assigned by name.
RT_DEFINE_CLASS(Engine, "com.vennic.Engine", rt::Object) {
    // The plain settings below take effect on the engine's own member as soon as a script writes
    // them.
    c.field("zoomMultiplier", &Engine::zoomMultiplier);
    c.field("isHUDZoomable", &Engine::isHUDZoomable);
    c.field("gravityX", &Engine::gravityX);
    c.field("gravityY", &Engine::gravityY);
    c.field("physicalWidth", &Engine::physicalWidth);
    c.field("physicalHeight", &Engine::physicalHeight);
    c.field("sceneToEnter", &Engine::sceneToEnter);
    c.field("shakeTimer", &Engine::shakeTimer);
    c.field("shakeIntensity", &Engine::shakeIntensity);
    c.field("isShaking", &Engine::isShaking);
    // Read-only by name: the current scene, set by scene loading together with its world, layers
    // and actors (without it the fixed steps stop).
    c.field("scene", &rt::readMember<&Engine::scene>, nullptr);
    // The camera stays writable by name, but cleanup destroys it and sets it to null at every
    // scene change. Scene loading then calls loadCamera after the actors are loaded.
    c.field("camera", &Engine::camera);
    // copyGameAttributes writes into this table with set during loading. It therefore relies on a
    // table being present when it runs.
    c.field("gameAttributes", &Engine::gameAttributes);
    c.field("isFullScreen", &Engine::isFullScreen);
    // Read-only by name: the key listener table, which scene loading makes and the fixed step
    // polls while its flag is set; only adding a key listener sets the flag.
    c.field("hasKeyPressedListeners", &rt::readMember<&Engine::hasKeyPressedListeners>, nullptr);
    c.field("whenKeyPressedListeners", &rt::readMember<&Engine::whenKeyPressedListeners>, nullptr);
    // These listener lists, unlike the key listener table, can be replaced as well as read by
    // name.
    c.field("whenUpdatedListeners", &Engine::whenUpdatedListeners);
    c.field("whenDrawingListeners", &Engine::whenDrawingListeners);
    c.field("whenPausedListeners", &Engine::whenPausedListeners);
    c.field("whenFocusChangedListeners", &Engine::whenFocusChangedListeners);
    c.field("soundListeners", &Engine::soundListeners);
    c.method("onKeyDown", &Engine::onKeyDown);
    c.method("isInFullScreen", &Engine::isInFullScreen);
    c.method("addShader", &Engine::addShader);
    c.method("clearShaders", &Engine::clearShaders);
    c.method("resetShaders", &Engine::resetShaders);
    c.method("toggleShadersForHUD", &Engine::toggleShadersForHUD);
    c.method("toggleFullscreen", &Engine::toggleFullscreen);
    c.method("update", &Engine::update);
    c.method("onFocus", &Engine::onFocus);
    c.method("onFocusLost", &Engine::onFocusLost);
    c.method("focusChanged", &Engine::focusChanged);
    c.method("soundFinished", &Engine::soundFinished);
    // The tasks list itself is also bound as a writable field further down. Scripts can therefore
    // reach it directly as well as through these two methods.
    c.method("addTask", &Engine::addTask);
    c.method("removeTask", &Engine::removeTask);
    c.method("shakeScreen", &Engine::shakeScreen);
    c.method("stopShakingScreen", &Engine::stopShakingScreen);
    // paused is also a writable static further down, so it can be changed directly as well as
    // through pause and unpause.
    c.method("pause", &Engine::pause);
    c.method("unpause", &Engine::unpause);
    c.method("isPaused", &Engine::isPaused);
    c.method("draw", &Engine::draw);
    c.method("getValue", &Engine::getValue);
    c.method("setValue", &Engine::setValue);
    c.method("say", &Engine::say);
    c.method("shout", &Engine::shout);
    // isTransitioning is true while either the leave or the enter transition is active, and
    // isTransitioningOut looks only at leave. switchScene does nothing while isTransitioning
    // answers true.
    c.method("isTransitioning", &Engine::isTransitioning);
    c.method("isTransitioningOut", &Engine::isTransitioningOut);
    c.method("setGameAttribute", &Engine::setGameAttribute);
    c.method("getGameAttribute", &Engine::getGameAttribute);
    c.method("setOffscreenTolerance", &Engine::setOffscreenTolerance);
    // Actors queued for the next scene are held in actorsToCreateInNextScene, a writable field
    // further down. cleanup clears only actorsToCreate.
    c.method("createActorInNextScene", &Engine::createActorInNextScene);
    c.method("createActorOfType", &Engine::createActorOfType);
    c.method("getActor", &Engine::getActor);
    c.method("addHUDActor", &Engine::addHUDActor);
    c.method("removeHUDActor", &Engine::removeHUDActor);
    c.method("removeActor", &Engine::removeActor);
    c.method("removeActorFromLayer", &Engine::removeActorFromLayer);
    c.method("moveActorToLayer", &Engine::moveActorToLayer);
    c.method("recycleActor", &Engine::recycleActor);
    c.method("getRecycledActorOfType", &Engine::getRecycledActorOfType);
    c.method("getRecycledActorOfTypeOnLayer", &Engine::getRecycledActorOfTypeOnLayer);
    c.method("optimizePool", &Engine::optimizePool);
    c.method("getTopLayer", &Engine::getTopLayer);
    c.method("getBottomLayer", &Engine::getBottomLayer);
    c.method("getMiddleLayer", &Engine::getMiddleLayer);
    c.method("moveToLayer", &Engine::moveToLayer);
    c.method("sendToBack", &Engine::sendToBack);
    c.method("sendBackward", &Engine::sendBackward);
    c.method("bringToFront", &Engine::bringToFront);
    c.method("bringForward", &Engine::bringForward);
    // These conversions are static, so they need no engine. Scene loading uses toPhysicalUnits to
    // derive physicalWidth and physicalHeight from the scene's size in pixels.
    c.staticMethod("toPhysicalUnits", &Engine::toPhysicalUnits);
    c.staticMethod("toPixelUnits", &Engine::toPixelUnits);
    // NO_PHYSICS is writable, yet region creation, addRegion, removeRegion, loadTerrainRegions and
    // loadScene all branch on it. The tables a scene builds therefore follow the value it had
    // while that scene loaded.
    c.staticField("NO_PHYSICS", &Engine::NO_PHYSICS);
    c.staticField("DEBUG_DRAW", &Engine::DEBUG_DRAW);
    c.staticField("IMG_BASE", &Engine::IMG_BASE);
    c.staticField("SCALE", &Engine::SCALE);
    c.staticField("cameraX", &Engine::cameraX);
    c.staticField("cameraY", &Engine::cameraY);
    c.staticField("screenWidth", &Engine::screenWidth);
    c.staticField("screenHeight", &Engine::screenHeight);
    c.staticField("sceneWidth", &Engine::sceneWidth);
    c.staticField("sceneHeight", &Engine::sceneHeight);
    c.staticField("paused", &Engine::paused);
    // loadRegions and loadTerrainRegions multiply each stored position by physicsScale. A write
    // therefore changes where regions of later loads are placed.
    c.staticField("physicsScale", &Engine::physicsScale);
    c.staticField("elapsedTime", &Engine::elapsedTime);
    c.staticField("timeScale", &Engine::timeScale);
    // The layers, regions, joints and tables of the engine, and its start-up statics.
    c.staticField("INTERNAL_CTRL", &Engine::INTERNAL_CTRL);
    c.staticField("INTERNAL_SHIFT", &Engine::INTERNAL_SHIFT);
    c.staticField("ITERATIONS", &Engine::ITERATIONS);
    c.staticField("MS_PER_SEC", &Engine::MS_PER_SEC);
    c.staticField("STEP_SIZE", &Engine::STEP_SIZE);
    // Read-only by name: the frame clock, the time of the last frame and the step time owed,
    // which each frame keeps in step with the timer (a write could owe endless steps or none).
    c.field("acc", &rt::readMember<&Engine::acc>, nullptr);
    // cleanup empties actorsToCreate at every scene change.
    c.field("actorsToCreate", &Engine::actorsToCreate);
    c.field("actorsToCreateInNextScene", &Engine::actorsToCreateInNextScene);
    c.method("addRegion", &Engine::addRegion);
    c.field("animatedTiles", &Engine::animatedTiles);
    c.method("begin", &Engine::begin);
    c.field("bottomLayer", &Engine::bottomLayer);
    c.method("createBoxRegion", &Engine::createBoxRegion);
    c.method("createCircularRegion", &Engine::createCircularRegion);
    c.method("createRegion", &Engine::createRegion);
    c.staticField("debugDrawer", &Engine::debugDrawer);
    // When debugLayer is set, cleanup clears its graphics at each scene change.
    c.field("debugLayer", &Engine::debugLayer);
    c.field("defaultGroup", &Engine::defaultGroup);
    c.field("disableCollisionList", &Engine::disableCollisionList);
    c.method("disableGlobalSleeping", &Engine::disableGlobalSleeping);
    c.method("enableGlobalSleeping", &Engine::enableGlobalSleeping);
    c.method("getLayer", &Engine::getLayer);
    c.method("getNextLayerID", &Engine::getNextLayerID);
    c.method("getNumberOfActorsWithinLayer", &Engine::getNumberOfActorsWithinLayer);
    c.method("getNumberOfLayers", &Engine::getNumberOfLayers);
    c.method("getOrderOfLayer", &Engine::getOrderOfLayer);
    c.method("getRegion", &Engine::getRegion);
    c.field("hudLayer", &Engine::hudLayer);
    c.method("insertLayer", &Engine::insertLayer);
    c.staticField("isExtendedIOS", &Engine::isExtendedIOS);
    c.staticField("isIPhone6", &Engine::isIPhone6);
    c.staticField("isIPhone6Plus", &Engine::isIPhone6Plus);
    c.method("isInRegion", &Engine::isInRegion);
    c.staticField("isStandardIOS", &Engine::isStandardIOS);
    c.staticField("isTabletIOS", &Engine::isTabletIOS);
    c.field("keyPollOccurred", &Engine::keyPollOccurred);
    c.staticField("landscape", &Engine::landscape);
    c.field("lastTime", &rt::readMember<&Engine::lastTime>, nullptr);
    // cleanup removes all children of master and of hudLayer at each scene change.
    c.field("master", &Engine::master);
    c.field("middleLayer", &Engine::middleLayer);
    c.method("moveLayerToOrder", &Engine::moveLayerToOrder);
    c.field("mx", &Engine::mx);
    c.field("my", &Engine::my);
    c.field("nativeListeners", &Engine::nativeListeners);
    c.field("nextID", &Engine::nextID);
    // Region and terrain IDs come from nextIdOf over their own tables. addRegion and
    // addTerrainRegion ask for one only when an ID is still unset.
    c.method("nextJointID", &Engine::nextJointID);
    c.method("nextRegionID", &Engine::nextRegionID);
    c.method("nextTerrainRegionID", &Engine::nextTerrainRegionID);
    c.staticField("originalScaleX", &Engine::originalScaleX);
    c.staticField("originalScaleY", &Engine::originalScaleY);
    // loadScene sets all four paddings to zero at the start of every load. A value written here
    // therefore lasts only until the next scene loads.
    c.staticField("paddingBottom", &Engine::paddingBottom);
    c.staticField("paddingLeft", &Engine::paddingLeft);
    c.staticField("paddingRight", &Engine::paddingRight);
    c.staticField("paddingTop", &Engine::paddingTop);
    c.method("refreshLayers", &Engine::refreshLayers);
    c.method("removeLayer", &Engine::removeLayer);
    c.method("removeRegion", &Engine::removeRegion);
    c.method("removeTerrainRegion", &Engine::removeTerrainRegion);
    c.field("root", &Engine::root);
    c.staticField("screenHeightHalf", &Engine::screenHeightHalf);
    c.staticField("screenOffsetX", &Engine::screenOffsetX);
    c.staticField("screenOffsetY", &Engine::screenOffsetY);
    c.staticField("screenScaleX", &Engine::screenScaleX);
    c.staticField("screenScaleY", &Engine::screenScaleY);
    c.staticField("screenWidthHalf", &Engine::screenWidthHalf);
    c.method("setScrollFactor", &Engine::setScrollFactor);
    c.field("shader", &Engine::shader);
    c.field("shaderLayer", &Engine::shaderLayer);
    c.field("shaders", &Engine::shaders);
    c.staticField("started", &Engine::started);
    c.field("tasks", &Engine::tasks);
    c.field("tileUpdated", &Engine::tileUpdated);
    c.field("topLayer", &Engine::topLayer);
    c.field("whenTypeGroupCreatedListeners", &Engine::whenTypeGroupCreatedListeners);

    // The singletons of start-up: the engine stores itself, start-up stores the stage.
    c.staticProperty("engine", &engineObject);
    c.staticField("events", &Engine::events);
    // The cast picks a pointer to a const shared pointer, so the binding is given the stage as a
    // constant it cannot assign through. loadScene uses the stage to remove the frame listener
    // when no scene can be found.
    c.staticField("stage", static_cast<const std::shared_ptr<kit::Stage>*>(&Engine::stage));
    // leave and enter are writable, but the scene switch depends on them: switchScene sets both,
    // and advanceTransitions calls enterScene once leave completes. enterScene then clears leave,
    // and a finished enter is dropped on a later frame.
    c.field("leave", &Engine::leave);
    c.field("enter", &Engine::enter);
    c.field("colorLayer", &Engine::colorLayer);
    // Writes here take effect at the next loadAtlases. Ids in atlasesToLoad are loaded, and ids in
    // atlasesToUnload are dropped even when the scene needs them. Both tables are then emptied.
    c.field("atlasesToLoad", &Engine::atlasesToLoad);
    c.field("atlasesToUnload", &Engine::atlasesToUnload);
    // loadScene and cleanup both call resetSceneState, which the loading comment says gives fresh
    // collision pairs.
    c.field("collisionPairs", &Engine::collisionPairs);
    // Read-only by name: the scene's world and behaviour manager, which scene loading makes and
    // everything of the scene lives in; the tables and lists that the engine keeps in step with
    // ids, with each other and with the display tree (a write would let them drift apart); the
    // channels indexed by number; the overlay placed on the stage when it was made.
    c.field("world", &rt::readMember<&Engine::world>, nullptr);
    c.field("behaviors", &rt::readMember<&Engine::behaviors>, nullptr);
    c.field("channels", &rt::readMember<&Engine::channels>, nullptr);
    c.field("regions", &rt::readMember<&Engine::regions>, nullptr);
    c.field("terrainRegions", &rt::readMember<&Engine::terrainRegions>, nullptr);
    c.field("joints", &rt::readMember<&Engine::joints>, nullptr);
    c.field("groups", &rt::readMember<&Engine::groups>, nullptr);
    c.field("reverseGroups", &rt::readMember<&Engine::reverseGroups>, nullptr);
    c.field("allActors", &rt::readMember<&Engine::allActors>, nullptr);
    c.field("actorsPerLayer", &rt::readMember<&Engine::actorsPerLayer>, nullptr);
    c.field("hudActors", &rt::readMember<&Engine::hudActors>, nullptr);
    c.field("actorsOfType", &rt::readMember<&Engine::actorsOfType>, nullptr);
    c.field("recycledActorsOfType", &rt::readMember<&Engine::recycledActorsOfType>, nullptr);
    c.field("layers", &rt::readMember<&Engine::layers>, nullptr);
    c.field("layersByName", &rt::readMember<&Engine::layersByName>, nullptr);
    c.field("interactiveLayers", &rt::readMember<&Engine::interactiveLayers>, nullptr);
    c.field("backgroundLayers", &rt::readMember<&Engine::backgroundLayers>, nullptr);
    c.field("dynamicTiles", &rt::readMember<&Engine::dynamicTiles>, nullptr);
    c.field("layersToDraw", &rt::readMember<&Engine::layersToDraw>, nullptr);
    c.field("loadedAtlases", &rt::readMember<&Engine::loadedAtlases>, nullptr);
    c.field("stats", &rt::readMember<&Engine::stats>, nullptr);
    // The drawing context and the two transition layers made by begin: every frame draws through
    // them, so by name they are read (and drawn on), never exchanged.
    c.field("g", &rt::readMember<&Engine::g>, nullptr);
    c.field("transitionLayer", &rt::readMember<&Engine::transitionLayer>, nullptr);
    c.field("transitionBitmapLayer", &rt::readMember<&Engine::transitionBitmapLayer>, nullptr);

    // These static bindings go through the wrappers at the top, which take object references and
    // check them for null before making the typed calls.
    c.staticMethod("initBehaviors", &initBehaviorsByName);
    c.staticMethod("vToPhysicalUnits", &vToPhysicalUnitsByName);
    c.staticMethod("vToPixelUnits", &vToPixelUnitsByName);
    c.staticMethod("invokeListeners", &Engine::invokeListeners);
    c.staticMethod("invokeListeners2", &Engine::invokeListeners2);
    c.staticMethod("invokeListeners3", &Engine::invokeListeners3);
    c.staticMethod("invokeListeners4", &Engine::invokeListeners4);
    c.staticMethod("invokeListeners5", &Engine::invokeListeners5);
    c.staticMethod("invokeListeners6", &Engine::invokeListeners6);
    c.method("getRegions", &Engine::getRegions);
    // Terrain regions belong to the physics world. loadTerrainRegions returns early under
    // NO_PHYSICS, and the box and circle forms always build physics shapes.
    c.method("createTerrainRegion", &Engine::createTerrainRegion);
    c.method("createBoxTerrainRegion", &Engine::createBoxTerrainRegion);
    c.method("createCircularTerrainRegion", &Engine::createCircularTerrainRegion);
    c.method("addTerrainRegion", &Engine::addTerrainRegion);
    c.method("getTerrainRegion", &Engine::getTerrainRegion);
    c.method("getTerrainRegions", &Engine::getTerrainRegions);
    // The joints table is read-only by name, so these methods are the only way listed here to
    // change it.
    c.method("addJoint", &Engine::addJoint);
    c.method("getJoint", &Engine::getJoint);
    c.method("destroyJoint", &Engine::destroyJoint);
    c.method("createStickJoint", &Engine::createStickJoint);
    c.method("createCustomStickJoint", &Engine::createCustomStickJoint);
    c.method("createHingeJoint", &Engine::createHingeJoint);
    c.method("createSlidingJoint", &Engine::createSlidingJoint);
}

}  // namespace com::vennic
