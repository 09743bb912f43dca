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

// Draws into surfaces without a GL device.
struct SoftwareDraw {
    Renderer renderer;
    SoftwareDevice device;
};

SurfaceDevice& registered() {
    static SurfaceDevice s;
    return s;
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
        // The software renderer and device are kept on the thread for the same reason.
        static thread_local SoftwareDraw software;
        software.renderer.renderToSurface(*obj, m, ct, blend, clip, smoothing, software.device,
                                          target);
    }
    surfaceView->bitmapData = nullptr;
}

}  // namespace kit
