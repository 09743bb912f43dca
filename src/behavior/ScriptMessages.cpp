// The scripting functions of the scene's behaviours: queries, switching them on and off, their
// values and messages.

#include "behavior/BehaviorManager.h"
#include "behavior/Script.h"
#include "engine/Engine.h"

namespace com::vennic::behavior {

namespace {
// The scene's behaviour manager, or null without an engine or a scene.
BehaviorManager* sceneBehaviors() {
    return Script::engine ? Script::engine->behaviors.get() : nullptr;
}
}  // namespace

// Gives false when there is no manager, so to a script "no scene" looks the same as "behaviour
// absent".
bool Script::sceneHasBehavior(const std::string& behaviorName) {
    BehaviorManager* m = sceneBehaviors();
    return m && m->hasBehavior(behaviorName);
}

// Enabling and disabling are silently skipped when there is no manager.
void Script::enableBehaviorForScene(const std::string& behaviorName) {
    if (BehaviorManager* m = sceneBehaviors()) m->enableBehavior(behaviorName);
}

void Script::disableBehaviorForScene(const std::string& behaviorName) {
    if (BehaviorManager* m = sceneBehaviors()) m->disableBehavior(behaviorName);
}

// Gives false without a manager, even for a behaviour that would be enabled once a scene exists.
bool Script::isBehaviorEnabledForScene(const std::string& behaviorName) {
    BehaviorManager* m = sceneBehaviors();
    return m && m->isBehaviorEnabled(behaviorName);
}

// Goes to the engine, not to the manager, so it only needs an engine. Without one it returns a
// default rt::Value.
rt::Value Script::getValueForScene(const std::string& behaviorName,
                                   const std::string& attributeName) {
    return engine ? engine->getValue(behaviorName, attributeName) : rt::Value();
}

// Writing a value is skipped without an engine.
void Script::setValueForScene(const std::string& behaviorName, const std::string& attributeName,
                              const rt::Value& value) {
    if (engine) engine->setValue(behaviorName, attributeName, value);
}

// A shout names no behaviour and a say names one. Both return the engine's answer, or a default
// rt::Value without an engine.
rt::Value Script::shoutToScene(const std::string& msg, const rt::ListRef& args) {
    return engine ? engine->shout(msg, args) : rt::Value();
}

rt::Value Script::sayToScene(const std::string& behaviorName, const std::string& msg,
                             const rt::ListRef& args) {
    return engine ? engine->say(behaviorName, msg, args) : rt::Value();
}

// The script names match the C++ names one for one.
void Script::describeMessageFunctions(rt::ClassBuilder<Script>& c) {
    c.staticMethod("sceneHasBehavior", &Script::sceneHasBehavior);
    c.staticMethod("enableBehaviorForScene", &Script::enableBehaviorForScene);
    c.staticMethod("disableBehaviorForScene", &Script::disableBehaviorForScene);
    c.staticMethod("isBehaviorEnabledForScene", &Script::isBehaviorEnabledForScene);
    c.staticMethod("getValueForScene", &Script::getValueForScene);
    c.staticMethod("setValueForScene", &Script::setValueForScene);
    c.staticMethod("shoutToScene", &Script::shoutToScene);
    c.staticMethod("sayToScene", &Script::sayToScene);
}

}  // namespace com::vennic::behavior
