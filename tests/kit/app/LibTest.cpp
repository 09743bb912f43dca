/*
 * Tests the application layer on a headless backend whose clock, screen, input and quit time are
 * set by hand. The fixture installs a fresh backend before each test and shuts the application
 * down after it. Tests run the whole program through Lib::create, which calls the ready callback
 * and loops until the quit time, or open it and call Lib::runOnce for one frame at a time, or hand
 * records straight to Lib::dispatchInput. Together they fix the order within a loop pass: injected
 * input and posted work are dispatched first, then enterFrame listeners, then the frame is drawn
 * and presented.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "kit/app/Capabilities.h"
#include "kit/app/Lib.h"
#include "kit/backend/HeadlessBackend.h"
#include "kit/display/Shape.h"
#include "kit/events/JoystickEvent.h"
#include "kit/events/KeyboardEvent.h"
#include "kit/events/MouseEvent.h"
#include "kit/events/TouchEvent.h"
#include "kit/render/SoftwareDevice.h"
#include "kit/store/SharedObject.h"
#include "kit/thread/MainThread.h"

using namespace kit;

namespace {

using K = InputRecord::Kind;

// Each test runs the application on its own headless backend and tears it down afterwards.
class LibTest : public ::testing::Test {
protected:
    // A new backend per test means no clock, injected input or quit time carries over from an
    // earlier test.
    void SetUp() override {
        backend = std::make_shared<HeadlessBackend>();
        Lib::useBackend(backend);
    }
    void TearDown() override {
        // The timer is reset as well, so a test that replaces getTimer cannot leave its override
        // to later tests.
        Lib::shutdown();
        Lib::setTimer(nullptr);
    }

    // Records "type" of every event of the given types that reaches the stage.
    void record(const std::vector<std::string>& types) {
        // Every listener appends the event's type string, so log holds the dispatch order of all
        // recorded types together.
        for (const auto& t : types)
            Lib::stage()->addEventListener(t,
                                           rt::fn([this](EventRef e) { log.push_back(e->type); }));
    }

    std::shared_ptr<HeadlessBackend> backend;
    std::vector<std::string> log;
};

TEST_F(LibTest, FramesFollowDeadlinesFromTheStartTime) {
    struct Case {
        double fps;
        double seconds;
        int64_t frames;
    };
    // Deadlines fall at start + k * 1000 / fps; for 65 fps over 10 s that gives k = 1..650, and
    // the 650th lands exactly on the quit time and still counts.
    for (Case c : {Case{65, 10, 650}, Case{60, 1, 60}, Case{30, 2.5, 75}, Case{7, 1, 7}}) {
        // Each case needs its own backend because create tears the application down when its loop
        // ends.
        backend = std::make_shared<HeadlessBackend>();
        Lib::useBackend(backend);
        backend->setTime(1234.5);  // the start time need not be zero
        backend->quitAt(1234.5 + c.seconds * 1000);
        int64_t frames = 0;
        std::vector<double> times;
        Lib::create(
            [&] {
                Lib::stage()->addEventListener(Event::ENTER_FRAME, rt::fn([&](EventRef) {
                                                   ++frames;
                                                   times.push_back(backend->nowMs());
                                               }));
            },
            320, 200, c.fps, 0, 0, "t");
        EXPECT_EQ(frames, c.frames) << c.fps << " fps";
        ASSERT_FALSE(times.empty());
        // The first frame comes one period after the start, not at the start itself.
        EXPECT_DOUBLE_EQ(times.front(), 1234.5 + 1000.0 / c.fps);
        EXPECT_DOUBLE_EQ(times.back(), 1234.5 + c.seconds * 1000);
    }
}

TEST_F(LibTest, CreateCallsReadyOnceThenRunsTheLoopAndTearsDown) {
    // At 60 fps the deadlines are 16.7, 33.3, 50, 66.7, 83.3 and 100 ms, so six frames are
    // presented, including the one on the quit time.
    backend->quitAt(100);
    Lib::setPackage("Co", "Game", "org.example.game", "1.0");
    int ready = 0;
    bool stageDuringReady = false;
    Lib::create(
        [&] {
            ++ready;
            stageDuringReady = Lib::current()->stage() != nullptr &&
                               Lib::stage()->stageWidth() == 640 &&
                               Lib::stage()->stageHeight() == 480;
        },
        640, 480, 60, 0x112233, Lib::HARDWARE | Lib::VSYNC, "Title");
    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(stageDuringReady);
    EXPECT_EQ(backend->config().title, "Title");
    EXPECT_EQ(Lib::package().company, "Co");  // registered before create, kept after
    EXPECT_EQ(backend->config().color, 0x112233u);
    EXPECT_FALSE(backend->isOpen());
    EXPECT_EQ(backend->presentedFrames(), 6);  // 100 ms at 60 fps
}

TEST_F(LibTest, FallingBehindSkipsMissedFramesWithoutDrift) {
    // A rate of 100 gives a 10 ms period, with deadlines on the multiples of 10 counted from the
    // start.
    Lib::open(100, 100, 100, 0, 0, "");  // 10 ms frames
    record({Event::ENTER_FRAME});
    backend->setTime(10);
    ASSERT_TRUE(Lib::runOnce());
    EXPECT_EQ(log.size(), 1u);
    // Four deadlines have passed unserved; the next runOnce runs a single frame instead of four
    // catch-up frames.
    backend->setTime(55);  // a stall: deadlines 20..50 are gone
    Lib::runOnce();
    EXPECT_EQ(log.size(), 2u);
    // The wait moves the headless clock itself, so nowMs reads exactly 60 afterwards; the third
    // enterFrame is only seen after the following runOnce.
    Lib::runOnce();  // waits for 60, not for 65
    EXPECT_DOUBLE_EQ(backend->nowMs(), 60);
    Lib::runOnce();
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(LibTest, InputIsDispatchedBeforeTheFrameThatFollowsIt) {
    Lib::open(100, 100, 100, 0, 0, "");
    record({Event::ENTER_FRAME, KeyboardEvent::KEY_DOWN, Event::ACTIVATE, Event::DEACTIVATE});
    // Input due at or before a deadline is dispatched before that frame, and the two records at 10
    // ms keep their injection order; quitting at 25 leaves frames at 10 and 20 only.
    backend->injectAt(5, {K::FocusLost});
    backend->injectAt(10, {K::KeyDown});
    backend->injectAt(10, {K::FocusGained});
    backend->quitAt(25);
    while (Lib::runOnce()) {
    }
    EXPECT_EQ(log, (std::vector<std::string>{"deactivate", "keyDown", "activate", "enterFrame",
                                             "enterFrame"}));
}

TEST_F(LibTest, KeyEventsCarryCodesAndModifiers) {
    Lib::open(100, 100, 60, 0, 0, "");
    std::vector<KeyboardEventRef> got;
    for (const auto* t : {&KeyboardEvent::KEY_DOWN, &KeyboardEvent::KEY_UP})
        Lib::stage()->addEventListener(*t, rt::fn([&](KeyboardEventRef e) { got.push_back(e); }));
    // dispatchInput delivers synchronously outside the loop, so got is filled as soon as each call
    // returns.
    InputRecord down{K::KeyDown};
    down.keyCode = 38;
    InputRecord up{K::KeyUp};
    up.keyCode = 90;
    up.charCode = 'Z';
    up.shift = true;
    Lib::dispatchInput(down);
    Lib::dispatchInput(up);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0]->type, "keyDown");
    EXPECT_EQ(got[0]->keyCode, 38);
    EXPECT_EQ(got[1]->type, "keyUp");
    EXPECT_EQ(got[1]->keyCode, 90);
    EXPECT_EQ(got[1]->charCode, 'Z');
    EXPECT_TRUE(got[1]->shiftKey);
    EXPECT_EQ(got[0]->target, Lib::stage());
}

TEST_F(LibTest, MouseEventsByButtonWithStageCoordinates) {
    Lib::open(100, 100, 60, 0, 0, "");
    std::vector<MouseEventRef> got;
    for (const char* t : {"mouseDown", "mouseUp", "mouseMove", "mouseWheel", "rightMouseDown",
                          "rightMouseUp", "middleMouseDown", "middleMouseUp"})
        Lib::stage()->addEventListener(t, rt::fn([&](MouseEventRef e) { got.push_back(e); }));
    struct Case {
        K kind;
        int button;
        const char* type;
    };
    // Button 0 maps to the plain mouse types, 1 to the middle ones and 2 to the right ones; move
    // and wheel ignore the button.
    const Case cases[] = {{K::MouseDown, 0, "mouseDown"},       {K::MouseUp, 0, "mouseUp"},
                          {K::MouseDown, 2, "rightMouseDown"},  {K::MouseUp, 2, "rightMouseUp"},
                          {K::MouseDown, 1, "middleMouseDown"}, {K::MouseUp, 1, "middleMouseUp"},
                          {K::MouseMove, 0, "mouseMove"},       {K::MouseWheel, 0, "mouseWheel"}};
    int i = 0;
    for (const Case& c : cases) {
        InputRecord r{c.kind};
        r.button = c.button;
        // The position shifts by one per case so each event can be matched to its record; the last
        // case, i = 7, leaves 17 and 27, which the stage keeps as its mouse position.
        r.x = 10 + i;
        r.y = 20 + i;
        r.delta = c.kind == K::MouseWheel ? -3 : 0;
        Lib::dispatchInput(r);
        ASSERT_EQ(got.size(), size_t(i + 1));
        EXPECT_EQ(got.back()->type, c.type);
        EXPECT_EQ(got.back()->stageX, 10 + i);
        EXPECT_EQ(got.back()->stageY, 20 + i);
        ++i;
    }
    EXPECT_EQ(got.back()->delta, -3);
    EXPECT_EQ(Lib::stage()->mouseX, 17);
    EXPECT_EQ(Lib::stage()->mouseY, 27);
}

TEST_F(LibTest, TouchEventsKeepPointIdsAndThePrimaryPoint) {
    Lib::open(100, 100, 60, 0, 0, "");
    std::vector<TouchEventRef> got;
    for (const char* t : {"touchBegin", "touchMove", "touchEnd"})
        Lib::stage()->addEventListener(t, rt::fn([&](TouchEventRef e) { got.push_back(e); }));
    // Builds a touch record carrying only kind, point id and position.
    auto touch = [](K k, int id, double x, double y) {
        InputRecord r{k};
        r.touchId = id;
        r.x = x;
        r.y = y;
        return r;
    };
    Lib::dispatchInput(touch(K::TouchBegin, 7, 1, 2));
    Lib::dispatchInput(touch(K::TouchBegin, 9, 3, 4));
    Lib::dispatchInput(touch(K::TouchMove, 9, 5, 6));
    Lib::dispatchInput(touch(K::TouchEnd, 7, 1, 2));
    // Point 9 is still down when point 7 ends, yet it is not promoted; the next point to begin
    // becomes primary.
    Lib::dispatchInput(touch(K::TouchBegin, 4, 0, 0));
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0]->type, "touchBegin");
    EXPECT_EQ(got[0]->touchPointID, 7);
    EXPECT_TRUE(got[0]->isPrimaryTouchPoint);
    EXPECT_FALSE(got[1]->isPrimaryTouchPoint);
    EXPECT_EQ(got[2]->type, "touchMove");
    EXPECT_EQ(got[2]->touchPointID, 9);
    EXPECT_EQ(got[2]->stageX, 5);
    EXPECT_EQ(got[2]->stageY, 6);
    EXPECT_EQ(got[3]->type, "touchEnd");
    EXPECT_TRUE(got[4]->isPrimaryTouchPoint);  // the first primary has ended
}

TEST_F(LibTest, JoystickEventsCarryDeviceIdAndAxes) {
    Lib::open(100, 100, 60, 0, 0, "");
    std::vector<JoystickEventRef> got;
    for (const char* t : {"axisMove", "ballMove", "hatMove", "buttonDown", "buttonUp"})
        Lib::stage()->addEventListener(t, rt::fn([&](JoystickEventRef e) { got.push_back(e); }));
    InputRecord axis{K::JoyAxis};
    axis.device = 2;
    axis.id = 1;
    axis.axes = {0.0, -0.5};
    InputRecord hat{K::JoyHat};
    hat.device = 2;
    // A hat record carries its direction in x and y, which arrive as the event's x and y.
    hat.x = -1;
    hat.y = 1;
    InputRecord button{K::JoyButtonDown};
    button.device = 3;
    button.id = 5;
    Lib::dispatchInput(axis);
    Lib::dispatchInput(hat);
    Lib::dispatchInput(button);
    // Three records give exactly three events, so nothing reaches the ballMove or buttonUp
    // listeners.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0]->type, "axisMove");
    EXPECT_EQ(got[0]->device, 2);
    EXPECT_EQ(got[0]->id, 1);
    EXPECT_EQ(got[0]->axis, (std::vector<double>{0.0, -0.5}));
    EXPECT_EQ(got[1]->type, "hatMove");
    EXPECT_EQ(got[1]->x, -1);
    EXPECT_EQ(got[1]->y, 1);
    EXPECT_EQ(got[2]->type, "buttonDown");
    EXPECT_EQ(got[2]->device, 3);
    EXPECT_EQ(got[2]->id, 5);
}

TEST_F(LibTest, TimerCountsFromTheStartAndCanBeReplaced) {
    // The timer counts from the time the window opens: 500 + 1234.7 read back as 1234, with the
    // fraction dropped.
    backend->setTime(500);
    Lib::open(100, 100, 60, 0, 0, "");
    backend->advance(1234.7);
    EXPECT_EQ(Lib::getTimer(), 1234);
    // An installed function replaces the clock entirely; nullptr restores the count from the
    // start.
    Lib::setTimer([] { return 42; });
    EXPECT_EQ(Lib::getTimer(), 42);
    Lib::setTimer(nullptr);
    EXPECT_EQ(Lib::getTimer(), 1234);
}

TEST_F(LibTest, DisplayStateSwitchesFullScreenAndResizesTheStage) {
    // The screen is 1920 by 1080 at 144 dpi, and full screen takes the stage to that size while
    // normal returns it to the 1280 by 720 it opened with.
    backend->setScreen({1920, 1080, 144});
    Lib::open(1280, 720, 60, 0, 0, "");
    record({Event::RESIZE});
    auto st = Lib::stage();
    st->setDisplayState(StageDisplayState::FULL_SCREEN_INTERACTIVE);
    EXPECT_TRUE(backend->fullScreen());
    EXPECT_EQ(st->displayState(), "fullScreenInteractive");
    EXPECT_EQ(st->stageWidth(), 1920);
    EXPECT_EQ(st->stageHeight(), 1080);
    st->setDisplayState(StageDisplayState::NORMAL);
    EXPECT_FALSE(backend->fullScreen());
    EXPECT_EQ(st->stageWidth(), 1280);
    // One resize event per display-state change.
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(Capabilities::screenResolutionX(), 1920);
    EXPECT_EQ(Capabilities::screenResolutionY(), 1080);
    EXPECT_EQ(Capabilities::screenDPI(), 144);
}

TEST_F(LibTest, RemovingTheFrameListenerStopsIt) {
    Lib::open(100, 100, 100, 0, 0, "");
    int calls = 0;
    rt::FunctionRef onFrame;
    // The lambda reads onFrame by reference, so by the time it runs it holds the assigned function
    // and can remove itself; without the removal a quit at 100 ms would allow ten calls.
    onFrame = rt::fn([&](EventRef) {
        if (++calls == 2) Lib::stage()->removeEventListener(Event::ENTER_FRAME, onFrame);
    });
    Lib::stage()->addEventListener(Event::ENTER_FRAME, onFrame);
    backend->quitAt(100);
    while (Lib::runOnce()) {
    }
    EXPECT_EQ(calls, 2);
    onFrame.reset();
}

TEST_F(LibTest, EachFrameIsDrawnAfterItsEnterFrameListeners) {
    // The software device renders into a screen bitmap that the test reads back pixel by pixel.
    SoftwareDevice device;
    backend->setDevice(&device);
    Lib::open(4, 4, 100, 0x102030, 0, "");
    auto shape = std::make_shared<Shape>();
    Lib::current()->addChild(shape);
    int frame = 0;
    Lib::stage()->addEventListener(Event::ENTER_FRAME, rt::fn([&](EventRef) {
                                       // The first frame draws a white square, later ones nothing.
                                       shape->graphics->clear();
                                       if (++frame == 1) {
                                           shape->graphics->beginFill(0xFFFFFF);
                                           shape->graphics->drawRect(0, 0, 2, 2);
                                       }
                                   }));
    backend->setTime(10);
    Lib::runOnce();
    ASSERT_TRUE(device.screen());
    // The 2 by 2 square covers (1, 1) but not (3, 3), which keeps the 0x102030 background, read
    // with full alpha.
    EXPECT_EQ(static_cast<uint32_t>(device.screen()->getPixel32(1, 1)), 0xFFFFFFFFu);
    EXPECT_EQ(static_cast<uint32_t>(device.screen()->getPixel32(3, 3)), 0xFF102030u);
    backend->setTime(20);
    Lib::runOnce();
    EXPECT_EQ(static_cast<uint32_t>(device.screen()->getPixel32(1, 1)), 0xFF102030u);
    EXPECT_EQ(backend->presentedFrames(), 2);
}

TEST_F(LibTest, AFailingWindowGivesAClearError) {
    class Broken : public HeadlessBackend {
        // A backend whose open fails makes create throw a TextError carrying the backend's own
        // error text.
        bool open(const WindowConfig&) override { return false; }
        std::string error() const override { return "no display"; }
    };
    Lib::useBackend(std::make_shared<Broken>());
    try {
        Lib::create([] {}, 10, 10, 60, 0, 0, "");
        FAIL() << "expected an error";
    } catch (const rt::TextError& e) {
        EXPECT_NE(std::string(e.what()).find("no display"), std::string::npos);
    }
}

}  // namespace

TEST_F(LibTest, WorkPostedToTheMainThreadIsDeliveredBeforeTheNextFrame) {
    Lib::open(100, 100, 100, 0, 0, "");
    Lib::stage()->addEventListener(Event::ENTER_FRAME,
                                   rt::fn([this](EventRef) { log.push_back("frame"); }));
    // Posting only queues the work; it runs on the next loop pass, ahead of that pass's
    // enterFrame.
    MainThread::post([this] { log.push_back("posted"); });
    EXPECT_TRUE(log.empty()) << "nothing runs before the loop pumps";
    backend->setTime(10);
    Lib::runOnce();
    MainThread::post([this] { log.push_back("posted later"); });
    while (log.size() < 4) ASSERT_TRUE(Lib::runOnce());
    EXPECT_EQ(log, (std::vector<std::string>{"posted", "frame", "posted later", "frame"}));
}

// The registered identity names the store's folder and titles a window opened without a title;
// the store folder's environment overrides still win.
TEST_F(LibTest, TheRegisteredIdentityNamesTheStoreFolderAndAnUntitledWindow) {
    // The environment is process-wide, so both variables are saved here and restored at the end.
    const char* oldStore = std::getenv("CLATTER_STORE_DIR");
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    std::string keepStore = oldStore ? oldStore : "", keepXdg = oldXdg ? oldXdg : "";
    ::unsetenv("CLATTER_STORE_DIR");
    ::setenv("XDG_DATA_HOME", "/data/home", 1);
    SharedObject::setStoreFolder("");
    Lib::setPackage("", "", "", "");
    // With nothing registered, the folder falls back to a fixed name under XDG_DATA_HOME.
    EXPECT_EQ(SharedObject::storeFolder(), "/data/home/clattermoor") << "nothing registered";
    Lib::setPackage("Acme", "Gizmo Works", "org.acme.gizmo", "2.3");
    EXPECT_EQ(Lib::package().company, "Acme");
    EXPECT_EQ(Lib::package().packageId, "org.acme.gizmo");
    EXPECT_EQ(Lib::package().version, "2.3");
    // Once an identity is registered, the folder name is its second field in lower case: "Gizmo
    // Works" becomes "gizmo works".
    EXPECT_EQ(SharedObject::storeFolder(), "/data/home/gizmo works");
    ::setenv("CLATTER_STORE_DIR", "/elsewhere", 1);
    // CLATTER_STORE_DIR, when set, replaces the derived folder completely.
    EXPECT_EQ(SharedObject::storeFolder(), "/elsewhere");

    Lib::open(320, 200, 60, 0, 0, "");
    // A window opened with an empty title takes the registered name.
    EXPECT_EQ(backend->config().title, "Gizmo Works");
    Lib::shutdown();
    // shutdown detaches the backend, so it is installed again before the second open.
    Lib::useBackend(backend);
    Lib::open(320, 200, 60, 0, 0, "Own Title");
    EXPECT_EQ(backend->config().title, "Own Title");

    // The identity is cleared so the next test starts unregistered.
    Lib::setPackage("", "", "", "");
    if (oldStore)
        ::setenv("CLATTER_STORE_DIR", keepStore.c_str(), 1);
    else
        ::unsetenv("CLATTER_STORE_DIR");
    if (oldXdg)
        ::setenv("XDG_DATA_HOME", keepXdg.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}
