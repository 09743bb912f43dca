#include "kit/render/SurfaceDraw.h"

#include <memory>
#include <thread>

#include "kit/display/Bitmap.h"
#include "kit/render/Renderer.h"
#include "kit/render/SoftwareDevice.h"

namespace kit {

namespace {

struct SurfaceDevice {
    RenderDevice* device = nullptr;
    std::thread::id thread;
    // Kept while the device is: its caches (tessellated shapes) and streams serve every frame.
    std::unique_ptr<Renderer> renderer;
};

SurfaceDevice& registered() {
    static SurfaceDevice s;
    return s;
}

// Draws through the thread's software renderer, kept between draws so that its streams and
// tessellated shapes serve every frame; a draw nested in another (from a render callback) gets
// a renderer of its own.
void drawInSoftware(DisplayObject& obj, const Affine& m, const ColorTransform* ct, Blend blend,
                    const Box* clip, bool smoothing, BitmapData& target) {
    struct Kept {
        Renderer renderer;
        SoftwareDevice device;
        bool busy = false;
    };
    thread_local Kept kept;
    if (kept.busy) {
        Renderer renderer;
        SoftwareDevice device;
        renderer.renderToSurface(obj, m, ct, blend, clip, smoothing, device, target);
        return;
    }
    kept.busy = true;
    struct Release {
        bool& busy;
        ~Release() { busy = false; }
    } release{kept.busy};
    kept.renderer.renderToSurface(obj, m, ct, blend, clip, smoothing, kept.device, target);
}

}  // namespace

void setSurfaceDevice(RenderDevice* device) {
    SurfaceDevice& s = registered();
    s.device = device;
    s.thread = std::this_thread::get_id();
    s.renderer.reset();
}

RenderDevice* surfaceDevice() {
    SurfaceDevice& s = registered();
    return s.device && s.thread == std::this_thread::get_id() ? s.device : nullptr;
}

void drawIntoSurface(BitmapData& target, rt::Object& source, const Affine& m,
                     const ColorTransform* ct, Blend blend, const Box* clip, bool smoothing) {
    // A surface is shown to the renderer by one bitmap object kept on the thread, so that a
    // surface drawn every frame makes no display object; it lets go of the surface once drawn.
    // Drawing a bitmap calls no script, so no draw comes back here while it is in use.
    static thread_local const std::shared_ptr<Bitmap> surfaceView = std::make_shared<Bitmap>();
    DisplayObjectRef held;
    DisplayObject* obj = nullptr;
    if (auto* bd = dynamic_cast<BitmapData*>(&source)) {
        // Drawing a surface onto itself reads a copy.
        surfaceView->bitmapData =
            bd == &target ? bd->clone()
                          : std::static_pointer_cast<BitmapData>(bd->shared_from_this());
        surfaceView->smoothing = smoothing;
        obj = surfaceView.get();
    } else if (auto* d = dynamic_cast<DisplayObject*>(&source)) {
        held = std::static_pointer_cast<DisplayObject>(d->shared_from_this());
        obj = d;
    } else {
        return;
    }
    if (RenderDevice* gpu = surfaceDevice(); gpu && gpu->canDrawInto(target)) {
        SurfaceDevice& s = registered();
        if (!s.renderer) s.renderer = std::make_unique<Renderer>();
        s.renderer->renderToSurface(*obj, m, ct, blend, clip, smoothing, *gpu, target);
    } else {
        drawInSoftware(*obj, m, ct, blend, clip, smoothing, target);
    }
    surfaceView->bitmapData = nullptr;
}

}  // namespace kit
