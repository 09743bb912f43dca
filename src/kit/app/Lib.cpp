#include "kit/app/Lib.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "kit/backend/Backend.h"
#include "kit/backend/SdlBackend.h"
#include "kit/events/JoystickEvent.h"
#include "kit/events/KeyboardEvent.h"
#include "kit/events/MouseEvent.h"
#include "kit/events/TouchEvent.h"
#include "kit/net/Browser.h"
#include "kit/net/URLRequest.h"
#include "kit/render/RenderDevice.h"
#include "kit/render/Renderer.h"
#include "kit/sound/Mixer.h"
#include "kit/thread/MainThread.h"

namespace kit {

namespace {

// Keeps freed memory in the process instead of handing the top of the heap back to the system
// at every free. The GL driver allocates and frees its buffers for each frame; with the default
// threshold every frame gave them back and faulted them in again as fresh pages, most of the
// main thread's time in a frame on the software rasteriser.
void keepFreedMemory() {
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}

// The last stop signal received (SIGINT, SIGTERM), 0 before any. The loop ends at its next pass;
// a second SIGINT while it is ending ends the process at once.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void onStopSignal(int sig) {
    if (stopSignal != 0 && sig == SIGINT) std::_Exit(128 + SIGINT);
    stopSignal = sig;
}

void installStopSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

struct App {
    std::shared_ptr<Backend> chosen;   // set by useBackend
    std::shared_ptr<Backend> backend;  // open
    StageRef stage;
    MovieClipRef current;
    std::unique_ptr<Renderer> renderer;
    double start = 0;
    double frameRate = 60;
    int64_t nextIndex = 1;
    int64_t frames = 0;
    bool quit = false;
    std::function<int32_t()> timer;
    EventRef enterFrame;
    std::vector<InputRecord> inputs;
    int32_t primaryTouch = -1;
    Lib::Package package;
    std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();
    bool soundFollowsClock = false;  // open() made the mixer follow getTimer
    // The size the stage's picture is laid out for: the drawable's size when the window opened or
    // last changed display state. Where the drawable differs (a window manager refused full
    // screen, or resized the window later), the picture is letterboxed into it.
    int32_t pictureWidth = 0, pictureHeight = 0;
    bool resizable = false;  // a resizable window lays the picture out for its new size
    Letterbox box;           // the picture's place in the drawable, as of the last frame
};

App& app() {
    static App a;
    return a;
}

void ensureStage() {
    App& a = app();
    if (a.stage) return;
    a.stage = std::make_shared<Stage>();
    a.current = std::make_shared<MovieClip>();
    a.stage->addChild(a.current);
}

double deadline(const App& a, int64_t index) {
    return a.start + (static_cast<double>(index) * 1000.0) / a.frameRate;
}

void drawFrame(App& a) {
    Backend& b = *a.backend;
    if (RenderDevice* dev = b.device()) {
        int32_t w = 0, h = 0;
        b.drawableSize(w, h);
        a.box = Letterbox::fit(a.pictureWidth, a.pictureHeight, w, h);
        if (!a.box.identity()) {
            w = a.pictureWidth;
            h = a.pictureHeight;
        }
        dev->placeWindowFrame(a.box);
        if (!a.renderer) a.renderer = std::make_unique<Renderer>();
        a.renderer->renderStage(*a.stage, *dev, w, h);
    }
    b.present();
}

}  // namespace

void Lib::setPackage(const std::string& company, const std::string& file,
                     const std::string& packageId, const std::string& version) {
    app().package = {company, file, packageId, version};
}

const Lib::Package& Lib::package() {
    return app().package;
}

void Lib::useBackend(std::shared_ptr<Backend> backend) {
    app().chosen = std::move(backend);
}

Backend* Lib::backend() {
    App& a = app();
    return a.backend ? a.backend.get() : a.chosen.get();
}

void Lib::create(const std::function<void()>& onLoaded, int32_t width, int32_t height,
                 double frameRate, int32_t color, int32_t flags, const std::string& title,
                 const rt::Value&, const rt::Value&) {
    installStopSignals();
    open(width, height, frameRate, color, flags, title);
    struct Closer {
        ~Closer() { Lib::shutdown(); }
    } closer;
    try {
        if (onLoaded) onLoaded();
        while (runOnce()) {
        }
    } catch (const StopRequested&) {
        runOnce();  // the loop's own stop: its trace line, and no further pass
    }
}

