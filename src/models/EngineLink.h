#pragma once
// The engine settings that the game model and the readers consult: whether the engine runs
// without physics, the physics scale (pixels per physics unit), the asset scale and its folder,
// and the pause flag. Each reads the engine's static of the moment (`Engine::NO_PHYSICS`,
// `Engine::physicsScale`, `Engine::SCALE`, `Engine::IMG_BASE`, `Engine::paused`).

#include <string>

namespace com::vennic::models::engine_link {

bool noPhysics();
double physicsScale();
double scale();
std::string imgBase();
bool paused();
// The game configuration's drawing switches: smoothing of redrawn frames and whole-pixel
// snapping of drawn positions.
bool antialias();
bool pixelsnap();

inline double toPhysicalUnits(double pixels) { return pixels / physicsScale(); }
inline double toPixelUnits(double units) { return units * physicsScale(); }

}  // namespace com::vennic::models::engine_link
