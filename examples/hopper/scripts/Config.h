#pragma once
// The game's configuration class: what the engine cannot read from the data files. It fills the
// engine's start-up record before the window opens (stage size, first scene, physics), defines the
// game's controls when the data loader creates it, and answers the data loader's two calls by
// name. The data loader creates it by the dotted name "scripts.MyAssets", whatever the game.

#include "rt/Runtime.h"

namespace hopper {

class Config : public rt::Object {
    RT_CLASS(Config)
public:
    // Fills the engine's start-up record. The class registration runs it once, before the window
    // opens.
    static void configure();

    // Turns input on and defines the controls the behaviours ask for by name.
    Config();

    // Called by name while the data loads: the images to preload (none: each image loads the
    // first time it is drawn) and the scene names by id (none: they come from scenes.xml).
    void loadResources(const rt::StrMapRef& map);
    void loadScenes(const rt::IntMapRef& map);
};

}  // namespace hopper
