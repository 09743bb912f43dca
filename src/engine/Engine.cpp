#include "engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "behavior/BehaviorManager.h"
#include "behavior/Script.h"
#include "behavior/TimedTask.h"
#include "engine/DefaultAssetLibrary.h"
#include "engine/GameConfig.h"
#include "engine/Input.h"
#include "engine/Universal.h"
#include "event/EventMaster.h"
#include "graphics/G.h"
#include "graphics/transitions/Transition.h"
#include "graphics/transitions/FadeInTransition.h"
#include "kit/app/Lib.h"
#include "kit/display/Shape.h"
#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"
#include "kit/events/Event.h"
#include "kit/events/KeyboardEvent.h"
#include "kit/tween/Tweener.h"
#include "models/Actor.h"
#include "models/Region.h"
#include "models/Scene.h"
#include "models/Terrain.h"
#include "models/actor/Group.h"
#include "models/scene/DeferredActor.h"
#include "models/scene/Layer.h"
#include "models/scene/Tile.h"
#include "models/scene/TileLayer.h"
#include "models/scene/layers/BackgroundLayer.h"
#include "models/scene/layers/RegularLayer.h"
#include "graphics/shaders/PostProcess.h"
#include "models/Sound.h"
#include "models/SoundChannel.h"
#include "physics2d/dynamics/P2World.h"
#include "physics2d/dynamics/joints/P2Joint.h"

namespace com::vennic {

using graphics::transitions::Transition;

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
    behavior::Script::resetStatics();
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
GameConfig& config() { return GameConfig::current(); }

// A one-element list of a key code, for the engine's own controls.
rt::ListRef keyList(int32_t code) { return rt::List::make({rt::Value(code)}); }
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
    begin(config().initSceneID);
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

void Engine::loadGameData() {
    // The game's data files arrive with the data loader; until then the engine begins without a
    // game description.
}

void Engine::copyGameAttributes() {}

// Scene building and teardown arrive with the scene loader; until then no scene is loaded, so
// the fixed steps do nothing while frames are still timed and drawn.
void Engine::loadScene(int32_t sceneID) {}
void Engine::cleanup() {}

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

namespace {

void resetDrawing(graphics::G& g) {
    g.alpha = 1.0;
    g.strokeSize = 0;
    g.fillColor = 0;
    g.strokeColor = 0;
    g.font = g.defaultFont;
}

}  // namespace

void Engine::drawActorOrigin(const models::Actor& actor, graphics::G& g) {
    if (actor.smoothMove) {
        double ox = actor.currOffset ? actor.currOffset->x : 0;
        double oy = actor.currOffset ? actor.currOffset->y : 0;
        g.x = g.scaleX * (actor.drawX - std::floor(actor.cacheWidth * 0.5) - ox);
        g.y = g.scaleY * (actor.drawY - std::floor(actor.cacheHeight * 0.5) - oy);
    } else {
        g.x = g.scaleX * actor.colX;
        g.y = g.scaleY * actor.colY;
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
    if (!allActors.empty()) {
        for (int32_t id : allActors.keys()) {
            std::shared_ptr<models::Actor> actor = allActors.get(id);
            if (!actor) continue;
            rt::ListRef listeners = actor->whenDrawingListeners;
            if (!listeners || listeners->empty()) continue;
            auto layer = std::dynamic_pointer_cast<models::scene::Layer>(layers.get(actor->layerID));
            if (!layer || !layer->overlay) continue;
            layer->drawnOn = true;
            g->graphics = layer->overlay->graphics;
            g->canvas = layer->bitmapOverlay;
            g->drawActor = true;
            g->actor = rt::Value(actor);
            drawActorOrigin(*actor, *g);
            resetDrawing(*g);
            rt::callListeners(listeners, g, 0, 0);
        }
    }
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
    g->drawActor = false;
    g->actor = {};
    g->x = g->y = 0;
    g->graphics->clear();
    g->canvas->graphics->clear();
    resetDrawing(*g);
    rt::callListeners(whenDrawingListeners, g, 0, 0);

    if (leave && leave->isActive())
        leave->draw({});
    else if (enter && enter->isActive())
        enter->draw({});

    if (!shaders.empty() && shaders.front()) shaders.front()->capture();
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

void Engine::focusChanged(bool lost) { rt::callListeners(whenFocusChangedListeners, lost); }

void Engine::addTask(const std::shared_ptr<behavior::TimedTask>& task) { tasks.push_back(task); }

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
        if (auto universal = std::dynamic_pointer_cast<Universal>(root)) universal->initScreen(true);
    }
    screenScaleX = originalScaleX = root->scaleX;
    screenScaleY = originalScaleY = root->scaleY;
    screenOffsetX = rt::truncToInt(root->x);
    screenOffsetY = rt::truncToInt(root->y);
    resetShaders();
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

bool Engine::isTransitioningOut() const { return leave && leave->isActive(); }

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
