#include "kit/backend/SdlBackend.h"

#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#endif
#include <dlfcn.h>
#include <link.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "kit/app/Lib.h"
#include "kit/backend/GL.h"
#include "kit/backend/GlDevice.h"
#include "kit/backend/SdlGamepads.h"
#include "kit/events/Keyboard.h"

namespace kit {

namespace {

// SDL key -> the kit's key code (0 when the key has none).
int32_t keyCodeOf(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return Keyboard::A + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return Keyboard::NUMBER_0 + (k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return Keyboard::F1 + (k - SDLK_F1);
    if (k >= SDLK_F13 && k <= SDLK_F15) return Keyboard::F1 + 12 + (k - SDLK_F13);
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return Keyboard::NUMPAD_0 + 1 + (k - SDLK_KP_1);
    switch (k) {
        case SDLK_KP_0:
            return Keyboard::NUMPAD_0;
        case SDLK_BACKSPACE:
            return Keyboard::BACKSPACE;
        case SDLK_TAB:
            return Keyboard::TAB;
        case SDLK_RETURN:
            return Keyboard::ENTER;
        case SDLK_KP_ENTER:
            return Keyboard::ENTER;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return Keyboard::SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return Keyboard::CONTROL;
        case SDLK_LALT:
        case SDLK_RALT:
            return Keyboard::ALTERNATE;
        case SDLK_PAUSE:
            return Keyboard::PAUSE;
        case SDLK_CAPSLOCK:
            return Keyboard::CAPS_LOCK;
        case SDLK_ESCAPE:
            return Keyboard::ESCAPE;
        case SDLK_SPACE:
            return Keyboard::SPACE;
        case SDLK_PAGEUP:
            return Keyboard::PAGE_UP;
        case SDLK_PAGEDOWN:
            return Keyboard::PAGE_DOWN;
        case SDLK_END:
            return Keyboard::END;
        case SDLK_HOME:
            return Keyboard::HOME;
        case SDLK_LEFT:
            return Keyboard::LEFT;
        case SDLK_UP:
            return Keyboard::UP;
        case SDLK_RIGHT:
            return Keyboard::RIGHT;
        case SDLK_DOWN:
            return Keyboard::DOWN;
        case SDLK_INSERT:
            return Keyboard::INSERT;
        case SDLK_DELETE:
            return Keyboard::DELETE;
        case SDLK_KP_MULTIPLY:
            return Keyboard::NUMPAD_MULTIPLY;
        case SDLK_KP_PLUS:
            return Keyboard::NUMPAD_ADD;
        case SDLK_KP_MINUS:
            return Keyboard::NUMPAD_SUBTRACT;
        case SDLK_KP_PERIOD:
            return Keyboard::NUMPAD_DECIMAL;
        case SDLK_KP_DIVIDE:
            return Keyboard::NUMPAD_DIVIDE;
        case SDLK_SEMICOLON:
            return Keyboard::SEMICOLON;
        case SDLK_EQUALS:
            return Keyboard::EQUAL;
        case SDLK_COMMA:
            return Keyboard::COMMA;
        case SDLK_MINUS:
            return Keyboard::MINUS;
        case SDLK_PERIOD:
            return Keyboard::PERIOD;
        case SDLK_SLASH:
            return Keyboard::SLASH;
        case SDLK_BACKQUOTE:
            return Keyboard::BACKQUOTE;
        case SDLK_LEFTBRACKET:
            return Keyboard::LEFTBRACKET;
        case SDLK_BACKSLASH:
            return Keyboard::BACKSLASH;
        case SDLK_RIGHTBRACKET:
            return Keyboard::RIGHTBRACKET;
        case SDLK_QUOTE:
            return Keyboard::QUOTE;
        default:
            return 0;
    }
}

// The character a key types (lower-case letters unless Shift is held).
int32_t charCodeOf(SDL_Keycode k, bool shift) {
    if (k >= SDLK_a && k <= SDLK_z) return shift ? 'A' + (k - SDLK_a) : int32_t(k);
    if (k >= 32 && k < 127) return int32_t(k);
    if (k == SDLK_RETURN || k == SDLK_KP_ENTER) return 13;
    if (k == SDLK_BACKSPACE) return 8;
    if (k == SDLK_TAB) return 9;
    if (k == SDLK_ESCAPE) return 27;
    return 0;
}

// Asks Mesa's GL drivers to run the GL calls on a thread of their own, so that the main thread
// only records them. On the software rasteriser the driver's work and its waits for the
// rasteriser's threads were most of the main thread's time in a frame; on hardware drivers the
// driver's validation moves off the main thread likewise. Other drivers ignore the variable, and
// a value the player set is kept (false turns it off).
void askThreadedGlCalls() {
    setenv("mesa_glthread", "true", 0);
}

// Keeps the GL libraries and drivers that the context loaded resident for the life of the
// process: opening a second window then does not load them again, and allocations they keep
// stay attributable to them (leak checks can name their module).
void pinGlLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) -> int {
            std::string name = info->dlpi_name ? info->dlpi_name : "";
            for (const char* part :
                 {"dri", "gallium", "EGL", "GLX", "GLES", "libGL", "LLVM", "glapi"})
                if (name.find(part) != std::string::npos) {
                    dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                    break;
                }
            return 0;
        },
        nullptr);
}

