#pragma once
// The application: opens the window, owns the stage and the root container, and runs the frame
// loop. "enterFrame" is sent to the stage at the frame rate, frame k (k = 1, 2, ...) at
// start + k * 1000 / frameRate ms, so the rate does not drift; when the loop falls behind it
// skips the missed deadlines instead of running frames back to back.
//
// Per loop pass: input is dispatched to the stage first, then, when a deadline has come,
// "enterFrame" is sent and the stage is drawn and shown.

#include <functional>
#include <memory>
#include <string>

#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"

namespace kit {

class Backend;
class URLRequest;
struct InputRecord;

class Lib {
public:
    // Window flags.
    static constexpr int32_t FULLSCREEN = 1;
    static constexpr int32_t BORDERLESS = 2;
    static constexpr int32_t RESIZABLE = 4;
    static constexpr int32_t HARDWARE = 8;
    static constexpr int32_t VSYNC = 16;
    static constexpr int32_t HW_AA = 32;
    static constexpr int32_t HW_AA_HIRES = 96;
    static constexpr int32_t ALLOW_SHADERS = 128;
    static constexpr int32_t REQUIRE_SHADERS = 256;
    static constexpr int32_t DEPTH_BUFFER = 512;
    static constexpr int32_t STENCIL_BUFFER = 1024;

    // Opens the window (titled with the registered file name when title is empty), calls onLoaded
    // once, runs the event loop until the window is closed (or close() is called, or SIGINT or
    // SIGTERM arrives, also during onLoaded or a frame's long work, see stopIfSignalled) and then
    // tears everything down. Throws a
    // TextError when the window cannot be opened. icon and stageClass are accepted and not used.
    static void create(const std::function<void()>& onLoaded, int32_t width, int32_t height,
                       double frameRate = 60, int32_t color = 0xFFFFFF, int32_t flags = 0,
                       const std::string& title = "", const rt::Value& icon = {},
                       const rt::Value& stageClass = {});

    // The application's identity, registered before the window is made (company, file name,
    // reverse-domain package identifier, version). The file name names the local store's folder
    // (SharedObject) and is the window's title when open() is given none.
    struct Package {
        std::string company;
        std::string file;
        std::string packageId;
        std::string version;
    };
    static void setPackage(const std::string& company, const std::string& file,
                           const std::string& packageId, const std::string& version);
    static const Package& package();

    // The backend the next open() uses (tests give a HeadlessBackend). By default the SDL one.
    static void useBackend(std::shared_ptr<Backend> backend);
    static Backend* backend();

    // ---- the loop in steps (create() is open + onLoaded + runOnce until false + shutdown) ----
    static void open(int32_t width, int32_t height, double frameRate, int32_t color, int32_t flags,
                     const std::string& title);
    // One pass of the loop; false once the application should end.
    static bool runOnce();
    // Thrown by stopIfSignalled: long work on the main thread (loading data, decoding assets)
    // ends there, and create() stops in the same order as when the loop sees the signal.
    struct StopRequested {};
    // Throws StopRequested once SIGINT or SIGTERM has arrived; cheap enough to call between
    // any two assets.
    static void stopIfSignalled();
    // Ends the loop at its next pass.
    static void close();
    // Releases the stage, the root container and the window.
    static void shutdown();

    // The root container (a child of the stage); created on first use.
    static MovieClipRef current();
    static StageRef stage();

    // Milliseconds since the application started (or since first use before that).
    static int32_t getTimer();
    // Replaces the timer (tests); an empty function restores the real one.
    static void setTimer(std::function<int32_t()> source);

    // Frames sent since open().
    static int64_t frameCount();
    // Opens the request's address in the user's browser (see Browser: only http and https
    // addresses are opened). `window` names a target window, which a desktop browser has none of.
    static void getURL(const std::shared_ptr<URLRequest>& request, const std::string& window = "");
    // Shows or hides the mouse pointer over the window.
    static void showCursor(bool show);
    // Reports a fatal error: a message box with the caption "Error" when a display is available,
    // otherwise the text on standard error.
    static void showFatalError(const std::string& text);
    // The connection to the display broke: traces why, closes the sound and ends the process
    // with EXIT_DISPLAY_LOST without running exit handlers (they would wait on the display).
    [[noreturn]] static void endForLostDisplay(const std::string& why);
    static constexpr int EXIT_DISPLAY_LOST = 3;

    // Turns one input record into the kit's event and sends it to the stage.
    static void dispatchInput(const InputRecord& r);
};

}  // namespace kit
