// The engine's statics, its resets, construction and start of play, the services scripts call
// (pause, focus, timed tasks, game attributes, behaviour messages) and the unit conversions.

#include "engine/Engine.h"

#include <algorithm>

#include "behavior/BehaviorManager.h"
#include "behavior/Script.h"
#include "engine/DefaultAssetLibrary.h"
#include "engine/EngineInternal.h"
#include "engine/GameConfig.h"
#include "engine/Input.h"
#include "event/EventMaster.h"
#include "graphics/G.h"
#include "graphics/StatsOverlay.h"
#include "graphics/shaders/PostProcess.h"
#include "graphics/transitions/FadeInTransition.h"
#include "graphics/transitions/Transition.h"
#include "kit/app/Lib.h"
#include "kit/display/Shape.h"
#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"
#include "kit/events/Event.h"
#include "kit/tween/Tweener.h"
#include "models/Actor.h"
#include "models/Joystick.h"
#include "physics2d/dynamics/P2DestructionListener.h"
#include "rt/Conv.h"

namespace com::vennic {

using enginedetail::config;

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

// Gives every static except the two internal key names its start value. It runs once at process
// start through kStaticsSet and again as the last step of resetGameState, so engine and stage
// become null and events gets a fresh EventMaster. physicsScale starts at 10, so 10 pixels make
// one physical unit.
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
    // The scene reset comes first because resetStatics, run last, sets engine to null; in the
    // other order the running engine's scene state would be skipped.
    if (engine) engine->resetSceneState();
    kit::Tweener::stopAll();
    // Drops queued asset requests and zeroes the worker's counters, so no handler from the old
    // game fires later.
    DefaultAssetLibrary::resetWorker();
    Input::reset();
    models::Joystick::reset();
    behavior::Script::resetStatics();
    graphics::shaders::PostProcess::resetStatics();
    resetStatics();
}

// Used by the constructor before begin and by resetGameState. Listener containers are replaced
// with new empty ones rather than emptied in place, so a caller still holding an old container
// cannot affect the new scene.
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

    // Timed tasks of the old scene are dropped with it; addTask fills this list again.
    tasks.clear();
    regions.clear();
    terrainRegions.clear();
    joints.clear();
    groups.clear();
    reverseGroups.clear();
    allActors.clear();
    // Actor ids start again from 0 in the next scene.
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
// A one-element list of a key code, for the engine's own controls.
rt::ListRef keyList(int32_t code) {
    // keyList(16) gives [16], the single code that INTERNAL_SHIFT is defined with in begin.
    return rt::List::make({rt::Value(code)});
}
}  // namespace

// engine and Script::engine are set before begin, so code that runs while the first scene loads
// already finds this engine. resetSceneState runs before begin, so the listener containers exist
// by the time scripts register with them.
Engine::Engine(const std::shared_ptr<kit::Sprite>& rootSprite) {
    zoomMultiplier = 1.0;
    isFullScreen = keyPollOccurred = isHUDZoomable = false;
    shaderLayer = std::make_shared<kit::Sprite>();
    rootSprite->mouseChildren = false;
    rootSprite->mouseEnabled = false;
    // The config can only switch debug drawing on here; a DEBUG_DRAW left true stays true until
    // resetStatics.
    if (config().debugDraw) DEBUG_DRAW = true;
    engine = this;
    behavior::Script::engine = this;
    root = rootSprite;
    isFullScreen = config().startInFullScreen;
    // The root's scale and position at construction become both the current and the original
    // screen scale and the screen offset.
    screenScaleX = originalScaleX = root->scaleX;
    screenScaleY = originalScaleY = root->scaleY;
    screenOffsetX = rt::truncToInt(root->x);
    screenOffsetY = rt::truncToInt(root->y);
    // Only physicsMode 1 turns physics off; any other value leaves it on.
    NO_PHYSICS = config().physicsMode == 1;
    resetSceneState();
    // Stage listeners are registered only when a stage is set; after resetStatics it is null until
    // something assigns it again.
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
        // Each is cleared only while it still points here, so an engine made since keeps its
        // place.
        if (engine == this) engine = nullptr;
        if (behavior::Script::engine == this) behavior::Script::engine = nullptr;
        throw;
    }
    // Added only once begin has succeeded, after the layers begin adds, so shaderLayer comes last
    // among root's children.
    root->addChild(shaderLayer);
}

// Each listener is removed only if it was made, which happens only when a stage existed at
// construction. The stats overlay sits on the stage, not under root, so it is taken off its parent
// here or it would stay there after the engine is gone.
Engine::~Engine() {
    if (stage) {
        if (enterFrameListener_)
            stage->removeEventListener(kit::Event::ENTER_FRAME, enterFrameListener_);
        if (deactivateListener_)
            stage->removeEventListener(kit::Event::DEACTIVATE, deactivateListener_);
        if (activateListener_) stage->removeEventListener(kit::Event::ACTIVATE, activateListener_);
    }
    if (stats)
        if (auto parent = stats->parentRef()) parent->removeChild(stats);
    if (engine == this) engine = nullptr;
    if (behavior::Script::engine == this) behavior::Script::engine = nullptr;
}

