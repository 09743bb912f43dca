#pragma once
// The frame-rate and memory overlay: a label in the built-in font showing the frames drawn per
// second over the last second and the process's resident memory in MB. The engine counts each
// drawn frame with frame(now); the text is rebuilt twice a second and nothing is allocated on the
// other frames.

#include <cstdint>
#include <memory>

#include "kit/display/Sprite.h"

namespace com::vennic::graphics {

namespace fonts {
class Label;
}

class StatsOverlay : public kit::Sprite {
public:
    // Milliseconds between two refreshes of the text.
    static constexpr int32_t REFRESH_MS = 500;

    // now: the application's clock (kit::Lib::getTimer) when the overlay is made.
    explicit StatsOverlay(int32_t now);

    // Counts a drawn frame at the application time now (ms); refreshes the text once REFRESH_MS
    // have passed since the last refresh.
    void frame(int32_t now);

    // As last shown.
    int32_t framesPerSecond() const { return fps_; }
    double memoryMB() const { return memoryMB_; }
    const std::shared_ptr<fonts::Label>& label() const { return label_; }

    // The resident memory of this process in MB, from /proc/self/statm; 0 when it cannot be read.
    static double residentMB();

private:
    void refresh(int32_t now);

    std::shared_ptr<fonts::Label> label_;
    // The frames and length of the half second before the current one, and of the current one.
    int32_t lastFrames_ = 0, lastMs_ = 0;
    int32_t frames_ = 0, since_ = 0;
    int32_t fps_ = 0;
    double memoryMB_ = 0;
};

using StatsOverlayRef = std::shared_ptr<StatsOverlay>;

}  // namespace com::vennic::graphics
