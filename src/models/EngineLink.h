#pragma once
// The engine settings that the game model, the readers, tiles, layers, backgrounds, fonts and the
// drawing code consult: whether the engine runs without physics, the physics scale (pixels per
// physics unit), the asset scale and its folder, the pause flag, the camera, the view and scene
// sizes, an engine's top layer, and the game configuration's smoothing and pixel-snapping
// switches. Each reads the value of the moment (`Engine::NO_PHYSICS`, `Engine::physicsScale`,
// `Engine::SCALE`, `Engine::IMG_BASE`, `Engine::paused`, `Engine::cameraX`, `Engine::screenWidth`
// ...), so that code which only reads them does not depend on the engine's header.

#include <cstdint>
#include <string>

namespace com::vennic {
class Engine;
}

namespace com::vennic::models::engine_link {

bool noPhysics();
double physicsScale();
double scale();
std::string imgBase();
bool paused();
// The camera's offset in screen pixels.
double cameraX();
double cameraY();
// The view in game pixels (and its halves) and the scene in scene pixels.
int32_t screenWidth();
int32_t screenHeight();
int32_t screenWidthHalf();
int32_t screenHeightHalf();
int32_t sceneWidth();
int32_t sceneHeight();
// The engine's top layer, 0 without an engine.
int32_t topLayer(const Engine* engine);
// Whether tiles and background images are drawn with smoothing (false without a setting).
bool antialias();
// Whether layers snap to the nearest whole pixel instead of cutting to the whole part.
bool pixelsnap();

inline double toPhysicalUnits(double pixels) {
    return pixels / physicsScale();
}
inline double toPixelUnits(double units) {
    return units * physicsScale();
}

}  // namespace com::vennic::models::engine_link
