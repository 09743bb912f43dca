#include "scripts/ClassList.h"

#include "behavior/BehaviorManager.h"
#include "behavior/Script.h"
#include "behavior/TimedTask.h"
#include "engine/DocumentClass.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Key.h"
#include "engine/Universal.h"
#include "event/EventMaster.h"
#include "graphics/G.h"
#include "graphics/fonts/BitmapFont.h"
#include "graphics/fonts/FontSymbol.h"
#include "graphics/transitions/FadeInTransition.h"
#include "graphics/transitions/Transition.h"
#include "models/Actor.h"
#include "models/Region.h"
#include "models/SoundChannel.h"
#include "models/Terrain.h"
#include "rt/Runtime.h"
#include "scripts/MyAssets.h"
#include "utils/Mathematics.h"
#include "utils/Utils.h"

namespace scripts {

void registerAllClasses() {
    using namespace com::vennic;
    rt::registerClasses<Universal, DocumentClass, Engine, Input, Key, utils::Utils,
                        utils::Mathematics, behavior::BehaviorManager, behavior::Script,
                        behavior::TimedTask, event::EventMaster, graphics::G,
                        graphics::transitions::Transition,
                        graphics::transitions::FadeInTransition, MyAssets>();
    rt::registerClasses<graphics::fonts::BitmapFont, graphics::fonts::FontSymbol>();
    rt::registerClasses<models::Actor, models::Region, models::Terrain, models::SoundChannel>();
}

}  // namespace scripts
