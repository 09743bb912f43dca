#pragma once
// Drawing a display object or a surface into a surface (BitmapData::draw), through the software
// device so that it works with or without a window and gives the same pixels everywhere.

#include "kit/display/BitmapData.h"
#include "kit/display/BlendMode.h"
#include "kit/geom/Bounds.h"

namespace kit {

void drawIntoSurface(BitmapData& target, rt::Object& source, const Affine& m,
                     const ColorTransform* ct, Blend blend, const Box* clip, bool smoothing);

}  // namespace kit
