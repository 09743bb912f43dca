#pragma once
// The root sprite of the program. Put on the stage at start-up, it decides how the game's fixed
// logical stage maps onto the window or screen, chooses the asset scale (which image folder every
// graphic is loaded from) and creates the one engine, which draws into it.

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/display/Sprite.h"

namespace com::vennic {
class Engine;
}

class Universal : public kit::Sprite {
    RT_CLASS(Universal)
public:
    static constexpr int32_t NO_SCALING = 0;
    static constexpr int32_t FULLSCREEN = 1;
    static constexpr int32_t STRETCH_TO_FIT = 2;
    static constexpr int32_t SCALE_TO_FIT_LETTERBOX = 3;
    static constexpr int32_t SCALE_TO_FIT_FILL = 4;
    static constexpr int32_t SCALE_TO_FIT_FULLSCREEN = 5;

    // Aligns the stage top-left without kit scaling and puts a new root sprite on it.
    static void main();

    Universal();
    ~Universal() override;

    virtual void onAdded(const rt::Value& event);
    // Switches to full screen when configured, chooses the scale, then creates the engine.
    virtual void init();
    virtual void onKeyDown(const rt::Value& event) {}
    virtual void initServices() {}
    // Chooses scale and placement; full tells that the window was just put in full screen.
    virtual void initScreen(bool full = false);

    // The enabled flags of the asset scales 1x, 1.5x, 2x, 3x, 4x read from the game description
    // "assets/data/game.xml". Throws a text error when the file, its "projectScales" or its
    // "desktopScales" element is missing.
    static std::vector<bool> readScales();

    // The engine made by init (the process has exactly one).
    static std::shared_ptr<com::vennic::Engine> theEngine;

private:
    rt::FunctionRef addedListener_;
    rt::FunctionRef keyListener_;
};
