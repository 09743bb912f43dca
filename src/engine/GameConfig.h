#pragma once
// The game's start-up settings as the engine reads them: stage size, first scene, physics mode,
// screen scaling, smoothing and the start-up switches. The game fills the record from its
// compiled-in configuration when the process starts, before the window opens; start-up rewrites
// the stage size when it chooses the screen scale. Until the game fills it, the record holds the
// settings of an engine without a game: no stage, no smoothing, physics on, a window at scale 1.

#include <cstdint>
#include <string>

namespace com::vennic {

struct GameConfig {
    bool landscape = true;
    int32_t scaleMode = 0;   // one of the root sprite's scaling algorithms
    int32_t stageWidth = 0;  // the logical stage size in game pixels
    int32_t stageHeight = 0;
    int32_t initSceneID = 0;  // the first scene
    int32_t physicsMode = 0;  // 1: the whole game runs without physics
    double gameScale = 1.0;
    std::string gameImageBase = "1x";
    bool antialias = false;  // smoothing of drawn bitmaps
    bool pixelsnap = false;  // snap layer and actor positions to whole pixels
    bool startInFullScreen = false;
    bool showConsole = false;  // the frame-rate and memory overlay
    bool debugDraw = false;    // draw the physics debug shapes
    double maxScale = 4.0;     // the largest asset scale allowed

    // The record the engine runs with.
    static GameConfig& current();
};

}  // namespace com::vennic
