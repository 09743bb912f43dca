#pragma once
// Start-up of the program: the application's identity, the one window, and the step that runs
// once the window and its stage exist.

#include <cstdint>
#include <string>

class ApplicationMain {
public:
    static constexpr int32_t WIDTH = 1280;
    static constexpr int32_t HEIGHT = 720;
    static constexpr double FRAME_RATE = 65.0;
    static constexpr int32_t BACKGROUND = 0;
    static const std::string TITLE;
    // The application's identity, given to the kit before the window is made.
    static const std::string COMPANY;
    static const std::string FILE;
    static const std::string PACKAGE;
    static const std::string VERSION;

    // Registers the identity, opens the window and runs the game until the window closes; the
    // engine goes with the window loop.
    static void main();
    // Gives the kit the application's identity (it names the local store's folder).
    static void registerIdentity();
    // Runs once the window exists: stage alignment, the working directory, then the root sprite.
    static void onLoaded();
    // The folder of the running executable ("" when it cannot be found).
    static std::string executableFolder();
};
