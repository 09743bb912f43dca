// The scripting functions of scenes: the current scene's description, switching and reloading
// scenes, the view's position and the screen shake.

#include <cstdint>
#include <optional>

#include "behavior/Script.h"
#include "behavior/ScriptArgs.h"
#include "engine/Engine.h"
#include "graphics/transitions/Transition.h"
#include "models/Actor.h"
#include "models/GameModel.h"
#include "models/Scene.h"

namespace com::vennic::behavior {

using graphics::transitions::Transition;
using scriptargs::kUnit;

namespace {

// Intensity used by the startShakingScreen registration when a script leaves it out.
constexpr double kShakeIntensity = 0.05;
// Duration used when a script leaves it out.
constexpr double kShakeSeconds = 0.5;

// The raw pointer stays valid only while engine->scene keeps holding the scene, so callers use it
// at once.
const models::Scene* currentScene() {
    return Script::engine ? Script::engine->scene.get() : nullptr;
}

// A field of the current scene, or `none` between scenes.
template <class T>
T ofScene(T models::Scene::*field, T none = T()) {
    // With the default `none`, the result between scenes is 0 for the integer fields and "" for
    // the name.
    const models::Scene* scene = currentScene();
    return scene ? scene->*field : none;
}

}  // namespace

// Returns the engine's scene pointer itself, or null between scenes or without an engine.
std::shared_ptr<models::Scene> Script::getScene() {
    return engine ? engine->scene : nullptr;
}

// Between scenes this gives 0, which is also a real scene's id.
int32_t Script::getCurrentScene() {
    return ofScene(&models::Scene::ID);
}
std::string Script::getCurrentSceneName() {
    return ofScene(&models::Scene::name);
}
int32_t Script::getSceneWidth() {
    return ofScene(&models::Scene::sceneWidth);
}
int32_t Script::getSceneHeight() {
    return ofScene(&models::Scene::sceneHeight);
}
int32_t Script::getTileWidth() {
    return ofScene(&models::Scene::tileWidth);
}
int32_t Script::getTileHeight() {
    return ofScene(&models::Scene::tileHeight);
}

int32_t Script::getIDForScene(const std::string& sceneName) {
    // Scans every scene in the game model and skips null entries. If two scenes share a name, the
    // first one found wins.
    for (const auto& [id, scene] : models::GameModel::get()->scenes)
        if (scene && scene->name == sceneName) return scene->ID;
    // 0 is a real scene's id too: a misspelt name must not pass unnoticed.
    rt::trace(kUnit, 0, "getIDForScene: no scene is named \"" + sceneName + "\"; using 0");
    return 0;
}

void Script::switchScene(int32_t sceneID, const std::shared_ptr<Transition>& leave,
                         const std::shared_ptr<Transition>& enter) {
    if (engine) engine->switchScene(sceneID, leave, enter);
}

void Script::reloadCurrentScene(const std::shared_ptr<Transition>& leave,
                                const std::shared_ptr<Transition>& enter) {
    // Checked first because getCurrentScene would give 0 between scenes and switch to scene 0.
    // Reloading is then a switch to the scene's own id with the given transitions.
    if (currentScene()) switchScene(getCurrentScene(), leave, enter);
}

// The centre is the left edge plus half the screen width. Example: getScreenX 200 and width 640
// give 520.
double Script::getScreenXCenter() {
    return getScreenX() + Engine::screenWidth * 0.5;
}
double Script::getScreenYCenter() {
    return getScreenY() + Engine::screenHeight * 0.5;
}

// Null without an engine.
std::shared_ptr<models::Actor> Script::getCamera() {
    return engine ? engine->camera : nullptr;
}

void Script::startShakingScreen(double intensity, double duration) {
    if (engine) engine->shakeScreen(intensity, duration);
}

void Script::stopShakingScreen() {
    if (engine) engine->stopShakingScreen();
}

// False without an engine.
bool Script::isTransitioning() {
    return engine && engine->isTransitioning();
}

void Script::describeSceneFunctions(rt::ClassBuilder<Script>& c) {
    c.staticMethod("getScene", &Script::getScene);
    c.staticMethod("getCurrentScene", &Script::getCurrentScene);
    c.staticMethod("getIDForScene", &Script::getIDForScene);
    c.staticMethod("getCurrentSceneName", &Script::getCurrentSceneName);
    c.staticMethod("getSceneWidth", &Script::getSceneWidth);
    c.staticMethod("getSceneHeight", &Script::getSceneHeight);
    c.staticMethod("getTileWidth", &Script::getTileWidth);
    c.staticMethod("getTileHeight", &Script::getTileHeight);
    c.staticMethod("reloadCurrentScene", &Script::reloadCurrentScene);
    c.staticMethod("switchScene", &Script::switchScene);
    c.staticMethod("getScreenXCenter", &Script::getScreenXCenter);
    c.staticMethod("getScreenYCenter", &Script::getScreenYCenter);
    c.staticMethod("getCamera", &Script::getCamera);
    // The arguments are optionals so a script may leave either out. For example,
    // startShakingScreen(0.1) shakes at 0.1 for 0.5.
    c.staticMethod(
        "startShakingScreen", +[](std::optional<double> intensity, std::optional<double> duration) {
            Script::startShakingScreen(intensity.value_or(kShakeIntensity),
                                       duration.value_or(kShakeSeconds));
        });
    c.staticMethod("stopShakingScreen", &Script::stopShakingScreen);
    c.staticMethod("isTransitioning", &Script::isTransitioning);
}

}  // namespace com::vennic::behavior
