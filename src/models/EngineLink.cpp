#include "models/EngineLink.h"

// Until the engine's statics are linked here, the readers see the engine's start values: physics
// on, a physics scale of 10, asset scale 1 in the "1x" folder, not paused.
namespace com::vennic::models::engine_link {

bool noPhysics() { return false; }
double physicsScale() { return 10.0; }
double scale() { return 1.0; }
std::string imgBase() { return "1x"; }
bool paused() { return false; }

}  // namespace com::vennic::models::engine_link
