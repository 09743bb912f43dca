#pragma once
// The drawing device over a current OpenGL ES 2.0 context (or a desktop GL context with the same
// functions). Surfaces become textures on first use and are re-uploaded when they change;
// textures of released surfaces are deleted at the start of the next frame.
//
// Drawing into a surface (BitmapData::draw) renders into the surface's texture through a
// framebuffer kept with it. The texture then holds the newest pixels and later draws sample it
// directly; the pixels are read back into the surface's memory only when the CPU reads or writes
// them. Once initialised, the device is the one that draws into surfaces on its thread.

#include <memory>

#include "kit/display/BitmapData.h"
#include "kit/render/RenderDevice.h"

namespace kit {

class GlDevice : public RenderDevice, public SurfaceStore {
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
    bool drawsEllipses() const override;
    void resetState() override;
    bool canDrawInto(BitmapData& target) override;
    void divertUntil(const OpenGLView* until, int32_t framebuffer) override;
    void placeWindowFrame(const Letterbox& box) override;

    void readBack(const BitmapData& surface, uint32_t* out) override;
    bool fill(BitmapData& surface, int32_t x, int32_t y, int32_t w, int32_t h,
              uint32_t argb) override;
    void forget(const BitmapData& surface) override;

    // How many times surfaces were read back since the device was made.
    int64_t readBacks() const;

    // Reads the window's pixels of the last frame (before it is shown) into a surface.
    std::shared_ptr<BitmapData> readPixels(int32_t width, int32_t height);

    struct State;

private:
    std::unique_ptr<State> s_;
};

}  // namespace kit
