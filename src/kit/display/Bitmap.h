#pragma once
// A leaf display object showing a pixel surface at its top-left corner, with or without smoothing.

#include "kit/display/BitmapData.h"
#include "kit/display/DisplayObject.h"

namespace kit {

class Bitmap : public DisplayObject {
    RT_CLASS(Bitmap)
public:
    explicit Bitmap(BitmapDataRef bitmapData = nullptr, std::string pixelSnapping = "auto",
                    bool smoothing = false)
        : bitmapData(std::move(bitmapData)),
          pixelSnapping(std::move(pixelSnapping)),
          smoothing(smoothing) {}

    BitmapDataRef bitmapData;
    std::string pixelSnapping;
    bool smoothing;

    void contentBounds(Bounds& out) const override;
};

using BitmapRef = std::shared_ptr<Bitmap>;

}  // namespace kit
