// The scripting functions of the game's state: pause, full screen, screen and stage sizes, the
// off-screen border and time scale, random numbers, fonts, atlases, physics debug drawing and
// the end of the game.

#include <algorithm>
#include <cmath>

#include "behavior/Script.h"
#include "engine/Data.h"
#include "engine/Engine.h"
#include "kit/app/Lib.h"
#include "kit/display/Graphics.h"
#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"
#include "models/Atlas.h"
#include "models/Font.h"
#include "models/GameModel.h"
#include "utils/Random.h"

namespace com::vennic::behavior {

namespace {

// The physics debug drawing goes to the engine's debug layer; switching it on or off starts
// from a clear sprite.
void clearDebugDrawing() {
    // Nothing is cleared when physics is compiled out or when there is no engine or debug layer.
    // Otherwise any drawing left over from before the switch is wiped.
    if (!Engine::NO_PHYSICS && Script::engine && Script::engine->debugLayer)
        Script::engine->debugLayer->graphics->clear();
}

}  // namespace

void Script::pause() {
    // Pausing goes through the current engine instance, so it does nothing while no engine exists.
    if (engine) engine->pause();
}

void Script::unpause() {
    if (engine) engine->unpause();
}

void Script::pauseAll() {
    // This writes the engine-wide static flag directly rather than calling an instance, so it
    // works even when no engine exists.
    Engine::paused = true;
}
void Script::unpauseAll() {
    Engine::paused = false;
}

void Script::toggleFullScreen() {
    if (engine) engine->toggleFullscreen();
}

int32_t Script::getScreenWidth() {
    return Engine::screenWidth;
}
int32_t Script::getScreenHeight() {
    return Engine::screenHeight;
}
double Script::getStageWidth() {
    // Stage sizes read as 0 until a stage exists.
    return Engine::stage ? Engine::stage->stageWidth() : 0.0;
}
double Script::getStageHeight() {
    return Engine::stage ? Engine::stage->stageHeight() : 0.0;
}

void Script::setOffscreenTolerance(double top, double left, double bottom, double right) {
    // Each margin is cut to a whole number by rt::truncToInt before it is passed on in the same
    // top, left, bottom, right order.
    if (engine)
        engine->setOffscreenTolerance(rt::truncToInt(top), rt::truncToInt(left),
                                      rt::truncToInt(bottom), rt::truncToInt(right));
}

void Script::setTimeScale(double scale) {
    // The scale is stored as given, with no range check.
    Engine::timeScale = scale;
}

double Script::randomFloat() {
    return utils::Random::next();
}

double Script::randomFloatBetween(double low, double high) {
    // The bounds may come in either order. randomFloatBetween(5, 2) draws between 2 and 5, just as
    // randomFloatBetween(2, 5) does.
    const double lo = std::min(low, high), hi = std::max(low, high);
    return lo + (hi - lo) * utils::Random::next();
}

// Both ends are included because the span is hi - lo + 1. For randomInt(1, 6) the span is 6, so
// for a draw r below 1, floor(6 × r) lies in 0..5 and the result lies in 1..6. Fractional bounds
// are truncated first.
int32_t Script::randomInt(double low, double high) {
    const int32_t lo = rt::truncToInt(std::min(low, high)),
                  hi = rt::truncToInt(std::max(low, high));
    // In 64 bits: the span of the whole Int range does not fit 32.
    const double span = static_cast<double>(static_cast<int64_t>(hi) - lo + 1);
    // The offset is added in 64 bits and only the sum is narrowed back to 32.
    return static_cast<int32_t>(lo +
                                static_cast<int64_t>(std::floor(span * utils::Random::next())));
}

void Script::abortTween(const rt::Value&) {}

std::shared_ptr<models::Font> Script::getFont(int32_t fontID) {
    return Data::get()->resourceOfKind<models::Font>(fontID);
}

void Script::loadAtlas(int32_t atlasID) {
    // The ID is only recorded, as both key and value, in the engine's pending map, and nothing is
    // loaded here. Repeated calls for one ID leave a single entry.
    if (engine) engine->atlasesToLoad.set(atlasID, atlasID);
}

void Script::unloadAtlas(int32_t atlasID) {
    if (engine) engine->atlasesToUnload.set(atlasID, atlasID);
}

// The result is true only when the game model holds a non-null entry for the ID and that entry is
// active. An unknown ID gives false.
bool Script::atlasIsLoaded(int32_t atlasID) {
    const auto& atlases = models::GameModel::get()->atlases;
    auto found = atlases.find(atlasID);
    return found != atlases.end() && found->second && found->second->active;
}

void Script::enableDebugDrawing() {
    // The flag is set before the debug layer is cleared, in both this function and its
    // counterpart.
    Engine::DEBUG_DRAW = true;
    clearDebugDrawing();
}

void Script::disableDebugDrawing() {
    Engine::DEBUG_DRAW = false;
    clearDebugDrawing();
}

std::string Script::gameURL() {
    return {};
}

void Script::exitGame() {
    // The game ends through kit::Lib::close, and the engine is not touched here.
    kit::Lib::close();
}

// The names registered here are the names scripts use, and they are independent of the C++ member
// names.
void Script::describeGameFunctions(rt::ClassBuilder<Script>& c) {
    c.staticMethod("pause", &Script::pause);
    c.staticMethod("unpause", &Script::unpause);
    c.staticMethod("toggleFullScreen", &Script::toggleFullScreen);
    c.staticMethod("pauseAll", &Script::pauseAll);
    c.staticMethod("unpauseAll", &Script::unpauseAll);
    c.staticMethod("getScreenWidth", &Script::getScreenWidth);
    c.staticMethod("getScreenHeight", &Script::getScreenHeight);
    c.staticMethod("getStageWidth", &Script::getStageWidth);
    c.staticMethod("getStageHeight", &Script::getStageHeight);
    c.staticMethod("setOffscreenTolerance", &Script::setOffscreenTolerance);
    c.staticMethod("setTimeScale", &Script::setTimeScale);
    c.staticMethod("randomFloat", &Script::randomFloat);
    c.staticMethod("randomFloatBetween", &Script::randomFloatBetween);
    c.staticMethod("randomInt", &Script::randomInt);
    c.staticMethod("abortTween", &Script::abortTween);
    c.staticMethod("getFont", &Script::getFont);
    c.staticMethod("loadAtlas", &Script::loadAtlas);
    c.staticMethod("unloadAtlas", &Script::unloadAtlas);
    c.staticMethod("atlasIsLoaded", &Script::atlasIsLoaded);
    c.staticMethod("enableDebugDrawing", &Script::enableDebugDrawing);
    c.staticMethod("disableDebugDrawing", &Script::disableDebugDrawing);
    c.staticMethod("gameURL", &Script::gameURL);
    c.staticMethod("exitGame", &Script::exitGame);
}

}  // namespace com::vennic::behavior
