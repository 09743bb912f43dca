#pragma once
// An animation display over a pixel surface of one frame: each frame change copies that frame out
// of the strip image (a grid of frames, row by row). Centred on its parent's origin like the
// sheet display, with the same frame timer and shared-timer following.

#include "graphics/FrameClock.h"
#include "kit/display/Bitmap.h"
#include "kit/geom/Point.h"
#include "kit/geom/Rectangle.h"

namespace com::vennic::graphics {

class BitmapAnimation : public kit::Bitmap, public FrameClock {
    RT_CLASS(BitmapAnimation)
public:
    BitmapAnimation(kit::BitmapDataRef sheet, int32_t numFrames, int32_t across, int32_t down,
                    std::shared_ptr<const std::vector<int32_t>> durations, bool looping,
                    std::shared_ptr<models::actor::Animation> model);

    kit::BitmapDataRef sheet;
    int32_t across;
    int32_t down;
    int32_t frameWidth;
    int32_t frameHeight;
    kit::Rectangle region;  // the current frame in the strip image
    kit::Point pt;          // where it lands on the own surface

    // Copies the current frame onto the own surface.
    void updateBitmap() override;
    // Draws the own surface through the drawing object's image drawing.
    void draw(G& g, double x, double y, double angle, double alpha) override;
    // The own surface itself (not a copy).
    std::shared_ptr<kit::BitmapData> getCurrentImage() override { return bitmapData; }
};

}  // namespace com::vennic::graphics
