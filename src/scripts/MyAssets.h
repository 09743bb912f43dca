#pragma once
// The game's compiled-in configuration: start-up settings as statics, which it hands to the
// engine's configuration record at process start and offers scripts for reading by name; the
// game's controls (defined when the data loader creates the object by its class name) and the
// list of assets preloaded at start and of the scenes by id.

#include <cstdint>
#include <string>

#include "rt/Runtime.h"

namespace scripts {

// The game's settings, each S(type, name, initial value) or C(...). Scripts read them by name:
// an S setting reads as it is here, a C one as the engine's configuration record holds it (the
// stage size, which start-up rewrites when it chooses the screen scale).
#define CLATTER_MY_ASSETS_SETTINGS(S, C) \
    S(bool, landscape, true)             \
    S(bool, autorotate, false)           \
    S(int32_t, scaleMode, 0)             \
    C(int32_t, stageWidth, 1280)         \
    C(int32_t, stageHeight, 720)         \
    S(int32_t, initSceneID, 4)           \
    S(int32_t, physicsMode, 0)           \
    S(double, gameScale, 1.0)            \
    S(std::string, gameImageBase, "1x")  \
    S(bool, antialias, true)             \
    S(bool, pixelsnap, false)            \
    S(bool, startInFullScreen, true)     \
    S(bool, adPositionBottom, true)      \
    S(bool, testAds, false)              \
    S(std::string, whirlID, "")          \
    S(std::string, whirlID1, "")         \
    S(std::string, ioswhirlID, "")       \
    S(std::string, ioswhirlID1, "")      \
    S(std::string, cpmstarID, "")        \
    S(std::string, newgroundsID, "")     \
    S(std::string, newgroundsKey, "")    \
    S(bool, releaseMode, true)           \
    S(bool, showConsole, false)          \
    S(bool, debugDraw, false)            \
    S(bool, always1x, false)             \
    S(double, maxScale, 4.0)             \
    S(bool, disableBackButton, false)

// In the class: the setting as a static.
#define CLATTER_SETTING_STATIC(type, name, initial) static inline type name = initial;

class MyAssets : public rt::Object {
    RT_CLASS(MyAssets)
public:
    // The game's settings. The engine never reads them here: `configure` copies those it uses
    // into its configuration record.
    CLATTER_MY_ASSETS_SETTINGS(CLATTER_SETTING_STATIC, CLATTER_SETTING_STATIC)

    // Fills the engine's configuration record from the statics above. Process start runs it
    // once, before the window opens.
    static void configure();

    // Turns input on and defines the game's controls.
    MyAssets();

    // Fills the data loader's resource-asset map with the preloaded images and font description.
    void loadResources(const rt::StrMapRef& map);
    // Fills the data loader's scene table with the name of every scene under its id.
    void loadScenes(const rt::IntMapRef& map);
};

}  // namespace scripts
