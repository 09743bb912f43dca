#include "engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

#include "behavior/Attribute.h"
#include "behavior/Behavior.h"
#include "behavior/BehaviorInstance.h"
#include "behavior/BehaviorManager.h"
#include "behavior/Script.h"
#include "behavior/TimedTask.h"
#include "engine/Data.h"
#include "engine/DefaultAssetLibrary.h"
#include "engine/GameConfig.h"
#include "engine/Input.h"
#include "engine/Universal.h"
#include "event/EventMaster.h"
#include "graphics/G.h"
#include "graphics/SheetAnimation.h"
#include "graphics/shaders/PostProcess.h"
#include "graphics/transitions/FadeInTransition.h"
#include "graphics/transitions/Transition.h"
#include "kit/app/Lib.h"
#include "kit/display/Shape.h"
#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"
#include "kit/events/Event.h"
#include "kit/events/KeyboardEvent.h"
#include "kit/geom/Rectangle.h"
#include "kit/tween/Tweener.h"
#include "models/Actor.h"
#include "models/Background.h"
#include "models/GameModel.h"
#include "models/Joystick.h"
#include "models/Region.h"
#include "models/Scene.h"
#include "models/Sound.h"
#include "models/SoundChannel.h"
#include "models/Terrain.h"
#include "models/actor/ActorType.h"
#include "models/actor/Animation.h"
#include "models/actor/Collision.h"
#include "models/actor/Group.h"
#include "models/actor/Sprite.h"
#include "models/scene/ActorInstance.h"
#include "models/scene/DeferredActor.h"
#include "models/scene/Layer.h"
#include "models/scene/Tile.h"
#include "models/scene/TileLayer.h"
#include "models/scene/Wireframe.h"
#include "models/scene/layers/BackgroundLayer.h"
#include "models/scene/layers/RegularLayer.h"
#include "physics2d/collision/shapes/P2CircleShape.h"
#include "physics2d/collision/shapes/P2PolygonShape.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2BodyDef.h"
#include "physics2d/dynamics/P2ContactFilter.h"
#include "physics2d/dynamics/P2ContactListener.h"
#include "physics2d/dynamics/P2DebugDraw.h"
#include "physics2d/dynamics/P2DestructionListener.h"
#include "physics2d/dynamics/P2DrawTarget.h"
#include "physics2d/dynamics/P2Fixture.h"
#include "physics2d/dynamics/P2World.h"
#include "physics2d/dynamics/contacts/P2ContactEdge.h"
#include "physics2d/dynamics/joints/P2DistanceJoint.h"
#include "physics2d/dynamics/joints/P2DistanceJointDef.h"
#include "physics2d/dynamics/joints/P2Joint.h"
#include "physics2d/dynamics/joints/P2LineJoint.h"
#include "physics2d/dynamics/joints/P2LineJointDef.h"
#include "physics2d/dynamics/joints/P2RevoluteJoint.h"
#include "physics2d/dynamics/joints/P2RevoluteJointDef.h"
#include "rt/Conv.h"
#include "rt/Parse.h"
#include "utils/Utils.h"

