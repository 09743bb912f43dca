#pragma once
// The narrow interface between the application loop and the platform: a window with a drawing
// device, a clock, and input as plain records. SDL/GL and the headless test backend implement it.

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

class RenderDevice;

struct WindowConfig {
    int32_t width = 800;
    int32_t height = 600;
    double frameRate = 60;
    uint32_t color = 0;
    int32_t flags = 0;
    std::string title;
};

// One input or window happening, already in the kit's terms (key codes, stage coordinates).
struct InputRecord {
    enum class Kind : uint8_t {
        KeyDown,
        KeyUp,
        MouseDown,
        MouseUp,
        MouseMove,
        MouseWheel,  // button: 0 left, 1 middle, 2 right
        TouchBegin,
        TouchMove,
        TouchEnd,
        JoyAxis,
        JoyBall,
        JoyHat,
        JoyButtonDown,
        JoyButtonUp,
        FocusGained,
        FocusLost,
        Resize,
        Quit,
    };
    Kind kind = Kind::Quit;
    int32_t keyCode = 0;
    int32_t charCode = 0;
    bool shift = false, ctrl = false, alt = false;
    int32_t button = 0;
    double x = 0, y = 0;
    int32_t delta = 0;
    int32_t touchId = 0;
    int32_t device = 0;
    int32_t id = 0;                 // axis, ball, hat or button number
    std::vector<double> axes{};     // all axes of the device for JoyAxis
    int32_t width = 0, height = 0;  // Resize
};

struct ScreenInfo {
    int32_t width = 0;
    int32_t height = 0;
    double dpi = 96;
};

class Backend {
public:
    virtual ~Backend() = default;

    // Opens the window; false (with a reason in error()) when it cannot be made.
    virtual bool open(const WindowConfig& config) = 0;
    virtual void close() = 0;
    virtual std::string error() const { return {}; }

    // Milliseconds since an arbitrary start, monotonic.
    virtual double nowMs() = 0;
    // False when nowMs() is a clock of its own rather than the wall clock; sound then follows it.
    virtual bool wallClock() { return true; }
    // Blocks until nowMs() reaches t (or returns early when input arrives).
    virtual void waitUntil(double t) = 0;
    // Appends the input that arrived since the last call.
    virtual void poll(std::vector<InputRecord>& out) = 0;

    // The drawing device of the window, or nullptr when nothing is drawn.
    virtual RenderDevice* device() = 0;
    // Shows the frame just drawn.
    virtual void present() = 0;

    virtual void drawableSize(int32_t& width, int32_t& height) = 0;
    virtual void setFullScreen(bool on) = 0;
    virtual void showCursor(bool show) = 0;
    virtual ScreenInfo screen() = 0;
    virtual bool supportsTouch() { return false; }
    virtual void setTitle(const std::string&) {}
};

}  // namespace kit