void Engine::begin(int32_t initSceneID) {
    // A new begin starts with no atlas marked loaded or waiting to load or unload.
    loadedAtlases.clear();
    atlasesToLoad.clear();
    atlasesToUnload.clear();
    Input::enable();
    Input::setKeyHandler(&Engine::onInputKey);
    Input::define(INTERNAL_SHIFT, keyList(16));
    Input::define(INTERNAL_CTRL, keyList(17));
    // Orientation and screen size come from the game config, and the scene size starts equal to
    // the screen size.
    landscape = config().landscape;
    int32_t w = config().stageWidth, h = config().stageHeight;
    screenWidth = w;
    screenHeight = h;
    // Half sizes for centring, e.g. a stage width of 480 gives 240.
    screenWidthHalf = rt::truncToInt(w * 0.5);
    screenHeightHalf = rt::truncToInt(h * 0.5);
    loadGameData();
    g = std::make_shared<graphics::G>();
    // The graphics object is made only after loadGameData returns, and started is set true after
    // that.
    started = true;
    shakeIntensity = 0.01;
    tileUpdated = false;
    shakeTimer = 0;
    isShaking = false;
    leave = nullptr;
    enter = nullptr;
    cameraX = cameraY = 0;
    acc = 0;
    // The first frame's time step is measured from this moment rather than from process start.
    lastTime = kit::Lib::getTimer();
    sceneWidth = w;
    sceneHeight = h;
    colorLayer = std::make_shared<kit::Shape>();
    master = std::make_shared<kit::Sprite>();
    hudLayer = std::make_shared<kit::Sprite>();
    transitionLayer = std::make_shared<kit::Sprite>();
    transitionBitmapLayer = std::make_shared<kit::Sprite>();
    debugLayer = std::make_shared<kit::Sprite>();
    // The layers go onto root in a fixed order: colorLayer, master, hudLayer, transitionLayer,
    // debugLayer. shaderLayer is appended later by the constructor.
    root->addChild(colorLayer);
    root->addChild(master);
    root->addChild(hudLayer);
    root->addChild(transitionLayer);
    root->addChild(debugLayer);
    actorsToCreateInNextScene.clear();
    // Attributes start empty for each begin before copyGameAttributes runs.
    gameAttributes = rt::StrMap::make();
    if (config().showConsole) {
        // On the stage itself, above the root sprite: a new begin keeps the one overlay.
        if (!stats) stats = std::make_shared<graphics::StatsOverlay>(kit::Lib::getTimer());
        if (stage) stage->addChild(stats);
    }
    copyGameAttributes();
    makeChannels();
    // A 0.5 fade-in is started before the first scene is loaded, and sceneToEnter records that
    // scene's id.
    enter = std::make_shared<graphics::transitions::FadeInTransition>(0.5);
    enter->start();
    sceneToEnter = initSceneID;
    loadScene(initSceneID);
}

// ---- services ------------------------------------------------------------------------------

void Engine::pause() {
    // Pausing is refused while a transition runs. Otherwise the flag is set, every non-null actor
    // is paused, and the paused listeners get true.
    if (isTransitioning()) return;
    paused = true;
    for (int i = 0; i < allActors.size(); ++i)
        if (std::shared_ptr<models::Actor> actor = allActors.entries()[i].second) actor->pause();
    rt::callListeners(whenPausedListeners, true);
}

// Unpausing has no transition check, so it goes ahead even mid-transition; the listeners get
// false.
void Engine::unpause() {
    paused = false;
    for (int i = 0; i < allActors.size(); ++i)
        if (std::shared_ptr<models::Actor> actor = allActors.entries()[i].second) actor->unpause();
    rt::callListeners(whenPausedListeners, false);
}

// lost is true when focus went away and false when it came back.
void Engine::focusChanged(bool lost) {
    rt::callListeners(whenFocusChangedListeners, lost);
}

// No duplicate check, so a task added twice is stored twice.
void Engine::addTask(const std::shared_ptr<behavior::TimedTask>& task) {
    tasks.push_back(task);
}

// Removes only the first matching entry; a task that is not in the list is ignored.
void Engine::removeTask(const std::shared_ptr<behavior::TimedTask>& task) {
    auto it = std::find(tasks.begin(), tasks.end(), task);
    if (it != tasks.end()) tasks.erase(it);
}

// Before any attribute map exists this yields an empty value.
rt::Value Engine::getGameAttribute(const std::string& name) const {
    return gameAttributes ? gameAttributes->get(name) : rt::Value();
}

// Makes the map on demand, so setting works even before begin has run.
void Engine::setGameAttribute(const std::string& name, const rt::Value& value) {
    if (!gameAttributes) gameAttributes = rt::StrMap::make();
    gameAttributes->set(name, value);
}

// Without a behaviour manager, reads yield an empty value and setValue does nothing.
rt::Value Engine::getValue(const std::string& behaviorName, const std::string& attributeName) {
    return behaviors ? behaviors->getAttribute(behaviorName, attributeName) : rt::Value();
}

void Engine::setValue(const std::string& behaviorName, const std::string& attributeName,
                      const rt::Value& value) {
    if (behaviors) behaviors->setAttribute(behaviorName, attributeName, value);
}

// say sends to one named behaviour through call2; shout passes only the message and arguments to
// call. Both return an empty value without a manager.
rt::Value Engine::say(const std::string& behaviorName, const std::string& message,
                      const rt::ListRef& args) {
    return behaviors ? behaviors->call2(behaviorName, message, args) : rt::Value();
}

rt::Value Engine::shout(const std::string& message, const rt::ListRef& args) {
    return behaviors ? behaviors->call(message, args) : rt::Value();
}

// The arguments come in the order top, left, bottom, right and are stored in the matching padding
// statics.
void Engine::setOffscreenTolerance(int32_t top, int32_t left, int32_t bottom, int32_t right) {
    paddingTop = top;
    paddingLeft = left;
    paddingBottom = bottom;
    paddingRight = right;
}

// Converts in place and returns the same vector: with physicsScale 10, (50, 30) becomes (5, 3).
// vToPixelUnits multiplies instead and turns (5, 3) back into (50, 30).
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

}  // namespace com::vennic