namespace com::vennic {

using graphics::transitions::Transition;
using physics2d::collision::shapes::P2CircleShape;
using physics2d::collision::shapes::P2PolygonShape;
using physics2d::common::math::P2Vec2;
using physics2d::dynamics::P2Body;

// ---- statics -------------------------------------------------------------------------------

const std::string Engine::INTERNAL_SHIFT = "iSHIFT";
const std::string Engine::INTERNAL_CTRL = "iCTRL";
bool Engine::NO_PHYSICS;
bool Engine::DEBUG_DRAW;
std::string Engine::IMG_BASE;
double Engine::SCALE;
bool Engine::isStandardIOS, Engine::isExtendedIOS, Engine::isIPhone6, Engine::isIPhone6Plus,
    Engine::isTabletIOS;
Engine* Engine::engine;
bool Engine::landscape;
double Engine::cameraX, Engine::cameraY;
double Engine::screenScaleX, Engine::screenScaleY;
double Engine::originalScaleX, Engine::originalScaleY;
int32_t Engine::screenOffsetX, Engine::screenOffsetY;
int32_t Engine::screenWidth, Engine::screenHeight;
int32_t Engine::sceneWidth, Engine::sceneHeight;
int32_t Engine::screenWidthHalf, Engine::screenHeightHalf;
bool Engine::paused;
bool Engine::started;
std::shared_ptr<event::EventMaster> Engine::events;
double Engine::physicsScale;
int32_t Engine::paddingLeft, Engine::paddingRight, Engine::paddingTop, Engine::paddingBottom;
std::shared_ptr<kit::Stage> Engine::stage;
double Engine::elapsedTime;
double Engine::timeScale;
rt::Value Engine::debugDrawer;

void Engine::resetStatics() {
    NO_PHYSICS = false;
    DEBUG_DRAW = false;
    IMG_BASE = "";
    SCALE = 1.0;
    isStandardIOS = isExtendedIOS = isIPhone6 = isIPhone6Plus = isTabletIOS = false;
    engine = nullptr;
    landscape = false;
    cameraX = cameraY = 0;
    screenScaleX = screenScaleY = 0;
    originalScaleX = originalScaleY = 0;
    screenOffsetX = screenOffsetY = 0;
    screenWidth = screenHeight = 0;
    sceneWidth = sceneHeight = 0;
    screenWidthHalf = screenHeightHalf = 0;
    paused = false;
    started = false;
    events = std::make_shared<event::EventMaster>();
    physicsScale = 10.0;
    paddingLeft = paddingRight = paddingTop = paddingBottom = 0;
    stage = nullptr;
    elapsedTime = 0.0;
    timeScale = 1.0;
    debugDrawer = {};
}

// The engine's statics hold their start values from process start.
[[maybe_unused]] static const bool kStaticsSet = (Engine::resetStatics(), true);

// ---- resetting -----------------------------------------------------------------------------

void Engine::resetGameState() {
    if (engine) engine->resetSceneState();
    kit::Tweener::stopAll();
    DefaultAssetLibrary::resetWorker();
    Input::reset();
    models::Joystick::reset();
    behavior::Script::resetStatics();
    graphics::shaders::PostProcess::resetStatics();
    resetStatics();
}

void Engine::resetSceneState() {
    scene = nullptr;
    whenKeyPressedListeners = rt::StrMap::make();
    hasKeyPressedListeners = false;
    whenAnyKeyPressedListeners = rt::List::make();
    whenAnyKeyReleasedListeners = rt::List::make();
    whenAnyGamepadPressedListeners = rt::List::make();
    whenAnyGamepadReleasedListeners = rt::List::make();
    whenTypeGroupCreatedListeners = rt::ValueMap::make();
    whenTypeGroupDiesListeners = rt::ValueMap::make();
    typeGroupPositionListeners = rt::IntMap::make();
    collisionListeners = rt::IntMap::make();
    soundListeners = rt::ValueMap::make();
    whenUpdatedListeners = rt::List::make();
    whenDrawingListeners = rt::List::make();
    whenMousePressedListeners = rt::List::make();
    whenMouseReleasedListeners = rt::List::make();
    whenMouseMovedListeners = rt::List::make();
    whenMouseDraggedListeners = rt::List::make();
    whenPausedListeners = rt::List::make();
    whenSwipedListeners = rt::List::make();
    whenMTStartListeners = rt::List::make();
    whenMTDragListeners = rt::List::make();
    whenMTEndListeners = rt::List::make();
    whenFocusChangedListeners = rt::List::make();
    nativeListeners = rt::List::make();

    tasks.clear();
    regions.clear();
    terrainRegions.clear();
    joints.clear();
    groups.clear();
    reverseGroups.clear();
    allActors.clear();
    nextID = 0;
    actorsPerLayer.clear();
    hudActors.clear();
    actorsOfType.clear();
    recycledActorsOfType.clear();
    layers.clear();
    layersByName.clear();
    interactiveLayers.clear();
    backgroundLayers.clear();
    dynamicTiles.clear();
    animatedTiles.clear();
    layersToDraw.clear();
    actorsToCreate.clear();
    collisionPairs.clear();
    disableCollisionList.clear();
}

// ---- construction --------------------------------------------------------------------------

namespace {
GameConfig& config() {
    return GameConfig::current();
}

// A one-element list of a key code, for the engine's own controls.
rt::ListRef keyList(int32_t code) {
    return rt::List::make({rt::Value(code)});
}
}  // namespace

Engine::Engine(const std::shared_ptr<kit::Sprite>& rootSprite) {
    zoomMultiplier = 1.0;
    isFullScreen = keyPollOccurred = isHUDZoomable = false;
    shaderLayer = std::make_shared<kit::Sprite>();
    rootSprite->mouseChildren = false;
    rootSprite->mouseEnabled = false;
    if (config().debugDraw) DEBUG_DRAW = true;
    engine = this;
    behavior::Script::engine = this;
    root = rootSprite;
    isFullScreen = config().startInFullScreen;
    screenScaleX = originalScaleX = root->scaleX;
    screenScaleY = originalScaleY = root->scaleY;
    screenOffsetX = rt::truncToInt(root->x);
    screenOffsetY = rt::truncToInt(root->y);
    NO_PHYSICS = config().physicsMode == 1;
    resetSceneState();
    if (stage) {
        // The stage keeps these functions; each holds the engine weakly through `engine`, and the
        // destructor takes them off again.
        enterFrameListener_ = rt::fn([this](rt::Value e) { onUpdate(e); });
        deactivateListener_ = rt::fn([this](rt::Value e) { onFocusLost(e); });
        activateListener_ = rt::fn([this](rt::Value e) { onFocus(e); });
        stage->addEventListener(kit::Event::ENTER_FRAME, enterFrameListener_);
        stage->addEventListener(kit::Event::DEACTIVATE, deactivateListener_);
        stage->addEventListener(kit::Event::ACTIVATE, activateListener_);
    }
    try {
        begin(config().initSceneID);
    } catch (...) {
        // An engine that failed to begin is never destroyed: nothing may still point at it.
        if (stage) {
            stage->removeEventListener(kit::Event::ENTER_FRAME, enterFrameListener_);
            stage->removeEventListener(kit::Event::DEACTIVATE, deactivateListener_);
            stage->removeEventListener(kit::Event::ACTIVATE, activateListener_);
        }
        if (engine == this) engine = nullptr;
        if (behavior::Script::engine == this) behavior::Script::engine = nullptr;
        throw;
    }
    root->addChild(shaderLayer);
}

Engine::~Engine() {
    if (stage) {
        if (enterFrameListener_)
            stage->removeEventListener(kit::Event::ENTER_FRAME, enterFrameListener_);
        if (deactivateListener_)
            stage->removeEventListener(kit::Event::DEACTIVATE, deactivateListener_);
        if (activateListener_) stage->removeEventListener(kit::Event::ACTIVATE, activateListener_);
    }
    if (engine == this) engine = nullptr;
    if (behavior::Script::engine == this) behavior::Script::engine = nullptr;
}

void Engine::begin(int32_t initSceneID) {
    loadedAtlases.clear();
    atlasesToLoad.clear();
    atlasesToUnload.clear();
    Input::enable();
    Input::define(INTERNAL_SHIFT, keyList(16));
    Input::define(INTERNAL_CTRL, keyList(17));
    landscape = config().landscape;
    int32_t w = config().stageWidth, h = config().stageHeight;
    screenWidth = w;
    screenHeight = h;
    screenWidthHalf = rt::truncToInt(w * 0.5);
    screenHeightHalf = rt::truncToInt(h * 0.5);
    loadGameData();
    g = std::make_shared<graphics::G>();
    started = true;
    shakeIntensity = 0.01;
    tileUpdated = false;
    shakeTimer = 0;
    isShaking = false;
    leave = nullptr;
    enter = nullptr;
    cameraX = cameraY = 0;
    acc = 0;
    lastTime = kit::Lib::getTimer();
    sceneWidth = w;
    sceneHeight = h;
    colorLayer = std::make_shared<kit::Shape>();
    master = std::make_shared<kit::Sprite>();
    hudLayer = std::make_shared<kit::Sprite>();
    transitionLayer = std::make_shared<kit::Sprite>();
    transitionBitmapLayer = std::make_shared<kit::Sprite>();
    debugLayer = std::make_shared<kit::Sprite>();
    root->addChild(colorLayer);
    root->addChild(master);
    root->addChild(hudLayer);
    root->addChild(transitionLayer);
    root->addChild(debugLayer);
    actorsToCreateInNextScene.clear();
    gameAttributes = rt::StrMap::make();
    copyGameAttributes();
    makeChannels();
    enter = std::make_shared<graphics::transitions::FadeInTransition>(0.5);
    enter->start();
    sceneToEnter = initSceneID;
    loadScene(initSceneID);
}

void Engine::makeChannels() {
    channels.clear();
    for (int32_t i = 0; i < behavior::Script::CHANNELS; ++i)
        channels.push_back(std::make_shared<models::SoundChannel>(this, i));
}

// ---- frame loop ----------------------------------------------------------------------------

void Engine::onUpdate(const rt::Value& event) {
    double now = kit::Lib::getTimer();
    double elapsed = now - lastTime;
    if (elapsed >= 200) elapsed = 200;
    acc += elapsed;
    elapsedTime = elapsed;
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
    postUpdate(now);
}

void Engine::postUpdate(double now) {
    while (acc > STEP_SIZE) {
        update(STEP_SIZE);
        acc -= STEP_SIZE;
        Input::update();
    }
    lastTime = now;
    refreshActors();
    draw();
}

void Engine::update(double elapsed) {
    if (!scene) return;
    kit::Tweener::update();
    bool physics = !NO_PHYSICS && world;
    if (physics) setScreenBounds();
    pollMouse();
    runTasks();
    pollKeys();
    rt::callListeners(whenUpdatedListeners, elapsed);
    if (physics) {
        world->step(0.01, ITERATIONS, ITERATIONS);
        world->clearForces();
        if (DEBUG_DRAW) world->drawDebugData();
    }
    // Regions, tiles and layers are walked by index, so that one removed by a listener during
    // its update cannot invalidate the walk.
    for (int i = 0; i < regions.size(); ++i)
        if (std::shared_ptr<models::Region> region = regions.entries()[i].second)
            region->innerUpdate(elapsed, true);
    disableCollisionList.clear();
    collisionPairs.clear();
    models::actor::Animation::updateAll(elapsed);
    updateActors(elapsed);
    keyPollOccurred = false;
    for (const auto& actor : disableCollisionList)
        if (actor) actor->handlesCollisions = false;
    for (size_t i = 0; i < animatedTiles.size(); ++i) {
        if (std::shared_ptr<models::scene::Tile> tile = animatedTiles[i]) {
            tile->update(elapsed);
            tileUpdated = tileUpdated || tile->updateSource;
        }
    }
    if (leave && leave->isActive())
        leave->update(elapsed);
    else if (enter && enter->isActive())
        enter->update(elapsed);
    for (int i = 0; i < layers.size(); ++i)
        if (std::shared_ptr<models::scene::layers::RegularLayer> layer = layers.entries()[i].second)
            layer->updatePosition(cameraX, cameraY, elapsed);
    if (!NO_PHYSICS && DEBUG_DRAW) {
        debugLayer->x = cameraX;
        debugLayer->y = cameraY;
    }
    shakeStep();
}

void Engine::setScreenBounds() {
    // The world's own box is rewritten in place: the view widened by the paddings, in physics
    // units.
    physics2d::collision::P2AABB* box = world->getScreenBounds();
    if (!box) {
        world->setScreenBounds(physics2d::collision::P2AABB());
        box = world->getScreenBounds();
    }
    box->lowerBound.x = (std::fabs(cameraX / SCALE) - paddingLeft) / physicsScale;
    box->lowerBound.y = (std::fabs(cameraY / SCALE) - paddingTop) / physicsScale;
    box->upperBound.x =
        box->lowerBound.x + (screenWidth + paddingRight + paddingLeft) / physicsScale;
    box->upperBound.y =
        box->lowerBound.y + (screenHeight + paddingBottom + paddingTop) / physicsScale;
}

void Engine::runTasks() {
    size_t i = 0;
    while (i < tasks.size()) {
        std::shared_ptr<behavior::TimedTask> task = tasks[i];
        if (!task) {
            tasks.erase(tasks.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (!task->done) task->update(STEP_SIZE);
        if (task->done) {
            // The walk may have changed the list: remove this task wherever it now is.
            if (i < tasks.size() && tasks[i] == task)
                tasks.erase(tasks.begin() + static_cast<std::ptrdiff_t>(i));
            else
                removeTask(task);
            continue;
        }
        ++i;
    }
}

void Engine::pollKeys() {
    if (!hasKeyPressedListeners) return;
    // Listeners may define further controls while the table is walked; walk it by index.
    for (int i = 0; i < whenKeyPressedListeners->size(); ++i) {
        const auto& entry = whenKeyPressedListeners->entries()[i];
        bool pressed = Input::pressedControl(entry.first);
        bool released = Input::releasedControl(entry.first);
        if (pressed || released) {
            rt::ListRef list = entry.second.as<rt::List>();
            rt::callListeners(list, pressed, released);
        }
    }
    keyPollOccurred = true;
}

void Engine::pollMouse() {
    double x = rt::truncToInt(Input::mouseX / SCALE);
    double y = rt::truncToInt(Input::mouseY / SCALE);
    if (Input::mousePressed) {
        behavior::Script::mpx = x;
        behavior::Script::mpy = y;
        rt::callListeners(whenMousePressedListeners);
    }
    if (Input::mouseReleased) {
        behavior::Script::mrx = x;
        behavior::Script::mry = y;
        rt::callListeners(whenMouseReleasedListeners);
    }
    if (x != mx || y != my) {
        mx = x;
        my = y;
        rt::callListeners(whenMouseMovedListeners);
        if (Input::mouseDown && !Input::mousePressed) rt::callListeners(whenMouseDraggedListeners);
    }
}

// ---- drawing pass --------------------------------------------------------------------------

template <class F>
void Engine::forEachActor(F&& f) {
    for (int i = 0; i < allActors.size();) {
        ActorRef actor = allActors.entries()[static_cast<size_t>(i)].second;
        if (actor) f(actor);
        if (i < allActors.size() && allActors.entries()[static_cast<size_t>(i)].second == actor)
            ++i;
    }
}

void Engine::draw() {
    for (const auto& layer : interactiveLayers) {
        if (!layer) continue;
        if (layer->overlay) layer->overlay->graphics->clear();
        if (layer->bitmapOverlay) layer->bitmapOverlay->graphics->clear();
    }
    for (int i = hudActors.size() - 1; i >= 0; --i) {
        auto [id, actor] = hudActors.entries()[i];
        if (actor && (actor->dead || actor->recycled)) hudActors.remove(id);
    }
    // Actors' own drawings go onto their layer's overlay. An actor on a layer that has no overlay
    // (a background layer) has nowhere to draw and is passed over.
    // The table is walked in place (nothing is copied each frame); listeners may add or remove
    // actors meanwhile.
    forEachActor([&](const ActorRef& actor) {
        rt::ListRef listeners = actor->whenDrawingListeners;
        if (!listeners || listeners->empty()) return;
        auto layer = std::dynamic_pointer_cast<models::scene::Layer>(layers.get(actor->layerID));
        if (!layer || !layer->overlay) return;
        layer->drawnOn = true;
        g->graphics = layer->overlay->graphics;
        g->canvas = layer->bitmapOverlay;
        g->translateToActor(actor);
        g->resetGraphicsSettings();
        rt::callListeners(listeners, g, 0, 0);
    });
    for (const auto& layer : interactiveLayers) {
        if (!layer || !(tileUpdated || layer->cameraMoved)) continue;
        if (layer->tiles)
            layer->tiles->draw(rt::truncToInt(layer->scrollFactorX * cameraX),
                               rt::truncToInt(layer->scrollFactorY * cameraY));
        layer->cameraMoved = false;
    }
    tileUpdated = false;

    g->graphics = transitionLayer->graphics;
    g->canvas = transitionBitmapLayer;
    g->translateToScreen();
    g->graphics->clear();
    g->canvas->graphics->clear();
    g->resetGraphicsSettings();
    rt::callListeners(whenDrawingListeners, g, 0, 0);

    if (leave && leave->isActive())
        leave->draw({});
    else if (enter && enter->isActive())
        enter->draw({});

    // The scene reaches the passes through the first one that can draw.
    for (const auto& pass : shaders) {
        if (pass && pass->linked()) {
            pass->capture();
            break;
        }
    }
}

// ---- services ------------------------------------------------------------------------------

void Engine::pause() {
    if (isTransitioning()) return;
    paused = true;
    for (int i = 0; i < allActors.size(); ++i)
        if (std::shared_ptr<models::Actor> actor = allActors.entries()[i].second) actor->pause();
    rt::callListeners(whenPausedListeners, true);
}

void Engine::unpause() {
    paused = false;
    for (int i = 0; i < allActors.size(); ++i)
        if (std::shared_ptr<models::Actor> actor = allActors.entries()[i].second) actor->unpause();
    rt::callListeners(whenPausedListeners, false);
}

void Engine::soundFinished(int32_t channelNum) {
    if (channelNum < 0 || channelNum >= static_cast<int32_t>(channels.size())) {
        rt::trace("Engine", 0, "No sound channel " + std::to_string(channelNum));
        return;
    }
    models::SoundChannel& channel = *channels[static_cast<size_t>(channelNum)];
    if (soundListeners) {
        // Look both lists up before calling either, as the channel's clip is what was playing.
        rt::ListRef byChannel = soundListeners->get(rt::Value(channelNum)).as<rt::List>();
        rt::ListRef bySound = soundListeners->get(rt::Value(channel.currentClip)).as<rt::List>();
        rt::callListeners(byChannel);
        rt::callListeners(bySound);
    }
    channel.currentSound = nullptr;
}

void Engine::focusChanged(bool lost) {
    rt::callListeners(whenFocusChangedListeners, lost);
}

void Engine::addTask(const std::shared_ptr<behavior::TimedTask>& task) {
    tasks.push_back(task);
}

void Engine::removeTask(const std::shared_ptr<behavior::TimedTask>& task) {
    auto it = std::find(tasks.begin(), tasks.end(), task);
    if (it != tasks.end()) tasks.erase(it);
}

void Engine::shakeScreen(double intensity, double duration) {
    shakeTimer = rt::truncToInt(MS_PER_SEC * duration);
    shakeIntensity = intensity;
    isShaking = true;
}

rt::Value Engine::getGameAttribute(const std::string& name) const {
    return gameAttributes ? gameAttributes->get(name) : rt::Value();
}

void Engine::setGameAttribute(const std::string& name, const rt::Value& value) {
    if (!gameAttributes) gameAttributes = rt::StrMap::make();
    gameAttributes->set(name, value);
}

rt::Value Engine::getValue(const std::string& behaviorName, const std::string& attributeName) {
    return behaviors ? behaviors->getAttribute(behaviorName, attributeName) : rt::Value();
}

void Engine::setValue(const std::string& behaviorName, const std::string& attributeName,
                      const rt::Value& value) {
    if (behaviors) behaviors->setAttribute(behaviorName, attributeName, value);
}

rt::Value Engine::say(const std::string& behaviorName, const std::string& message,
                      const rt::ListRef& args) {
    return behaviors ? behaviors->call2(behaviorName, message, args) : rt::Value();
}

rt::Value Engine::shout(const std::string& message, const rt::ListRef& args) {
    return behaviors ? behaviors->call(message, args) : rt::Value();
}

void Engine::shakeStep() {
    if (!isShaking) return;
    shakeTimer -= STEP_SIZE;
    if (shakeTimer > 0) {
        static std::mt19937 random{std::random_device{}()};
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        double r = unit(random), r2 = unit(random);
        master->x = (r * 2 * shakeIntensity * screenWidth - shakeIntensity * screenWidth) * SCALE;
        master->y =
            (r2 * 2 * shakeIntensity * screenHeight - shakeIntensity * screenHeight) * SCALE;
    } else {
        stopShakingScreen();
    }
}

void Engine::stopShakingScreen() {
    shakeTimer = 0;
    isShaking = false;
    if (master) {
        master->x = 0;
        master->y = 0;
    }
}

void Engine::onKeyDown(const rt::Value& event) {
    auto key = event.as<kit::KeyboardEvent>();
    if (key && key->keyCode == 27) toggleFullscreen(true);
}

void Engine::toggleFullscreen(bool leaveFullScreen) {
    if (leaveFullScreen) isFullScreen = true;
    if (isFullScreen) {
        isFullScreen = false;
        if (stage) stage->setDisplayState(kit::StageDisplayState::NORMAL);
        root->scaleX = root->scaleY = config().gameScale;
        root->x = root->y = 0;
    } else {
        isFullScreen = true;
        if (stage) stage->setDisplayState(kit::StageDisplayState::FULL_SCREEN_INTERACTIVE);
        root->scaleX = root->scaleY = 1;
        if (auto universal = std::dynamic_pointer_cast<Universal>(root))
            universal->initScreen(true);
    }
    screenScaleX = originalScaleX = root->scaleX;
    screenScaleY = originalScaleY = root->scaleY;
    screenOffsetX = rt::truncToInt(root->x);
    screenOffsetY = rt::truncToInt(root->y);
    resetShaders();
}

void Engine::addShader(const std::shared_ptr<graphics::shaders::PostProcess>& pass,
                       std::optional<bool> addToDisplay) {
    if (!pass) return;
    if (pass->drawsToScreen()) {
        auto screenPass = std::find_if(shaders.begin(), shaders.end(),
                                       [](const auto& p) { return p && p->drawsToScreen(); });
        if (screenPass != shaders.end()) {
            rt::trace("Engine", 575,
                      "Enabling a shader over an existing shader. Clearing existing shader first.");
            clearShaders();
        }
    }
    if (addToDisplay.value_or(true)) shaderLayer->addChild(pass);
    shaders.push_back(pass);
}

void Engine::clearShaders() {
    utils::Utils::removeAllChildren(shaderLayer);
    shaders.clear();
}

void Engine::toggleShadersForHUD() {
    if (shaderLayer && hudLayer && root) root->swapChildren(shaderLayer, hudLayer);
}

void Engine::resetShaders() {
    for (const auto& pass : shaders)
        if (pass) pass->rebuild();
}

bool Engine::isInFullScreen() const {
    return stage && stage->displayState() == kit::StageDisplayState::FULL_SCREEN_INTERACTIVE;
}

void Engine::setOffscreenTolerance(int32_t top, int32_t left, int32_t bottom, int32_t right) {
    paddingTop = top;
    paddingLeft = left;
    paddingBottom = bottom;
    paddingRight = right;
}

physics2d::common::math::P2Vec2& Engine::vToPhysicalUnits(physics2d::common::math::P2Vec2& v) {
    v.x /= physicsScale;
    v.y /= physicsScale;
    return v;
}

physics2d::common::math::P2Vec2& Engine::vToPixelUnits(physics2d::common::math::P2Vec2& v) {
    v.x *= physicsScale;
    v.y *= physicsScale;
    return v;
}

// ---- actors: creation, lookup, removal, recycling, layer moves ----------------------------

namespace {

const char* const NULL_TYPE_TRACE = "Tried to create actor with null or invalid type.";

// The recycling pool keeps a sleeping actor's body but takes it out of the world's body list, so
// that the world's steps do not walk it; waking links it in again at the head.
void unlinkBody(physics2d::dynamics::P2World& world, physics2d::dynamics::P2Body* body) {
    if (body->m_prev) body->m_prev->m_next = body->m_next;
    if (body->m_next) body->m_next->m_prev = body->m_prev;
    if (world.m_bodyList == body) world.m_bodyList = body->m_next;
    body->m_prev = body->m_next = nullptr;
    --world.m_bodyCount;
}

void linkBody(physics2d::dynamics::P2World& world, physics2d::dynamics::P2Body* body) {
    body->m_prev = nullptr;
    body->m_next = world.m_bodyList;
    if (world.m_bodyList) world.m_bodyList->m_prev = body;
    world.m_bodyList = body;
    ++world.m_bodyCount;
}

bool bodyLinked(const physics2d::dynamics::P2World& world,
                const physics2d::dynamics::P2Body* body) {
    return body->m_prev || body->m_next || world.m_bodyList == body;
}

}  // namespace

void Engine::updateActors(double elapsed) {
    double left = -cameraX / SCALE, top = -cameraY / SCALE;
    forEachActor([&](const ActorRef& a) {
        if (a->dead || a->recycled) return;
        bool onScreen;
        if (a->physicsMode <= 0 && (!a->body || !a->body->isActive()))
            onScreen = false;
        else
            onScreen = a->colX + a->cacheWidth >= left - paddingLeft &&
                       a->colY + a->cacheHeight >= top - paddingTop &&
                       a->colX < left + screenWidth + paddingRight &&
                       a->colY < top + screenHeight + paddingBottom;
        a->isOnScreenCache = onScreen;
        if (a->physicsMode == 0) {
            if (a->body) {
                if (a->killLeaveScreen && !onScreen)
                    recycleActor(a);
                else if (a->body->isActive() || a->alwaysSimulate || a->isHUD)
                    a->innerUpdate(elapsed, false);
            }
        } else if (a->physicsMode > 0) {
            if (a->killLeaveScreen && !onScreen)
                recycleActor(a);
            else if (onScreen || a->alwaysSimulate || a->isHUD)
                a->innerUpdate(elapsed, false);
        }
        if (a->dead) disableCollisionList.push_back(a);
    });
}

void Engine::refreshActors() {
    forEachActor([&](const ActorRef& a) {
        if (a->physicsMode == 0 && !a->body) return;
        if (a->currAnimation && a->currAnimation->needsBitmapUpdate())
            a->currAnimation->updateBitmap();
        if (a->dead || a->dying) {
            removeActor(a);
        } else if (a->updateMatrix || a->resetOrigin) {
            a->updateDrawingMatrix();
            a->updateMatrix = a->resetOrigin = false;
        } else if (a->smoothMove && (a->drawX != a->realX || a->drawY != a->realY)) {
            a->updateDrawingMatrix();
        }
    });
}

void Engine::callTypeGroupListeners(const rt::ValueMapRef& table, const ActorRef& actor) {
    if (!table) return;
    rt::ListRef typeList, groupList;
    if (auto type = actor->getType()) typeList = table->get(rt::Value(type)).as<rt::List>();
    if (auto group = actor->getGroup()) groupList = table->get(rt::Value(group)).as<rt::List>();
    invokeListeners2(typeList, rt::Value(actor));
    invokeListeners2(groupList, rt::Value(actor));
}

void Engine::createActorInNextScene(const ActorTypeRef& type, double x, double y, int32_t layerID) {
    actorsToCreateInNextScene.push_back(
        std::make_shared<models::scene::DeferredActor>(type, x, y, layerID));
}

Engine::ActorRef Engine::createActor(const models::scene::ActorInstance& placement) {
    const ActorTypeRef& type = placement.actorType;
    std::shared_ptr<models::actor::Sprite> sprite;
    if (type) {
        auto data = Data::get();
        auto it = data->resources.find(type->spriteID);
        if (it != data->resources.end())
            sprite = std::dynamic_pointer_cast<models::actor::Sprite>(it->second);
    }
    double width = sprite ? sprite->width : 32, height = sprite ? sprite->height : 32;
    auto actor = std::make_shared<models::Actor>(
        this, placement.elementID, placement.groupID, toPhysicalUnits(placement.x),
        toPhysicalUnits(placement.y), placement.layerID, width, height, sprite,
        placement.behaviorValues, type, NO_PHYSICS || !type ? nullptr : type->bodyDef, false, false,
        false, false, models::ActorShape{}, type ? type->ID : -1, type ? type->autoScale : true,
        type ? type->ignoreGravity : false, type ? type->physicsMode : 0);
    if (placement.angle != 0) {
        if (actor->currOffset->x == 0 && actor->currOffset->y == 0) {
            actor->setAngle(placement.angle, false);
        } else {
            // Rotated about the centre: the origin moves there for the turn and back afterwards.
            int32_t ox = rt::truncToInt(actor->currOrigin->x),
                    oy = rt::truncToInt(actor->currOrigin->y);
            actor->setOriginPoint(rt::truncToInt(actor->cacheWidth * 0.5),
                                  rt::truncToInt(actor->cacheHeight * 0.5));
            actor->setAngle(placement.angle, false);
            actor->setOriginPoint(ox, oy);
        }
    }
    if (placement.scaleX != 1 || placement.scaleY != 1)
        actor->growTo(placement.scaleX, placement.scaleY, 0);
    if (type) actor->name = type->name;
    moveActorToLayer(actor, placement.layerID);
    if (type) {
        auto& pool = recycledActorsOfType[type->ID];
        if (!pool) pool = std::make_shared<ActorList>();
        pool->push_back(actor);
    }
    if (actor->physicsMode < 2)
        if (auto group = groups.get(placement.groupID)) group->addChild(rt::Value(actor));
    if (placement.elementID == utils::Utils::INTEGER_MAX) {
        actor->ID = ++nextID;
    } else {
        nextID = std::max(nextID, placement.elementID);
    }
    allActors.set(actor->ID, actor);
    actor->internalUpdate(0, false);
    actor->updateDrawingMatrix();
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
    actor->initScripts();
    callTypeGroupListeners(whenTypeGroupCreatedListeners, actor);
    return actor;
}

std::shared_ptr<Engine::ActorList> Engine::getActorsOfType(const ActorTypeRef& type) {
    if (!type) {
        rt::trace("Engine", __LINE__, "Error: getActorsOfType was passed a null type");
        return std::make_shared<ActorList>();
    }
    if (auto list = actorsOfType.get(type->ID)) return list;
    return std::make_shared<ActorList>();
}

std::shared_ptr<Engine::ActorList> Engine::getRecycledActorsOfType(const ActorTypeRef& type) const {
    return type ? recycledActorsOfType.get(type->ID) : nullptr;
}

void Engine::addHUDActor(const ActorRef& actor) {
    hudActors.set(actor->ID, actor);
}

void Engine::removeHUDActor(const ActorRef& actor) {
    hudActors.remove(actor->ID);
}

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

void Engine::removeActorFromLayer(const ActorRef& actor, int32_t layerID) {
    auto container = actorContainer(layerID, "Assuming default group");
    if (container && actor->parent() == container.get()) container->removeChild(actor);
}

void Engine::removeActor(const ActorRef& actor) {
    if (!actor) return;
    allActors.remove(actor->ID);
    removeActorFromLayer(actor, actor->layerID);
    if (auto group = groups.get(actor->getGroupID())) group->removeChild(rt::Value(actor));
    if (actor->isHUD || actor->alwaysSimulate) hudActors.remove(actor->ID);
    // A sleeping actor's body is out of the world's list; it goes back in so that the world
    // destroys it with its list and count intact.
    if (actor->physicsMode == 0 && actor->body && world && !bodyLinked(*world, actor->body))
        linkBody(*world, actor->body);
    actor->destroy();
    auto data = Data::get();
    auto it = data->resources.find(actor->typeID);
    if (it != data->resources.end() && it->second)
        if (auto* live = actorsOfType.find(actor->typeID); live && *live)
            (*live)->erase(std::remove((*live)->begin(), (*live)->end(), actor), (*live)->end());
}

void Engine::recycleActor(const ActorRef& actor) {
    if (!actor || actor->recycled) return;
    rt::ListRef typeList, groupList;
    if (whenTypeGroupDiesListeners) {
        if (auto type = actor->getType())
            typeList = whenTypeGroupDiesListeners->get(rt::Value(type)).as<rt::List>();
        if (auto group = actor->getGroup())
            groupList = whenTypeGroupDiesListeners->get(rt::Value(group)).as<rt::List>();
    }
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
    if (physical && world) {
        // The actors, regions and terrain touching it see the contacts end.
        auto* listener = world->m_contactManager.m_contactListener;
        for (auto* edge = actor->body->getContactList(); edge && listener; edge = edge->next)
            listener->endContact(edge->contact);
    }
    actor->removeAllListeners();
    actor->resetListeners();
    removeActorFromLayer(actor, actor->layerID);
    if (physical) {
        actor->body->setActive(false);
        actor->body->setAwake(false);
        if (world && bodyLinked(*world, actor->body)) unlinkBody(*world, actor->body);
    }
    actor->xSpeed = actor->ySpeed = actor->rSpeed = 0;
    actor->continuousCollision = false;
    for (size_t i = 0; i < tasks.size();) {
        if (tasks[i] && tasks[i]->actor == actor)
            removeTask(tasks[i]);
        else
            ++i;
    }
    allActors.remove(actor->ID);
}

void Engine::reuseActor(const ActorRef& actor, double x, double y, int32_t layerID) {
    actor->createTime = kit::Lib::getTimer();
    allActors.set(actor->ID, actor);
    actor->dead = actor->dying = false;
    actor->recycled = false;
    actor->killLeaveScreen = false;
    actor->switchToDefaultAnimation();
    actor->enableAllBehaviors();
    bool physical = actor->physicsMode == 0 && actor->body;
    if (physical) {
        actor->body->setActive(true);
        actor->body->setAwake(true);
        if (world && !bodyLinked(*world, actor->body)) linkBody(*world, actor->body);
    }
    // The actor values start empty; the sleeping actor's own map is emptied and kept.
    if (actor->registry)
        actor->registry->clear();
    else
        actor->registry = rt::StrMap::make();
    actor->enableActorDrawing();
    actor->setX(x, false, true);
    actor->setY(y, false, true);
    if (actor->physicsMode == 0) {
        actor->colX = x;
        actor->colY = y;
    }
    actor->setAngle(0, false);
    actor->setIgnoreGravity(actor->defaultGravity);
    actor->alpha = 1;
    actor->realScaleX = actor->realScaleY = 1;
    if (actor->bodyDef) actor->continuousCollision = actor->bodyDef->bullet;
    moveActorToLayer(actor, layerID);
    actor->initScripts();
    callTypeGroupListeners(whenTypeGroupCreatedListeners, actor);
}

Engine::ActorRef Engine::getRecycledActorOfType(const ActorTypeRef& type, double x, double y,
                                                int32_t layerConst) {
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
    auto& pool = recycledActorsOfType[type->ID];
    if (!pool) pool = std::make_shared<ActorList>();
    ActorRef sleeper;
    for (const auto& actor : *pool)
        if (actor && actor->recycled) {
            sleeper = actor;
            break;
        }
    if (!sleeper) return createActorOfType(type, x, y, layerID);
    reuseActor(sleeper, x, y, layerID);
    return sleeper;
}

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

namespace {
int32_t layerIdAt(const rt::OrderedTable<
                      int32_t, std::shared_ptr<models::scene::layers::RegularLayer>>& layersToDraw,
                  int32_t order) {
    auto layer = layersToDraw.get(order);
    return layer ? layer->ID : -1;
}
}  // namespace

int32_t Engine::getTopLayer() const {
    return layerIdAt(layersToDraw, topLayer);
}
int32_t Engine::getBottomLayer() const {
    return layerIdAt(layersToDraw, bottomLayer);
}
int32_t Engine::getMiddleLayer() const {
    return layerIdAt(layersToDraw, middleLayer);
}

std::shared_ptr<models::scene::layers::RegularLayer> Engine::getLayer(
    int32_t refType, const std::string& ref) const {
    if (refType == 0) return layers.get(rt::parseInt(ref).value_or(0));
    return layersByName.get(ref);
}

void Engine::putOnLayer(const ActorRef& a, int32_t layerID) {
    removeActorFromLayer(a, a->layerID);
    a->layerID = layerID;
    moveActorToLayer(a, a->layerID);
}

void Engine::moveToLayer(const ActorRef& a, int32_t refType, const std::string& ref) {
    auto layer = std::dynamic_pointer_cast<models::scene::Layer>(getLayer(refType, ref));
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
    P2World::m_continuousPhysics = false;
    P2World::m_warmStarting = true;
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

// ---- collision dispatch ----------------------------------------------------------------------

namespace {
// The group key of one side of a physics record: the fixture's group, the body owner's group for
// a fixture that inherits it, or the actor's group without a fixture.
int32_t physicsGroupKey(const physics2d::dynamics::P2Fixture* shape, const models::Actor* actor) {
    int32_t g = actor ? actor->groupID : 0;
    if (shape) {
        g = shape->groupID;
        if (g == models::GameModel::INHERIT_ID) {
            auto* owner = shape->getBody()
                              ? dynamic_cast<models::Actor*>(shape->getBody()->getUserData())
                              : nullptr;
            g = owner ? owner->groupID : g;
        }
    }
    return g + models::Actor::GROUP_OFFSET;
}
}  // namespace

bool Engine::dispatchCollision(int32_t k1, int32_t k2, const rt::Value& record) {
    if (!collisionListeners) return false;
    auto inner = collisionListeners->get(k1).as<rt::IntMap>();
    if (!inner) return false;
    auto list = inner->get(k2).as<rt::List>();
    if (!list) return false;
    invokeListeners2(list, record);
    if (list->empty()) inner->remove(k2);
    return true;
}

void Engine::handleCollision(const ActorRef& actor,
                             const std::shared_ptr<models::actor::Collision>& event) {
    if (!actor || !event || !event->otherActor) return;
    const ActorRef& other = event->otherActor;
    int32_t t1 = actor->typeKey(), t2 = other->typeKey();
    int32_t k1, k2;
    if (NO_PHYSICS) {
        k1 = event->groupA + models::Actor::GROUP_OFFSET;
        k2 = event->groupB + models::Actor::GROUP_OFFSET;
    } else {
        k1 = physicsGroupKey(event->thisShape, event->thisShape ? nullptr : event->thisActor.get());
        k2 = physicsGroupKey(event->otherShape, event->otherShape ? nullptr : other.get());
    }
    auto& mine = collisionPairs[actor->ID];
    auto& theirs = collisionPairs[other->ID];
    if (mine.count(other->ID) || theirs.count(actor->ID)) return;
    auto recordPair = [&] {
        collisionPairs[actor->ID].insert(other->ID);
        collisionPairs[other->ID].insert(actor->ID);
    };
    rt::Value record(event);
    try {
        if (t1 >= 0 || t2 >= 0) {
            if (!event->otherCollidedWithTerrain) dispatchCollision(t1, t2, record);
            if (t1 != t2) {
                auto reversed = models::actor::Collision::get();
                event->switchData(reversed);
                dispatchCollision(t2, t1, rt::Value(reversed));
            }
        }
        if (k1 > 0 && k2 > 0) {
            dispatchCollision(k1, k2, record);
            if (k1 != k2) {
                auto reversed = models::actor::Collision::get();
                event->switchData(reversed);
                dispatchCollision(k2, k1, rt::Value(reversed));
            }
        }
    } catch (...) {
        // The pair was delivered up to the failing listener: the other actor's report of it in
        // this step must not deliver it again.
        recordPair();
        throw;
    }
    recordPair();
}

// ---- region and terrain-region registry ------------------------------------------------------

Engine::RegionRef Engine::createRegion(double x, double y, const ShapeRef& shape, bool offset) {
    auto region =
        std::make_shared<models::Region>(this, x, y, models::Region::ShapeList{shape}, nullptr);
    if (offset) {
        region->setX(x * physicsScale + region->regionWidth * 0.5);
        region->setY(y * physicsScale + region->regionHeight * 0.5);
    }
    addRegion(region);
    return region;
}

Engine::RegionRef Engine::createBoxRegion(double x, double y, double w, double h) {
    if (NO_PHYSICS) {
        auto region = std::make_shared<models::Region>(
            this, toPhysicalUnits(x), toPhysicalUnits(y), models::Region::ShapeList{},
            std::make_shared<kit::Rectangle>(0, 0, w, h));
        addRegion(region);
        return region;
    }
    auto box = std::make_shared<P2PolygonShape>();
    box->setAsBox(toPhysicalUnits(w) * 0.5, toPhysicalUnits(h) * 0.5);
    return createRegion(toPhysicalUnits(x), toPhysicalUnits(y), box, true);
}

Engine::RegionRef Engine::createCircularRegion(double x, double y, double r) {
    if (NO_PHYSICS) {
        auto region = std::make_shared<models::Region>(
            this, toPhysicalUnits(x), toPhysicalUnits(y), models::Region::ShapeList{},
            std::make_shared<kit::Rectangle>(0, 0, 2 * r, 2 * r));
        addRegion(region);
        return region;
    }
    auto circle = std::make_shared<P2CircleShape>();
    circle->m_radius = toPhysicalUnits(r);
    return createRegion(toPhysicalUnits(x), toPhysicalUnits(y), circle, true);
}

namespace {
// One more than the largest id of the table's values, 0 for an empty table.
template <class Table>
int32_t nextIdOf(const Table& table) {
    int32_t top = -1;
    for (const auto& [key, value] : table)
        if (value) top = std::max(top, value->ID);
    return top + 1;
}
}  // namespace

void Engine::addRegion(const RegionRef& region) {
    if (!region) return;
    if (region->ID == models::Region::UNSET_ID) region->ID = nextRegionID();
    regions.set(region->ID, region);
    if (NO_PHYSICS)
        if (auto group = groups.get(models::GameModel::REGION_ID))
            group->addChild(rt::Value(region));
}

void Engine::removeRegion(int32_t ID) {
    RegionRef region = regions.get(ID);
    if (!region) return;
    regions.remove(ID);
    region->destroy();
    if (NO_PHYSICS)
        if (auto group = groups.get(models::GameModel::REGION_ID))
            group->removeChild(rt::Value(region));
}

Engine::RegionRef Engine::getRegion(int32_t ID) const {
    return regions.get(ID);
}

int32_t Engine::nextRegionID() const {
    return nextIdOf(regions);
}

bool Engine::isInRegion(const ActorRef& a, const RegionRef& region) const {
    if (region && regions.get(region->ID) == region) return region->containsActor(a);
    rt::trace("Engine", __LINE__, "Region does not exist.");
    return false;
}

Engine::TerrainRef Engine::createTerrainRegion(double x, double y, const ShapeRef& shape,
                                               bool offset, int32_t groupID) {
    auto terrain =
        std::make_shared<models::Terrain>(this, x, y, models::Terrain::ShapeList{shape}, groupID);
    if (offset) {
        terrain->setX(x * physicsScale + terrain->regionWidth * 0.5);
        terrain->setY(y * physicsScale + terrain->regionHeight * 0.5);
    }
    addTerrainRegion(terrain);
    return terrain;
}

Engine::TerrainRef Engine::createBoxTerrainRegion(double x, double y, double w, double h,
                                                  int32_t groupID) {
    auto box = std::make_shared<P2PolygonShape>();
    box->setAsBox(toPhysicalUnits(w) * 0.5, toPhysicalUnits(h) * 0.5);
    return createTerrainRegion(toPhysicalUnits(x), toPhysicalUnits(y), box, true, groupID);
}

Engine::TerrainRef Engine::createCircularTerrainRegion(double x, double y, double r,
                                                       int32_t groupID) {
    auto circle = std::make_shared<P2CircleShape>();
    circle->m_radius = toPhysicalUnits(r);
    return createTerrainRegion(toPhysicalUnits(x), toPhysicalUnits(y), circle, true, groupID);
}

void Engine::addTerrainRegion(const TerrainRef& terrain) {
    if (!terrain) return;
    if (terrain->ID == models::Terrain::UNSET_ID) terrain->ID = nextTerrainRegionID();
    terrainRegions.set(terrain->ID, terrain);
}

void Engine::removeTerrainRegion(int32_t ID) {
    TerrainRef terrain = terrainRegions.get(ID);
    if (!terrain) return;
    terrainRegions.remove(ID);
    terrain->destroy();
}

Engine::TerrainRef Engine::getTerrainRegion(int32_t ID) const {
    return terrainRegions.get(ID);
}

int32_t Engine::nextTerrainRegionID() const {
    return nextIdOf(terrainRegions);
}

// ---- joints ----------------------------------------------------------------------------------

namespace {
// Takes a joint that the world destroys with its body out of the engine's table, so that no
// lookup hands out a dead joint.
class JointWatcher : public physics2d::dynamics::P2DestructionListener {
public:
    explicit JointWatcher(Engine& engine) : engine_(engine) {}
    void sayGoodbyeJoint(physics2d::dynamics::joints::P2Joint* joint) override {
        if (joint && engine_.joints.get(joint->ID).get() == joint) engine_.joints.remove(joint->ID);
    }

private:
    Engine& engine_;
};

// A handle on a joint the world owns: it never deletes it.
template <class J>
std::shared_ptr<J> jointHandle(physics2d::dynamics::joints::P2Joint* joint) {
    return std::shared_ptr<J>(std::shared_ptr<void>(), static_cast<J*>(joint));
}

// The half-size point of a static body's actor, or the given point for other bodies.
P2Vec2 anchorPoint(physics2d::dynamics::P2Body* body, const P2Vec2& fallback) {
    if (body->getType() == P2Body::p2_staticBody)
        if (auto* a = dynamic_cast<models::Actor*>(body->getUserData()))
            return P2Vec2(a->getPhysicsWidth() * 0.5, a->getPhysicsHeight() * 0.5);
    return fallback;
}
}  // namespace

void Engine::enableGlobalSleeping() {
    if (world) world->m_allowSleep = true;
}

void Engine::disableGlobalSleeping() {
    if (world) world->m_allowSleep = false;
}

int32_t Engine::nextJointID() const {
    return nextIdOf(joints);
}

void Engine::addJoint(const JointRef& joint) {
    if (!joint) return;
    joint->ID = nextJointID();
    joints.set(joint->ID, joint);
}

Engine::JointRef Engine::getJoint(int32_t ID) const {
    return joints.get(ID);
}

void Engine::destroyJoint(const JointRef& joint) {
    if (!joint || joints.get(joint->ID) != joint) return;
    joints.remove(joint->ID);
    if (world) world->destroyJoint(joint.get());
}

Engine::JointRef Engine::registerJoint(const physics2d::dynamics::joints::P2JointDef& def,
                                       int32_t jointID) {
    if (!world) return nullptr;
    if (!jointWatcher_) jointWatcher_ = std::make_unique<JointWatcher>(*this);
    world->setDestructionListener(jointWatcher_.get());
    auto* made = world->createJoint(def);
    if (!made) return nullptr;
    auto joint = jointHandle<physics2d::dynamics::joints::P2Joint>(made);
    if (jointID == -1) {
        addJoint(joint);
    } else {
        joint->ID = jointID;
        joints.set(jointID, joint);
    }
    return joint;
}

std::shared_ptr<physics2d::dynamics::joints::P2DistanceJoint> Engine::createStickJoint(
    P2Body* one, P2Body* two, int32_t jointID, bool collide, double damping, double frequency) {
    if (!world || !one || !two) return nullptr;
    // Copies: the bodies' own centre vectors stay as they are.
    P2Vec2 a = one->getWorldPoint(anchorPoint(one, one->getLocalCenter()));
    P2Vec2 b = two->getWorldPoint(anchorPoint(two, two->getLocalCenter()));
    physics2d::dynamics::joints::P2DistanceJointDef def;
    def.initialize(one, two, a, b);
    def.dampingRatio = damping;
    def.collideConnected = collide;
    def.frequencyHz = frequency;
    auto joint = registerJoint(def, jointID);
    return joint ? jointHandle<physics2d::dynamics::joints::P2DistanceJoint>(joint.get()) : nullptr;
}

std::shared_ptr<physics2d::dynamics::joints::P2DistanceJoint> Engine::createCustomStickJoint(
    P2Body* one, double x1, double y1, P2Body* two, double x2, double y2) {
    if (!world || !one || !two) return nullptr;
    physics2d::dynamics::joints::P2DistanceJointDef def;
    def.initialize(one, two, one->getWorldPoint(P2Vec2(toPhysicalUnits(x1), toPhysicalUnits(y1))),
                   two->getWorldPoint(P2Vec2(toPhysicalUnits(x2), toPhysicalUnits(y2))));
    auto joint = registerJoint(def, -1);
    return joint ? jointHandle<physics2d::dynamics::joints::P2DistanceJoint>(joint.get()) : nullptr;
}

std::shared_ptr<physics2d::dynamics::joints::P2RevoluteJoint> Engine::createHingeJoint(
    P2Body* one, P2Body* two, const P2Vec2* anchor, int32_t jointID, bool collide, bool limit,
    bool motor, double lower, double upper, double torque, double speed) {
    if (!world || !one) return nullptr;
    if (!two) two = world->getGroundBody();
    if (!two) return nullptr;
    P2Vec2 local = anchor ? P2Vec2(toPhysicalUnits(anchor->x), toPhysicalUnits(anchor->y))
                          : one->getLocalCenter();
    physics2d::dynamics::joints::P2RevoluteJointDef def;
    def.bodyA = one;
    def.bodyB = two;
    def.localAnchorA = local;
    def.localAnchorB = two->getLocalPoint(one->getWorldPoint(local));
    def.lowerAngle = lower;
    def.upperAngle = upper;
    def.collideConnected = collide;
    def.maxMotorTorque = torque;
    def.enableLimit = limit;
    def.enableMotor = motor;
    def.motorSpeed = speed;
    auto joint = registerJoint(def, jointID);
    return joint ? jointHandle<physics2d::dynamics::joints::P2RevoluteJoint>(joint.get()) : nullptr;
}

std::shared_ptr<physics2d::dynamics::joints::P2LineJoint> Engine::createSlidingJoint(
    P2Body* one, P2Body* two, const P2Vec2* axis, int32_t jointID, bool collide, bool limit,
    bool motor, double lower, double upper, double force, double speed) {
    if (!world || !one) return nullptr;
    if (!two) two = world->getGroundBody();
    if (!two) return nullptr;
    P2Vec2 dir = axis ? *axis : P2Vec2(1, 0);
    double len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    dir = len > 0 ? P2Vec2(dir.x / len, dir.y / len) : P2Vec2(1, 0);
    P2Vec2 anchor = one->getWorldCenter();
    if (one->getType() == P2Body::p2_staticBody)
        anchor = one->getWorldPoint(anchorPoint(one, anchor));
    physics2d::dynamics::joints::P2LineJointDef def;
    def.initialize(one, two, anchor, dir);
    def.collideConnected = collide;
    def.enableLimit = limit;
    def.enableMotor = motor;
    def.lowerTranslation = lower / physicsScale;
    def.upperTranslation = upper / physicsScale;
    def.maxMotorForce = force;
    def.motorSpeed = speed / physicsScale;
    auto joint = registerJoint(def, jointID);
    return joint ? jointHandle<physics2d::dynamics::joints::P2LineJoint>(joint.get()) : nullptr;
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

// ---- layers ----------------------------------------------------------------------------------

int32_t Engine::getNumberOfActorsWithinLayer(int32_t refType, const std::string& ref) const {
    auto l = std::dynamic_pointer_cast<models::scene::Layer>(getLayer(refType, ref));
    return l && l->actorContainer ? l->actorContainer->numChildren() : 0;
}

int32_t Engine::getNumberOfLayers() const {
    return master ? master->numChildren() : 0;
}

int32_t Engine::getOrderOfLayer(int32_t refType, const std::string& ref) const {
    auto l = getLayer(refType, ref);
    return l ? l->order : -1;
}

void Engine::moveLayerToOrder(int32_t refType, const std::string& ref, int32_t order) {
    auto l = getLayer(refType, ref);
    if (!l || !master || master->numChildren() == 0) return;
    order = std::min(std::max(order, 0), master->numChildren() - 1);
    if (l->order == order) return;
    master->setChildIndex(l, order);
    refreshLayers();
}

int32_t Engine::getNextLayerID() const {
    int32_t largest = -1;
    for (const auto& [id, layer] : layers) largest = std::max(largest, id);
    return largest + 1;
}

void Engine::insertLayer(const std::shared_ptr<models::scene::layers::RegularLayer>& layer,
                         int32_t order) {
    if (!layer) return;
    master->addChildAt(layer, std::min(std::max(order, 0), master->numChildren()));
    if (auto b = std::dynamic_pointer_cast<models::scene::layers::BackgroundLayer>(layer))
        backgroundLayers.push_back(b);
    else if (auto l = std::dynamic_pointer_cast<models::scene::Layer>(layer))
        interactiveLayers.push_back(l);
    layers.set(layer->ID, layer);
    layersByName.set(layer->layerName, layer);
    refreshLayers();
}

void Engine::removeLayer(const std::shared_ptr<models::scene::layers::RegularLayer>& layer) {
    if (!layer) return;
    if (layer->parent() == master.get()) master->removeChild(layer);
    std::erase(backgroundLayers,
               std::dynamic_pointer_cast<models::scene::layers::BackgroundLayer>(layer));
    std::erase(interactiveLayers, std::dynamic_pointer_cast<models::scene::Layer>(layer));
    if (layers.get(layer->ID) == layer) layers.remove(layer->ID);
    if (layersByName.get(layer->layerName) == layer) layersByName.remove(layer->layerName);
    refreshLayers();
}

void Engine::refreshLayers() {
    // Entries past the last child would name layers no longer on the stack.
    layersToDraw.clear();
    int32_t seen = 0;
    bool bottomSet = false, middleSet = false;
    const int32_t middle = static_cast<int32_t>(interactiveLayers.size() * 0.5);
    for (int32_t i = 0; i < master->numChildren(); ++i) {
        auto layer =
            std::dynamic_pointer_cast<models::scene::layers::RegularLayer>(master->getChildAt(i));
        if (!layer) continue;
        layer->order = i;
        layersToDraw.set(i, layer);
        if (!std::dynamic_pointer_cast<models::scene::Layer>(layer)) continue;
        if (!bottomSet) {
            bottomSet = true;
            bottomLayer = i;
        }
        if (!middleSet && seen == middle) {
            middleSet = true;
            middleLayer = i;
        }
        ++seen;
        topLayer = i;
    }
}

void Engine::setScrollFactor(int32_t layerID, double amountX, std::optional<double> amountY) {
    auto l = layers.get(layerID);
    if (!l) return;
    l->scrollFactorX = amountX;
    l->scrollFactorY = amountY.value_or(amountX);
}

// ---- camera, zoom, groups ----------------------------------------------------------------------

void Engine::cameraFollow(const models::Actor& a) {
    moveCamera(a.colX + a.cacheWidth * 0.5, a.colY + a.cacheHeight * 0.5);
}

void Engine::moveCamera(double x, double y) {
    // Without a scene there is no camera actor: the view is worked out from the asked point.
    double realX = x, realY = y;
    if (camera) {
        camera->setLocation(x, y);
        realX = camera->realX;
        realY = camera->realY;
    }
    double cx = screenWidthHalf - std::abs(realX), cy = screenHeightHalf - std::abs(realY);
    cx = std::max(cx, static_cast<double>(screenWidth - sceneWidth));
    cy = std::max(cy, static_cast<double>(screenHeight - sceneHeight));
    cameraX = std::min(SCALE * cx, 0.0);
    cameraY = std::min(SCALE * cy, 0.0);
    cameraTargetX = realX;
    cameraTargetY = realY;
    if (zoomMultiplier != 1.0 && isHUDZoomable && hudLayer) {
        // A zoomable HUD moves with the zoomed scene.
        hudLayer->x = -behavior::Script::getScreenX();
        hudLayer->y = -behavior::Script::getScreenY();
    }
}

void Engine::setZoom(double zoom) {
    if (zoom <= 0) {
        rt::trace("Engine", 2942, "You cannot set Zoom less than or equal to 0");
        return;
    }
    zoomMultiplier = zoom;
    root->scaleX = originalScaleX * zoom;
    root->scaleY = originalScaleY * zoom;
    screenScaleX = root->scaleX;
    screenScaleY = root->scaleY;
    const double inv = 1 / zoom;
    screenWidth = rt::truncToInt(inv * config().stageWidth);
    screenWidthHalf = rt::truncToInt(screenWidth * 0.5);
    screenHeight = rt::truncToInt(config().stageHeight * inv);
    screenHeightHalf = rt::truncToInt(screenHeight * 0.5);
    if (scene) setColorBackground(scene->colorBackground);
    root->setScrollRect(std::make_shared<kit::Rectangle>(0, 0, screenWidth, screenHeight));
    if (camera)
        moveCamera(camera->realX, camera->realY);
    else
        moveCamera(cameraTargetX, cameraTargetY);
    if (!isHUDZoomable) {
        hudLayer->scaleX = inv;
        hudLayer->scaleY = inv;
    }
}

std::shared_ptr<models::actor::Group> Engine::getGroup(int32_t ID, const models::Actor* a) const {
    if (ID == models::GameModel::INHERIT_ID && a) return groups.get(a->groupID);
    return groups.get(ID);
}

std::shared_ptr<models::actor::Group> Engine::getGroupByName(const std::string& name) const {
    if (auto g = reverseGroups.get(name)) return g;
    return groups.get(models::GameModel::ACTOR_ID);
}

}  // namespace com::vennic

namespace com::vennic {

RT_DEFINE_CLASS(Engine, "com.vennic.Engine", rt::Object) {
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
    c.field("scene", &Engine::scene);
    c.field("camera", &Engine::camera);
    c.field("gameAttributes", &Engine::gameAttributes);
    c.field("isFullScreen", &Engine::isFullScreen);
    c.field("hasKeyPressedListeners", &Engine::hasKeyPressedListeners);
    c.field("whenKeyPressedListeners", &Engine::whenKeyPressedListeners);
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
    c.method("addTask", &Engine::addTask);
    c.method("removeTask", &Engine::removeTask);
    c.method("shakeScreen", &Engine::shakeScreen);
    c.method("stopShakingScreen", &Engine::stopShakingScreen);
    c.method("pause", &Engine::pause);
    c.method("unpause", &Engine::unpause);
    c.method("isPaused", &Engine::isPaused);
    c.method("draw", &Engine::draw);
    c.method("getValue", &Engine::getValue);
    c.method("setValue", &Engine::setValue);
    c.method("say", &Engine::say);
    c.method("shout", &Engine::shout);
    c.method("isTransitioning", &Engine::isTransitioning);
    c.method("isTransitioningOut", &Engine::isTransitioningOut);
    c.method("setGameAttribute", &Engine::setGameAttribute);
    c.method("getGameAttribute", &Engine::getGameAttribute);
    c.method("setOffscreenTolerance", &Engine::setOffscreenTolerance);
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
    c.staticMethod("toPhysicalUnits", &Engine::toPhysicalUnits);
    c.staticMethod("toPixelUnits", &Engine::toPixelUnits);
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
    c.staticField("physicsScale", &Engine::physicsScale);
    c.staticField("elapsedTime", &Engine::elapsedTime);
    c.staticField("timeScale", &Engine::timeScale);
}

}  // namespace com::vennic
