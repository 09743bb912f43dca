#pragma once
// Drawing a display object or a surface into a surface (BitmapData::draw). With a GL device
// registered (the window's) and on the thread that registered it, the drawing goes through that
// device into the surface's texture; otherwise through the software device, which gives the
// same pixels with or without a window.

#include "kit/display/BitmapData.h"
#include "kit/display/BlendMode.h"
#include "kit/geom/Bounds.h"

namespace kit {

class RenderDevice;

void drawIntoSurface(BitmapData& target, rt::Object& source, const Affine& m,
                     const ColorTransform* ct, Blend blend, const Box* clip, bool smoothing);

// The device that draws into surfaces from now on, on the calling thread (nullptr: software).
// A device registers itself while its context exists.
void setSurfaceDevice(RenderDevice* device);
RenderDevice* surfaceDevice();

}  // namespace kit
