#pragma once
// A solid area of a scene made from the scene's terrain shapes.

#include "models/Actor.h"

namespace com::vennic::models {

class Terrain : public Actor {
    RT_CLASS(Terrain)
public:
    Terrain() { isTerrainRegion = true; }
};

using TerrainRef = std::shared_ptr<Terrain>;

}  // namespace com::vennic::models
