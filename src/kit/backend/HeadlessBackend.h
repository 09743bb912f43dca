#pragma once
// A backend without a window for tests: a manual clock, input injected by the test, and an
// optional drawing device (for example the software device) the frames are drawn into.
// waitUntil() moves the clock forward instead of sleeping, so a loop runs as fast as it can while
// seeing the times it would see in real life. quitAt() ends the loop at a given time.

#include <deque>
#include <limits>

#include "kit/backend/Backend.h"

namespace kit {

class HeadlessBackend : public Backend {
public:
    HeadlessBackend() = default;
    explicit HeadlessBackend(RenderDevice* device) : device_(device) {}

    bool open(const WindowConfig& config) override;
    void close() override { opened_ = false; }
    double nowMs() override { return now_; }
    bool wallClock() override { return false; }
    void waitUntil(double t) override;
    void poll(std::vector<InputRecord>& out) override;
    RenderDevice* device() override { return device_; }
    void present() override { ++presented_; }
    void drawableSize(int32_t& width, int32_t& height) override;
    void setFullScreen(bool on) override { fullScreen_ = on; }
    void showCursor(bool show) override { cursorShown_ = show; }
    ScreenInfo screen() override { return screen_; }
    bool supportsTouch() override { return touch_; }

    // ---- test controls ----
    void setTime(double t) { now_ = t; }
    void advance(double ms) { now_ += ms; }
    // Delivered by the next poll.
    void inject(InputRecord r) { queue_.push_back(std::move(r)); }
    // Delivered by the first poll at or after time t (as a real event arriving while waiting).
    void injectAt(double t, InputRecord r);
    // A Quit record is delivered once the clock has passed t (frames due at t still run).
    void quitAt(double t) { quitAt_ = t; }
    void setScreen(ScreenInfo s) { screen_ = s; }
    void setTouch(bool on) { touch_ = on; }
    void setDevice(RenderDevice* d) { device_ = d; }

    bool isOpen() const { return opened_; }
    bool fullScreen() const { return fullScreen_; }
    bool cursorShown() const { return cursorShown_; }
    int presentedFrames() const { return presented_; }
    const WindowConfig& config() const { return config_; }

private:
    double now_ = 0;
    double quitAt_ = std::numeric_limits<double>::infinity();
    bool quitSent_ = false;
    std::deque<InputRecord> queue_;
    std::deque<std::pair<double, InputRecord>> timed_;
    RenderDevice* device_ = nullptr;
    WindowConfig config_;
    bool opened_ = false;
    bool fullScreen_ = false;
    bool cursorShown_ = true;
    bool touch_ = false;
    int presented_ = 0;
    ScreenInfo screen_{1920, 1080, 96};
};

}  // namespace kit