// SDL's video drivers that show nothing: used only when SDL_VIDEODRIVER names them, never as the
// fallback SDL takes when no display can be reached.
bool placeholderDriverNotAsked(const char* driver) {
    if (!driver ||
        (SDL_strcasecmp(driver, "offscreen") != 0 && SDL_strcasecmp(driver, "dummy") != 0))
        return false;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (!asked) return true;
    // The variable may list several drivers, separated by commas.
    std::string list = asked;
    size_t from = 0;
    while (from <= list.size()) {
        size_t to = list.find(',', from);
        if (to == std::string::npos) to = list.size();
        if (SDL_strcasecmp(list.substr(from, to - from).c_str(), driver) == 0) return false;
        from = to + 1;
    }
    return true;
}

// The X server went away: Xlib calls this instead of returning from the call that failed. It
// must not return (Xlib would exit the process, running exit handlers that wait on the display).
extern "C" int onXConnectionLost(void*) {
    Lib::endForLostDisplay("the X server connection broke");
}

// With SDL's X11 driver, routes a broken display connection to onXConnectionLost. Xlib is reached
// through the copy SDL loaded, so the build needs no X headers or library of its own.
void watchXConnection() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || SDL_strcasecmp(driver, "x11") != 0) return;
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xlib) return;
    using Handler = int (*)(void*);
    using SetHandler = Handler (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(xlib, "XSetIOErrorHandler")))
        set(&onXConnectionLost);
    dlclose(xlib);  // NOLOAD took a reference of its own; SDL keeps the library loaded
}

class SdlBackend : public Backend {
public:
    ~SdlBackend() override { close(); }

    bool open(const WindowConfig& cfg) override {
        // Stop signals are the application's (Lib::create); SDL must not turn them into events.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        askThreadedGlCalls();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
            error_ = SDL_GetError();
            return false;
        }
        videoUp_ = true;
        const char* driver = SDL_GetCurrentVideoDriver();
        if (placeholderDriverNotAsked(driver)) {
            error_ = std::string(
                         "No available video device (no display could be reached; SDL fell "
                         "back to its \"") +
                     driver + "\" driver, which shows nothing)";
            close();
            return false;
        }
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) == 0) {
            joyUp_ = true;
            // Mappings for pads SDL does not know, from a file the player may put beside the game.
            if (char* base = SDL_GetBasePath()) {
                pads_.addMappings(std::string(base) + "gamecontrollerdb.txt");
                SDL_free(base);
            }
        }
        freq_ = double(SDL_GetPerformanceFrequency());
        start_ = SDL_GetPerformanceCounter();
        Uint32 wflags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
        if (cfg.flags & Lib::FULLSCREEN) wflags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        if (cfg.flags & Lib::BORDERLESS) wflags |= SDL_WINDOW_BORDERLESS;
        if (cfg.flags & Lib::RESIZABLE) wflags |= SDL_WINDOW_RESIZABLE;
        // An ES 2.0 context first, then a desktop context offering the same functions.
        const int profiles[2][3] = {{SDL_GL_CONTEXT_PROFILE_ES, 2, 0},
                                    {SDL_GL_CONTEXT_PROFILE_COMPATIBILITY, 2, 1}};
        std::string why;
        for (const auto& p : profiles) {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, p[0]);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, p[1]);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, p[2]);
            SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
            SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
            window_ = SDL_CreateWindow(cfg.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, cfg.width, cfg.height, wflags);
            if (!window_) {
                why = SDL_GetError();
                continue;
            }
            context_ = SDL_GL_CreateContext(window_);
            if (context_) break;
            why = SDL_GetError();
            SDL_DestroyWindow(window_);
            window_ = nullptr;
        }
        if (!context_) {
            error_ = "no GL context: " + why;
            close();
            return false;
        }
        pinGlLibraries();
        SDL_GL_SetSwapInterval((cfg.flags & Lib::VSYNC) ? 1 : 0);
        device_ = std::make_unique<GlDevice>();
        if (!device_->init()) {
            error_ = "GL setup failed: " + device_->error();
            close();
            return false;
        }
        GL::setAvailable(true);
        watchXConnection();
        windowWidth_ = cfg.width;
        windowHeight_ = cfg.height;
        if (cfg.flags & Lib::FULLSCREEN) coverScreen(true);
        return true;
    }

    void close() override {
        GL::setAvailable(false);
        device_.reset();
        pads_.close();
        if (context_) SDL_GL_DeleteContext(context_);
        context_ = nullptr;
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        if (joyUp_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
        joyUp_ = false;
        if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS);
        videoUp_ = false;
    }

    std::string error() const override { return error_; }

    double nowMs() override {
        return double(SDL_GetPerformanceCounter() - start_) * 1000.0 / freq_;
    }

    void waitUntil(double t) override {
        double left = t - nowMs();
        if (left >= 2) SDL_WaitEventTimeout(nullptr, int(left - 1));
        while (nowMs() < t && !SDL_PollEvent(nullptr)) SDL_Delay(0);
    }

    void poll(std::vector<InputRecord>& out) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) translate(e, out);
    }

    RenderDevice* device() override { return device_.get(); }

    void present() override {
        if (window_) SDL_GL_SwapWindow(window_);
    }

    void drawableSize(int32_t& w, int32_t& h) override {
        if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    }

    void setFullScreen(bool on) override {
        if (!window_) return;
        // Without a window manager to grant it, full screen is not asked for: SDL would wait for
        // the grant (a tenth of a second on X) and the window is placed by hand all the same.
        const bool ask = !on || windowManagerGrantsFullScreen();
        if (ask) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        if (on)
            coverScreen(ask);
        else
            leaveScreen();
    }

    void showCursor(bool show) override { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

    ScreenInfo screen() override {
        ScreenInfo s;
        SDL_DisplayMode m;
        if (SDL_GetCurrentDisplayMode(0, &m) == 0) {
            s.width = m.w;
            s.height = m.h;
        }
        float ddpi = 0;
        if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) s.dpi = ddpi;
        return s;
    }

    bool supportsTouch() override { return SDL_GetNumTouchDevices() > 0; }

    void setTitle(const std::string& t) override {
        if (window_) SDL_SetWindowTitle(window_, t.c_str());
    }

    GlDevice* gl() { return device_.get(); }

