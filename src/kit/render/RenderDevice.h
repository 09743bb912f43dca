#pragma once
// What the renderer draws through: it uploads surfaces as textures and draws indexed triangle
// lists built by the renderer. Implemented by the GL device and by the software device.

#include <cstdint>
#include <span>

#include "kit/display/BlendMode.h"
#include "kit/render/Letterbox.h"
#include "kit/render/Vertex.h"

namespace kit {

class BitmapData;
class OpenGLView;

class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    // Starts a frame into the window (target nullptr) or into a surface; clears to the ARGB
    // colour when clear is true. width/height are the target's size in pixels.
    virtual void begin(BitmapData* target, int32_t width, int32_t height, bool clear,
                       uint32_t clearArgb) = 0;
    // Draws the batches over the vertex and index streams (may be called several times per
    // frame when the streams are flushed).
    virtual void draw(const FrameData& frame) = 0;
    // Finishes the frame; a surface target receives the pixels.
    virtual void end() = 0;
    // Whether the device can draw into this surface now (begin with it as the target); a device
    // that cannot leaves it to the software device.
    virtual bool canDrawInto(BitmapData& target) { return true; }
    // Whether the device draws ellipse batches (DrawBatch::ellipse); the renderer tessellates
    // ellipses for one that does not.
    virtual bool drawsEllipses() const { return false; }
    // Whether GL views can draw through this device.
    virtual bool hasGL() const { return false; }
    // Restores the device's state after foreign GL code ran.
    virtual void resetState() {}
    // For the next window frame only (called before its begin): the frame goes into the GL
    // framebuffer `framebuffer` (window-sized viewport, cleared like the window) instead of the
    // window, up to the batch of the GL view `until`; there the device returns to the window and
    // clears it. A device without GL ignores it.
    virtual void divertUntil(const OpenGLView* until, int32_t framebuffer) {}
    // Where the next window frames go in the window: the frame, of the size begin() is given, is
    // drawn into the box's area and the rest of the window is black. A device that draws the
    // window one to one ignores it.
    virtual void placeWindowFrame(const Letterbox& box) {}
};

}  // namespace kit
