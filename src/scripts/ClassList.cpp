#include "scripts/ClassList.h"

#include "engine/EngineClasses.h"
#include "rt/Runtime.h"
#include "scripts/Design_1_1_Soundincurrentlevel.h"
#include "scripts/Design_3_3_Completesounds.h"
#include "scripts/EmptyScripts.h"
#include "scripts/MyAssets.h"
#include "scripts/SceneEvents.h"

namespace scripts {

void registerAllClasses() {
    com::vennic::registerEngineClasses();
    rt::registerClasses<MyAssets>();
    // The game's scripts, which its data attaches by class name: the scene sheets, the classes
    // without code of their own, and the level recording and closing playback behaviours.
    registerSceneSheets();
    registerEmptyScripts();
    rt::registerClasses<Design_1_1_Soundincurrentlevel, Design_3_3_Completesounds>();
    // The game's configuration reaches the engine before anything starts.
    MyAssets::configure();
}

}  // namespace scripts
