#include "Config.h"

#include "engine/GameConfig.h"
#include "engine/Input.h"

namespace hopper {

void Config::configure() {
    com::vennic::GameConfig& config = com::vennic::GameConfig::current();
    // The game is drawn 640 x 360 and fitted into the window by whole factors.
    config.stageWidth = 640;
    config.stageHeight = 360;
    config.initSceneID = 0;
    config.physicsMode = 0;  // actors move in the physics world
}

Config::Config() {
    using com::vennic::Input;
    Input::enable();
    // A control is a name and the key codes that work it.
    Input::define("left", rt::List::make({rt::Value(37)}));
    Input::define("up", rt::List::make({rt::Value(38)}));
    Input::define("right", rt::List::make({rt::Value(39)}));
}

void Config::loadResources(const rt::StrMapRef&) {}

void Config::loadScenes(const rt::IntMapRef&) {}

RT_DEFINE_CLASS(Config, "scripts.MyAssets", rt::Object) {
    c.ctor<>();
    c.method("loadResources", &Config::loadResources);
    c.method("loadScenes", &Config::loadScenes);
}

}  // namespace hopper