private:
    void translate(const SDL_Event& e, std::vector<InputRecord>& out) {
        using K = InputRecord::Kind;
        if (pads_.translate(e, out)) return;
        InputRecord r;
        switch (e.type) {
            case SDL_QUIT:
                r.kind = K::Quit;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                r.kind = e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp;
                SDL_Keycode k = e.key.keysym.sym;
                r.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
                r.ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
                r.alt = (e.key.keysym.mod & KMOD_ALT) != 0;
                r.keyCode = keyCodeOf(k);
                r.charCode = charCodeOf(k, r.shift);
                if (r.keyCode == 0 && r.charCode == 0) return;
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID) return;
                r.kind = e.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp;
                r.button = e.button.button == SDL_BUTTON_RIGHT    ? 2
                           : e.button.button == SDL_BUTTON_MIDDLE ? 1
                                                                  : 0;
                r.x = e.button.x * scaleX();
                r.y = e.button.y * scaleY();
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) return;
                r.kind = K::MouseMove;
                r.x = e.motion.x * scaleX();
                r.y = e.motion.y * scaleY();
                break;
            case SDL_MOUSEWHEEL: {
                r.kind = K::MouseWheel;
                int mx = 0, my = 0;
                SDL_GetMouseState(&mx, &my);
                r.x = mx * scaleX();
                r.y = my * scaleY();
                r.delta = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                r.kind = e.type == SDL_FINGERDOWN     ? K::TouchBegin
                         : e.type == SDL_FINGERMOTION ? K::TouchMove
                                                      : K::TouchEnd;
                int32_t w = 0, h = 0;
                drawableSize(w, h);
                r.x = e.tfinger.x * w;
                r.y = e.tfinger.y * h;
                r.touchId = int32_t(e.tfinger.fingerId & 0x7fffffff);
                break;
            }
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    r.kind = K::FocusGained;
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    r.kind = K::FocusLost;
                else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    r.kind = K::Resize;
                    drawableSize(r.width, r.height);
                } else
                    return;
                break;
            default:
                return;
        }
        out.push_back(std::move(r));
    }

    // Full screen is asked of the window manager; where none grants it (no window manager at
    // all, as in a kiosk session or on a bare X server), the window leaves SDL's full-screen
    // state and is placed over the screen and sized to it by hand, without a border.
    // `asked`: full screen was asked of the window manager, and its grant is waited for.
    void coverScreen(bool asked) {
        SDL_Rect screen;
        int index = SDL_GetWindowDisplayIndex(window_);
        if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &screen) != 0) return;
        if (asked && settle(screen, true, kGrantWaitMs)) return;
        placedByHand_ = true;
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowSize(window_, screen.w, screen.h);
        SDL_SetWindowPosition(window_, screen.x, screen.y);
        settle(screen, true, kGrantWaitMs);
    }

    // Back to the window of the configured size.
    void leaveScreen() {
        SDL_Rect want{0, 0, windowWidth_, windowHeight_};
        if (placedByHand_) {
            placedByHand_ = false;
            SDL_SetWindowBordered(window_, SDL_TRUE);
            SDL_SetWindowSize(window_, windowWidth_, windowHeight_);
            SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
        settle(want, false, kGrantWaitMs);
    }

    // Whether a window manager may grant full screen. On X one that takes full-screen requests
    // names its check window on the root window; without it (a bare X server, a kiosk session)
    // nobody answers a request. Other window systems are always asked.
    bool windowManagerGrantsFullScreen() {
#if defined(SDL_VIDEO_DRIVER_X11)
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return true;
        void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
        if (!xlib) return true;
        auto intern = reinterpret_cast<decltype(&XInternAtom)>(dlsym(xlib, "XInternAtom"));
        auto property =
            reinterpret_cast<decltype(&XGetWindowProperty)>(dlsym(xlib, "XGetWindowProperty"));
        auto release = reinterpret_cast<decltype(&XFree)>(dlsym(xlib, "XFree"));
        bool found = true;
        if (intern && property && release) {
            Display* d = info.info.x11.display;
            const Atom check = intern(d, "_NET_SUPPORTING_WM_CHECK", True);
            found = false;
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            if (check != 0 && property(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW,
                                       &type, &format, &count, &after, &data) == Success) {
                found = type == XA_WINDOW && count == 1;
                if (data) release(data);
            }
        }
        dlclose(xlib);
        return found;
#else
        return true;
#endif
    }

    // The window's place and size as the window system has them. SDL reports a full-screen
    // window as covering the screen whether or not it does; on X the server is asked.
    void realGeometry(int& x, int& y, int& w, int& h) {
        SDL_GetWindowPosition(window_, &x, &y);
        SDL_GetWindowSize(window_, &w, &h);
#if defined(SDL_VIDEO_DRIVER_X11)
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return;
        void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
        if (!xlib) return;
        auto geometry = reinterpret_cast<decltype(&XGetGeometry)>(dlsym(xlib, "XGetGeometry"));
        auto translate = reinterpret_cast<decltype(&XTranslateCoordinates)>(
            dlsym(xlib, "XTranslateCoordinates"));
        Window root = 0, child = 0;
        int gx = 0, gy = 0;
        unsigned gw = 0, gh = 0, border = 0, depth = 0;
        if (geometry && translate &&
            geometry(info.info.x11.display, info.info.x11.window, &root, &gx, &gy, &gw, &gh,
                     &border, &depth) &&
            translate(info.info.x11.display, info.info.x11.window, root, 0, 0, &gx, &gy, &child)) {
            x = gx;
            y = gy;
            w = int(gw);
            h = int(gh);
        }
        dlclose(xlib);
#endif
    }

    // Waits up to `ms` for the window to take the rectangle's size (and place), pumping events
    // so that the window system's answers arrive; whether it did.
    bool settle(const SDL_Rect& want, bool place, int ms) {
        Uint64 until = SDL_GetTicks64() + Uint64(ms);
        for (;;) {
            SDL_PumpEvents();
            int x = 0, y = 0, w = 0, h = 0;
            realGeometry(x, y, w, h);
            if (w == want.w && h == want.h && (!place || (x == want.x && y == want.y))) return true;
            if (SDL_GetTicks64() >= until) return false;
            SDL_Delay(5);
        }
    }

    // How long a window manager has to grant a change of size before the window is placed by
    // hand; one answers within a few frames.
    static constexpr int kGrantWaitMs = 150;

    // Window points -> drawable pixels (they differ on high-density screens).
    double scaleX() {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        return ww > 0 ? double(dw) / ww : 1.0;
    }
    double scaleY() {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        return wh > 0 ? double(dh) / wh : 1.0;
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<GlDevice> device_;
    SdlGamepads pads_;
    std::string error_;
    bool videoUp_ = false;
    bool joyUp_ = false;
    Uint64 start_ = 0;
    double freq_ = 1;
    int windowWidth_ = 0, windowHeight_ = 0;  // the configured window size
    bool placedByHand_ = false;               // full screen by hand, not by a window manager
};

}  // namespace

std::shared_ptr<Backend> makeSdlBackend() {
    return std::make_shared<SdlBackend>();
}

bool showSdlErrorBox(const std::string& caption, const std::string& text) {
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy"))
        return false;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr) ==
           0;
}

}  // namespace kit
