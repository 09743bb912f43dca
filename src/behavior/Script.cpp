#include "behavior/Script.h"

#include <cmath>

#include "engine/Engine.h"

namespace com::vennic::behavior {

Engine* Script::engine = nullptr;
double Script::mpx = 0, Script::mpy = 0, Script::mrx = 0, Script::mry = 0;
rt::Value Script::lastCreatedActor, Script::lastCreatedJoint, Script::lastCreatedRegion,
    Script::lastCreatedTerrainRegion;

void Script::resetStatics() {
    engine = nullptr;
    mpx = mpy = mrx = mry = 0;
    lastCreatedActor = lastCreatedJoint = lastCreatedRegion = lastCreatedTerrainRegion = {};
}

double Script::getScreenX() { return std::fabs(Engine::cameraX) / Engine::SCALE; }
double Script::getScreenY() { return std::fabs(Engine::cameraY) / Engine::SCALE; }

void Script::addKeyStateListener(const std::string& key, const rt::FunctionRef& func) {
    if (!engine || !func) return;
    auto& table = engine->whenKeyPressedListeners;
    if (!table) table = rt::StrMap::make();
    rt::ListRef list = table->get(key).as<rt::List>();
    if (!list) {
        list = rt::List::make();
        table->set(key, rt::Value(list));
    }
    list->push(rt::Value(func));
    engine->hasKeyPressedListeners = true;
}

RT_DEFINE_CLASS(Script, "com.vennic.behavior.Script", rt::Object) {
    c.ctor<>();
    c.staticField("mpx", &Script::mpx);
    c.staticField("mpy", &Script::mpy);
    c.staticField("mrx", &Script::mrx);
    c.staticField("mry", &Script::mry);
    c.staticField("lastCreatedActor", &Script::lastCreatedActor);
    c.staticField("lastCreatedJoint", &Script::lastCreatedJoint);
    c.staticField("lastCreatedRegion", &Script::lastCreatedRegion);
    c.staticField("lastCreatedTerrainRegion", &Script::lastCreatedTerrainRegion);
    c.staticMethod("getScreenX", &Script::getScreenX);
    c.staticMethod("getScreenY", &Script::getScreenY);
    c.method("addKeyStateListener", &Script::addKeyStateListener);
    Script::describeSoundFunctions(c);
    Script::describeTransitionFunctions(c);
}

}  // namespace com::vennic::behavior