void Lib::open(int32_t width, int32_t height, double frameRate, int32_t color, int32_t flags,
               const std::string& title) {
    App& a = app();
    keepFreedMemory();
    if (!a.chosen) a.chosen = makeSdlBackend();
    a.backend = a.chosen;
    WindowConfig cfg;
    cfg.width = width;
    cfg.height = height;
    cfg.frameRate = frameRate > 0 && std::isfinite(frameRate) ? frameRate : 60;
    cfg.color = static_cast<uint32_t>(color) & 0xFFFFFF;
    cfg.flags = flags;
    cfg.title = title.empty() ? a.package.file : title;
    if (!a.backend->open(cfg)) {
        std::string why = a.backend->error();
        a.backend.reset();
        throw rt::TextError("Cannot open the window: " + why);
    }
    ensureStage();
    int32_t w = width, h = height;
    a.backend->drawableSize(w, h);
    a.pictureWidth = w;
    a.pictureHeight = h;
    a.resizable = (flags & Lib::RESIZABLE) != 0;
    a.box = Letterbox::fit(w, h, w, h);
    a.stage->setSize(w, h);
    a.stage->frameRate = cfg.frameRate;
    a.stage->color = static_cast<int32_t>(cfg.color);
    a.stage->onDisplayStateChange = [](bool full) {
        App& s = app();
        if (!s.backend) return;
        s.backend->setFullScreen(full);
        int32_t nw = 0, nh = 0;
        s.backend->drawableSize(nw, nh);
        s.pictureWidth = nw;
        s.pictureHeight = nh;
        s.stage->setSize(nw, nh);
    };
    a.frameRate = cfg.frameRate;
    a.start = a.backend->nowMs();
    a.nextIndex = 1;
    a.frames = 0;
    a.quit = false;
    a.primaryTouch = -1;
    if (!a.enterFrame) a.enterFrame = std::make_shared<Event>(Event::ENTER_FRAME);
    // Under a manual clock sounds last as long in the application's time as they would in real
    // time, so that what plays matches what the steps see.
    a.soundFollowsClock = !a.backend->wallClock();
    if (a.soundFollowsClock) Mixer::shared().followClock([] { return int64_t{getTimer()}; });
}

void Lib::stopIfSignalled() {
    if (stopSignal != 0) throw StopRequested();
}

bool Lib::runOnce() {
    App& a = app();
    if (!a.backend || a.quit) return false;
    if (stopSignal != 0) {
        rt::trace("Lib", 0, "Stopping on signal " + std::to_string(int(stopSignal)));
        a.quit = true;
        return false;
    }
    a.inputs.clear();
    a.backend->poll(a.inputs);
    for (size_t i = 0; i < a.inputs.size() && !a.quit; ++i) dispatchInput(a.inputs[i]);
    if (a.quit) return false;
    double now = a.backend->nowMs();
    double due = deadline(a, a.nextIndex);
    if (now < due) {
        a.backend->waitUntil(due);
        return true;
    }
    ++a.frames;
    ++a.nextIndex;
    if (deadline(a, a.nextIndex) <= now) {
        // Fallen behind: skip the deadlines already passed.
        a.nextIndex = static_cast<int64_t>(std::floor((now - a.start) * a.frameRate / 1000.0)) + 1;
        while (deadline(a, a.nextIndex) <= now) ++a.nextIndex;
    }
    // Work handed to the main thread (finished sounds, web replies, due timers) is delivered
    // once per frame, before the frame's own handlers run.
    MainThread::pump(getTimer());
    a.enterFrame->target.reset();
    a.stage->dispatchEvent(a.enterFrame);
    a.enterFrame->target.reset();
    a.enterFrame->currentTarget.reset();
    if (a.backend) drawFrame(a);
    return !a.quit;
}

void Lib::close() {
    app().quit = true;
}

void Lib::shutdown() {
    App& a = app();
    a.renderer.reset();
    if (a.stage) {
        a.stage->onDisplayStateChange = nullptr;
        a.stage->removeChildren();
    }
    a.stage.reset();
    a.current.reset();
    if (a.backend) a.backend->close();
    a.backend.reset();
    if (a.soundFollowsClock) Mixer::shared().followClock({});
    a.soundFollowsClock = false;
    Mixer::shared().closeDevice();
    a.chosen.reset();
    a.enterFrame.reset();
    a.quit = false;
}

MovieClipRef Lib::current() {
    ensureStage();
    return app().current;
}

StageRef Lib::stage() {
    ensureStage();
    return app().stage;
}

