#include "models/EngineLink.h"

#include "engine/Engine.h"
#include "scripts/MyAssets.h"

namespace com::vennic::models::engine_link {

bool noPhysics() { return Engine::NO_PHYSICS; }
double physicsScale() { return Engine::physicsScale; }
double scale() { return Engine::SCALE; }
std::string imgBase() { return Engine::IMG_BASE; }
bool paused() { return Engine::paused; }
bool antialias() { return scripts::MyAssets::antialias; }
bool pixelsnap() { return scripts::MyAssets::pixelsnap; }

}  // namespace com::vennic::models::engine_link
