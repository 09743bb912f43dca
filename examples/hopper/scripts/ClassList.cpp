// The game's class registration, which the process entry calls before anything starts (its
// declaration is the one every game shares: scripts/ClassList.h).
#include "scripts/ClassList.h"

#include "Caption.h"
#include "Config.h"
#include "Walk.h"
#include "engine/EngineClasses.h"

namespace scripts {

void registerAllClasses() {
    com::vennic::registerEngineClasses();
    // The classes the data files name: the behaviours' scripts and the configuration class.
    rt::registerClasses<hopper::Walk, hopper::Caption, hopper::Config>();
    hopper::Config::configure();
}

}  // namespace scripts
