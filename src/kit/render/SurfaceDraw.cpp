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
    DisplayObjectRef obj;
    if (auto* bd = dynamic_cast<BitmapData*>(&source)) {
        auto src = std::static_pointer_cast<BitmapData>(bd->shared_from_this());
        // Drawing a surface onto itself reads a copy.
        if (bd == &target) src = bd->clone();
        obj = std::make_shared<Bitmap>(src, "auto", smoothing);
    } else if (auto* d = dynamic_cast<DisplayObject*>(&source)) {
        obj = std::static_pointer_cast<DisplayObject>(d->shared_from_this());
    } else {
        return;
    }
    if (RenderDevice* gpu = surfaceDevice(); gpu && gpu->canDrawInto(target)) {
        SurfaceDevice& s = registered();
        if (!s.renderer) s.renderer = std::make_unique<Renderer>();
        s.renderer->renderToSurface(*obj, m, ct, blend, clip, smoothing, *gpu, target);
        return;
    }
    drawInSoftware(*obj, m, ct, blend, clip, smoothing, target);
}

}  // namespace kit
