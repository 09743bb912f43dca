#include "models/Terrain.h"

namespace com::vennic::models {

RT_DEFINE_CLASS(Terrain, "com.vennic.models.Terrain", Actor) {}

}  // namespace com::vennic::models
