/*
 * Reports a bitmap's content bounds from its surface's size and registers its constructor and
 * fields with the runtime.
 */
#include "kit/display/Bitmap.h"

namespace kit {

void Bitmap::contentBounds(Bounds& out) const {
    // Without a surface no bounds are added.
    if (!bitmapData) return;
    out.add(0, 0);
    out.add(bitmapData->width(), bitmapData->height());
}

RT_DEFINE_CLASS(Bitmap, "kit.Bitmap", DisplayObject) {
    c.ctor<BitmapDataRef, std::string, bool>();
    c.field("bitmapData", &Bitmap::bitmapData);
    c.field("pixelSnapping", &Bitmap::pixelSnapping);
    c.field("smoothing", &Bitmap::smoothing);
}

}  // namespace kit
