#pragma once
// A drawing device that rasterises the renderer's triangles on the CPU into a surface: for
// BitmapData::draw, for tests without a window, and for headless frames. Pixel centres are
// sampled at (x + 0.5, y + 0.5); shared edges are drawn once (a top-left style fill rule);
// colours are blended in premultiplied form and stored back straight.

#include "kit/display/BitmapData.h"
#include "kit/render/RenderDevice.h"

namespace kit {

class SoftwareDevice : public RenderDevice {
public:
    // Frames into the window (target nullptr) go to this surface, created on first use at the
    // frame's size.
    SoftwareDevice() = default;

    void begin(BitmapData* target, int32_t width, int32_t height, bool clear,
               uint32_t clearArgb) override;
    void draw(const FrameData& frame) override;
    void end() override;

    // The last frame drawn into the window (nullptr before the first).
    const BitmapDataRef& screen() const { return screen_; }

private:
    BitmapDataRef screen_;
    BitmapData* target_ = nullptr;
};

}  // namespace kit
