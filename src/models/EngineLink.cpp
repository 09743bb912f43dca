/*
 * Implements the engine_link accessors, each reading an Engine static or the current GameConfig on
 * every call, so no value is cached here and a change shows at the next read. topLayer is the one
 * accessor that takes an engine, and it answers 0 when that engine is null.
 */
#include "models/EngineLink.h"

#include "engine/Engine.h"
#include "engine/GameConfig.h"

namespace com::vennic::models::engine_link {

bool noPhysics() {
    return Engine::NO_PHYSICS;
}
double physicsScale() {
    return Engine::physicsScale;
}
double scale() {
    return Engine::SCALE;
}
std::string imgBase() {
    return Engine::IMG_BASE;
}
bool paused() {
    return Engine::paused;
}
double cameraX() {
    return Engine::cameraX;
}
double cameraY() {
    return Engine::cameraY;
}
int32_t screenWidth() {
    return Engine::screenWidth;
}
int32_t screenHeight() {
    return Engine::screenHeight;
}
int32_t screenWidthHalf() {
    return Engine::screenWidthHalf;
}
int32_t screenHeightHalf() {
    return Engine::screenHeightHalf;
}
int32_t sceneWidth() {
    return Engine::sceneWidth;
}
int32_t sceneHeight() {
    return Engine::sceneHeight;
}
int32_t topLayer(const Engine* engine) {
    return engine ? engine->getTopLayer() : 0;
}
bool antialias() {
    return GameConfig::current().antialias;
}
bool pixelsnap() {
    return GameConfig::current().pixelsnap;
}

}  // namespace com::vennic::models::engine_link
