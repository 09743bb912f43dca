#include "engine/Engine.h"

#include <cmath>
#include <random>

#include "behavior/BehaviorManager.h"
#include "behavior/Script.h"
#include "behavior/TimedTask.h"
#include "engine/Input.h"
#include "event/EventMaster.h"
#include "graphics/G.h"
#include "graphics/transitions/Transition.h"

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

// ---- scene tables --------------------------------------------------------------------------

void Engine::makeSceneTables() {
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

    tasks = rt::List::make();
    regions = rt::IntMap::make();
    terrainRegions = rt::IntMap::make();
    joints = rt::IntMap::make();
    groups = rt::IntMap::make();
    reverseGroups = rt::StrMap::make();
    allActors = rt::IntMap::make();
    actorsPerLayer = rt::IntMap::make();
    hudActors = rt::IntMap::make();
    actorsOfType = rt::IntMap::make();
    recycledActorsOfType = rt::IntMap::make();
    layers = rt::IntMap::make();
    layersByName = rt::StrMap::make();
    interactiveLayers = rt::List::make();
    backgroundLayers = rt::List::make();
    dynamicTiles = rt::StrMap::make();
    animatedTiles = rt::List::make();
    layersToDraw = rt::IntMap::make();
    actorsToCreate = rt::List::make();
    collisionPairs = rt::IntMap::make();
    disableCollisionList = rt::List::make();
    shaders = rt::List::make();
}

// ---- frame loop ----------------------------------------------------------------------------

void Engine::postUpdate(double now) {
    while (acc > STEP_SIZE) {
        update(STEP_SIZE);
        acc -= STEP_SIZE;
        Input::update();
    }
    lastTime = now;
    draw();
}

void Engine::runTasks() {
    int i = 0;
    while (i < tasks->size()) {
        auto task = tasks->at(i).as<behavior::TimedTask>();
        if (!task) {
            tasks->removeAt(i);
            continue;
        }
        if (!task->done) task->update(STEP_SIZE);
        if (task->done) {
            // The walk may have changed the list: remove this task wherever it now is.
            if (i < tasks->size() && tasks->at(i).ptr<behavior::TimedTask>() == task.get())
                tasks->removeAt(i);
            else
                tasks->remove(rt::Value(task));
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

// ---- services ------------------------------------------------------------------------------

void Engine::focusChanged(bool lost) { rt::callListeners(whenFocusChangedListeners, lost); }

void Engine::addTask(const std::shared_ptr<behavior::TimedTask>& task) {
    tasks->push(rt::Value(task));
}

void Engine::removeTask(const std::shared_ptr<behavior::TimedTask>& task) {
    tasks->remove(rt::Value(task));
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

bool Engine::isTransitioning() const {
    if (enter && enter->isActive()) return true;
    return leave && leave->isActive();
}

bool Engine::isTransitioningOut() const { return leave && leave->isActive(); }

}  // namespace com::vennic
