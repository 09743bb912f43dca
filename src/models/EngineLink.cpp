#include "models/EngineLink.h"

#include "engine/Engine.h"

namespace com::vennic::models::engine_link {

namespace {
// A Bool static of the game configuration class; false when it or the static is missing.
bool configSwitch(const char* name) {
    const rt::ClassInfo* config = rt::resolveClass("scripts.MyAssets");
    if (!config || !config->findStaticField(name)) return false;
    return rt::Conv<bool>::from(rt::getStatic(*config, name));
}
}  // namespace

bool noPhysics() { return Engine::NO_PHYSICS; }
double physicsScale() { return Engine::physicsScale; }
double scale() { return Engine::SCALE; }
std::string imgBase() { return Engine::IMG_BASE; }
bool paused() { return Engine::paused; }
int32_t screenWidth() { return Engine::screenWidth; }
int32_t screenHeight() { return Engine::screenHeight; }
int32_t sceneWidth() { return Engine::sceneWidth; }
int32_t sceneHeight() { return Engine::sceneHeight; }
bool antialias() { return configSwitch("antialias"); }
bool pixelsnap() { return configSwitch("pixelsnap"); }

}  // namespace com::vennic::models::engine_link