int32_t Lib::getTimer() {
    App& a = app();
    if (a.timer) return a.timer();
    if (a.backend) return static_cast<int32_t>(std::floor(a.backend->nowMs() - a.start));
    auto d = std::chrono::steady_clock::now() - a.processStart;
    return static_cast<int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

void Lib::setTimer(std::function<int32_t()> source) {
    app().timer = std::move(source);
}

int64_t Lib::frameCount() {
    return app().frames;
}

void Lib::getURL(const std::shared_ptr<URLRequest>& request, const std::string& /*window*/) {
    if (request) Browser::open(request->url);
}

void Lib::showCursor(bool show) {
    if (Backend* b = backend()) b->showCursor(show);
}

void Lib::endForLostDisplay(const std::string& why) {
    rt::trace("Lib", 0, "The display is gone (" + why + "): ending the game");
    // Nothing that talks to the display can run any more, and the process's exit handlers would
    // (the window's teardown waits forever on the dead connection): close the sound and leave.
    // A store write cannot be under way: it runs on this thread, which is here.
    Mixer::shared().closeDevice();
    std::fflush(nullptr);
    std::_Exit(EXIT_DISPLAY_LOST);
}

void Lib::showFatalError(const std::string& text) {
    if (!showSdlErrorBox("Error", text)) std::fprintf(stderr, "Error: %s\n", text.c_str());
}

void Lib::dispatchInput(const InputRecord& r) {
    App& a = app();
    ensureStage();
    Stage& st = *a.stage;
    using K = InputRecord::Kind;
    switch (r.kind) {
        case K::KeyDown:
        case K::KeyUp:
            st.dispatchEvent(std::make_shared<KeyboardEvent>(
                r.kind == K::KeyDown ? KeyboardEvent::KEY_DOWN : KeyboardEvent::KEY_UP, true, false,
                r.charCode, r.keyCode, 0, r.ctrl, r.alt, r.shift));
            break;
        case K::MouseDown:
        case K::MouseUp:
        case K::MouseMove:
        case K::MouseWheel: {
            static const std::string* const down[3] = {&MouseEvent::MOUSE_DOWN,
                                                       &MouseEvent::MIDDLE_MOUSE_DOWN,
                                                       &MouseEvent::RIGHT_MOUSE_DOWN};
            static const std::string* const up[3] = {
                &MouseEvent::MOUSE_UP, &MouseEvent::MIDDLE_MOUSE_UP, &MouseEvent::RIGHT_MOUSE_UP};
            int b = r.button >= 0 && r.button < 3 ? r.button : 0;
            const std::string& type = r.kind == K::MouseDown   ? *down[b]
                                      : r.kind == K::MouseUp   ? *up[b]
                                      : r.kind == K::MouseMove ? MouseEvent::MOUSE_MOVE
                                                               : MouseEvent::MOUSE_WHEEL;
            double x = a.box.toPictureX(r.x), y = a.box.toPictureY(r.y);
            st.mouseX = x;
            st.mouseY = y;
            st.dispatchEvent(std::make_shared<MouseEvent>(type, true, false, x, y, r.delta,
                                                          r.kind == K::MouseDown));
            break;
        }
        case K::TouchBegin:
        case K::TouchMove:
        case K::TouchEnd: {
            if (r.kind == K::TouchBegin && a.primaryTouch < 0) a.primaryTouch = r.touchId;
            bool primary = r.touchId == a.primaryTouch;
            const std::string& type = r.kind == K::TouchBegin  ? TouchEvent::TOUCH_BEGIN
                                      : r.kind == K::TouchMove ? TouchEvent::TOUCH_MOVE
                                                               : TouchEvent::TOUCH_END;
            st.dispatchEvent(std::make_shared<TouchEvent>(type, true, false, r.touchId, primary,
                                                          a.box.toPictureX(r.x),
                                                          a.box.toPictureY(r.y)));
            if (r.kind == K::TouchEnd && primary) a.primaryTouch = -1;
            break;
        }
        case K::JoyAxis:
        case K::JoyBall:
        case K::JoyHat:
        case K::JoyButtonDown:
        case K::JoyButtonUp: {
            const std::string& type = r.kind == K::JoyAxis         ? JoystickEvent::AXIS_MOVE
                                      : r.kind == K::JoyBall       ? JoystickEvent::BALL_MOVE
                                      : r.kind == K::JoyHat        ? JoystickEvent::HAT_MOVE
                                      : r.kind == K::JoyButtonDown ? JoystickEvent::BUTTON_DOWN
                                                                   : JoystickEvent::BUTTON_UP;
            auto e =
                std::make_shared<JoystickEvent>(type, false, false, r.x, r.y, 0, r.device, r.id);
            e->axis = r.axes;
            st.dispatchEvent(e);
            break;
        }
        case K::FocusGained:
            st.dispatchEvent(std::make_shared<Event>(Event::ACTIVATE));
            break;
        case K::FocusLost:
            st.dispatchEvent(std::make_shared<Event>(Event::DEACTIVATE));
            break;
        case K::Resize:
            // A fixed-size picture keeps its layout and is letterboxed into the new drawable.
            if (a.resizable) {
                a.pictureWidth = r.width;
                a.pictureHeight = r.height;
                st.setSize(r.width, r.height);
            }
            break;
        case K::Quit:
            a.quit = true;
            break;
    }
}

}  // namespace kit
