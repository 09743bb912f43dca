#include "kit/render/SurfaceDraw.h"

#include "kit/display/Bitmap.h"
#include "kit/render/Renderer.h"
#include "kit/render/SoftwareDevice.h"

namespace kit {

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
    Renderer renderer;
    SoftwareDevice device;
    renderer.renderToSurface(*obj, m, ct, blend, clip, smoothing, device, target);
}

}  // namespace kit
