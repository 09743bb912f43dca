// Full screen on an X server without a window manager: the window must cover the screen by
// itself, and when it is later made smaller the whole picture stays visible, letterboxed. The
// test reads the X screen's pixels, as a player would see them.
#include <cstdint>
#include <cstdlib>

#include "process/ProcessHarness.h"
// Xlib's macros (Bool, None, Status) clash with the test framework's names: it comes last.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace processtest;

constexpr uint32_t kScene = 0x2080C0, kMarker = 0xE04020;

class BareX : public PrivateX {
protected:
    std::string screenSize() const override { return "1920x1080x24"; }
};

uint32_t pixelAt(Display* d, int x, int y) {
    XImage* img = XGetImage(d, DefaultRootWindow(d), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!img) return 0xFFFFFFFFu;
    uint32_t p = uint32_t(XGetPixel(img, 0, 0)) & 0xFFFFFF;
    XDestroyImage(img);
    return p;
}

bool near(uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 2) return false;
    return true;
}

struct Probe {
    int x, y;
    uint32_t want;
};

// Polls the screen until every probe shows its colour or the time runs out; the first mismatch
// (empty when all matched).
std::string waitForPixels(Display* d, const std::vector<Probe>& probes,
                          std::chrono::milliseconds limit) {
    const auto until = Clock::now() + limit;
    std::string why;
    do {
        why.clear();
        for (const Probe& p : probes) {
            uint32_t got = pixelAt(d, p.x, p.y);
            if (!near(got, p.want)) {
                char buf[96];
                std::snprintf(buf, sizeof buf, "(%d, %d) is %06X, not %06X", p.x, p.y, got, p.want);
                why = buf;
                break;
            }
        }
        if (why.empty()) return why;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (Clock::now() < until);
    return why;
}

// The largest mapped top-level window: the probe's (no window manager adds frames).
Window probeWindow(Display* d) {
    Window root = 0, parent = 0, *children = nullptr, best = 0;
    unsigned n = 0;
    int bestArea = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) return 0;
    for (unsigned i = 0; i < n; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable &&
            a.width * a.height > bestArea) {
            bestArea = a.width * a.height;
            best = children[i];
        }
    }
    if (children) XFree(children);
    return best;
}

}  // namespace

TEST_F(BareX, FullScreenCoversTheScreenAndASmallerWindowShowsTheWholePicture) {
    Child probe;
    start(probe, {CLATTER_PROBE_BINARY},
          environmentWith({"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"},
                          true),
          "fullscreen-probe");
    ASSERT_TRUE(probe.waitForOutput("stage 1920 1080", std::chrono::seconds(60)))
        << "the stage did not get the screen's size:\n"
        << probe.output();
    Display* d = XOpenDisplay(display.c_str());
    ASSERT_NE(d, nullptr);
    Window w = probeWindow(d);
    ASSERT_NE(w, 0u);
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(d, w, &a));
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.y, 0);
    EXPECT_EQ(a.width, 1920);
    EXPECT_EQ(a.height, 1080);
    // The screen's corners show the stage's corner markers, its middle the stage's colour.
    EXPECT_EQ(waitForPixels(d,
                            {{4, 4, kMarker},
                             {1915, 4, kMarker},
                             {4, 1075, kMarker},
                             {1915, 1075, kMarker},
                             {960, 540, kScene},
                             {100, 540, kScene}},
                            std::chrono::seconds(20)),
              "");

    // Made smaller behind the program's back, the window shows the whole 1920 x 1080 picture
    // scaled into it: the four markers are in its corners.
    XMoveResizeWindow(d, w, 0, 0, 1280, 720);
    XSync(d, False);
    EXPECT_EQ(waitForPixels(d,
                            {{3, 3, kMarker},
                             {1276, 3, kMarker},
                             {3, 716, kMarker},
                             {1276, 716, kMarker},
                             {640, 360, kScene}},
                            std::chrono::seconds(20)),
              "");
    // And a narrower window letterboxes it: black bars above and below, markers inside them.
    XMoveResizeWindow(d, w, 0, 0, 800, 720);
    XSync(d, False);
    // 1920 x 1080 into 800 x 720: scale 5/12, the picture is 800 x 450 from y = 135.
    EXPECT_EQ(waitForPixels(d,
                            {{400, 60, 0x000000},
                             {400, 660, 0x000000},
                             {3, 138, kMarker},
                             {796, 138, kMarker},
                             {3, 581, kMarker},
                             {796, 581, kMarker},
                             {400, 360, kScene}},
                            std::chrono::seconds(20)),
              "");
    XCloseDisplay(d);

    ASSERT_EQ(kill(probe.pid, SIGTERM), 0);
    ASSERT_TRUE(probe.waitFor(std::chrono::seconds(30)));
    EXPECT_EQ(probe.exitCode(), 0) << probe.output();
}
