#pragma once
// The game's compiled-in configuration: start-up settings as statics, which it hands to the
// engine's configuration record at process start and offers scripts for reading by name; the
// game's controls (defined when the data loader creates the object by its class name) and the
// list of assets preloaded at start and of the scenes by id.

#include <cstdint>
#include <string>

#include "rt/Runtime.h"

namespace scripts {

class MyAssets : public rt::Object {
    RT_CLASS(MyAssets)
public:
    // The game's settings. The engine never reads them here: `configure` copies those it uses
    // into its configuration record.
    static inline bool landscape = true;
    static inline bool autorotate = false;
    static inline int32_t scaleMode = 0;
    // The configured stage size; start-up rewrites both when it chooses the screen scale.
    static inline int32_t stageWidth = 1280;
    static inline int32_t stageHeight = 720;
    static inline int32_t initSceneID = 4;
    static inline int32_t physicsMode = 0;
    static inline double gameScale = 1.0;
    static inline std::string gameImageBase = "1x";
    static inline bool antialias = true;
    static inline bool pixelsnap = false;
    static inline bool startInFullScreen = true;
    static inline bool adPositionBottom = true;
    static inline bool testAds = false;
    static inline std::string whirlID, whirlID1, ioswhirlID, ioswhirlID1, cpmstarID, newgroundsID,
        newgroundsKey;
    static inline bool releaseMode = true;
    static inline bool showConsole = false;
    static inline bool debugDraw = false;
    static inline bool always1x = false;
    static inline double maxScale = 4.0;
    static inline bool disableBackButton = false;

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
