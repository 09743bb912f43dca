#pragma once
// The drawing device over a current OpenGL ES 2.0 context (or a desktop GL context with the same
// functions). Surfaces become textures on first use and are re-uploaded when they change;
// textures of released surfaces are deleted at the start of the next frame.

#include <memory>

#include "kit/render/RenderDevice.h"

namespace kit {

class GlDevice : public RenderDevice {
public:
    GlDevice();
    ~GlDevice() override;

    // Compiles the shaders; false (with the log in error()) when the context cannot.
    bool init();
    const std::string& error() const;

    void begin(BitmapData* target, int32_t width, int32_t height, bool clear,
               uint32_t clearArgb) override;
    void draw(const FrameData& frame) override;
    void end() override;
    bool hasGL() const override { return true; }
    void resetState() override;

    // Reads the window's pixels of the last frame (before it is shown) into a surface.
    std::shared_ptr<BitmapData> readPixels(int32_t width, int32_t height);

    struct State;

private:
    std::unique_ptr<State> s_;
};

}  // namespace kit
