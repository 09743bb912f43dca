/*
 * Shows one frame of a sprite sheet at a time. The constructor sizes the display's own bitmap to
 * one frame and offsets it so the frame is centred on the origin at the engine scale. updateBitmap
 * copies the current frame's cell of the sheet into that bitmap and clears needsUpdate. The timer,
 * frame index, durations and looping fields are set here and registered with describeFrameClock.
 */
#include "graphics/BitmapAnimation.h"

#include <cmath>

#include "graphics/G.h"
#include "models/EngineLink.h"
#include "models/actor/Animation.h"

namespace com::vennic::graphics {

namespace {
// Cell size along one axis, truncated: a 250-wide sheet with 4 frames across gives 62; a missing
// sheet or non-positive count gives 0.
int32_t frameSide(const kit::BitmapDataRef& sheet, bool horizontal, int32_t count) {
    if (!sheet || count <= 0) return 0;
    return static_cast<int32_t>((horizontal ? sheet->width() : sheet->height()) / count);
}
}  // namespace

BitmapAnimation::BitmapAnimation(kit::BitmapDataRef strip, int32_t frames, int32_t framesAcross,
                                 int32_t framesDown,
                                 std::shared_ptr<const std::vector<int32_t>> frameDurations,
                                 bool isLooping,
                                 std::shared_ptr<models::actor::Animation> strip_model)
    : kit::Bitmap(
          std::make_shared<kit::BitmapData>(std::max(1, frameSide(strip, true, framesAcross)),
                                            std::max(1, frameSide(strip, false, framesDown)))),
      sheet(std::move(strip)),
      across(framesAcross),
      down(framesDown),
      frameWidth(frameSide(sheet, true, framesAcross)),
      frameHeight(frameSide(sheet, false, framesDown)) {
    model = std::move(strip_model);
    double scale = models::engine_link::scale();
    if (sheet && across > 0 && down > 0) {
        // Half a cell back in each direction puts the frame's centre on the origin: a 64-wide cell
        // at scale 2 gives x = -64.
        x = -sheet->width() / (2.0 * across) * scale;
        y = -sheet->height() / (2.0 * down) * scale;
    }
    looping = isLooping;
    timer = 0;
    frameIndex = 0;
    durations = std::move(frameDurations);
    individualDurations = false;
    numFrames = frames;
    smoothing = models::engine_link::antialias();
    region.setTo(0, 0, frameWidth * scale, frameHeight * scale);
    pt.setTo(0, 0);
    // An animation of one frame or none counts as finished from the start.
    finished = numFrames <= 1;
    updateBitmap();
}

void BitmapAnimation::updateBitmap() {
    int32_t cols = std::max(1, across);
    // Row-major cell lookup: with 4 across, frame 6 is column 2, row 1.
    region.x = (frameIndex % cols) * frameWidth;
    region.y = std::floor(static_cast<double>(frameIndex) / cols) * frameHeight;
    // Cleared first, so with no sheet the image is blank rather than the previous frame.
    bitmapData->fillRect(*bitmapData->rect(), 0);
    if (sheet) bitmapData->copyPixels(*sheet, region, pt, nullptr, nullptr, false);
    needsUpdate = false;
}

// Drawn as the drawing object draws any image: scaled, from its origin, with its alpha (the
// alpha argument is not used).
void BitmapAnimation::draw(G& g, double px, double py, double angle, double) {
    g.drawImage(bitmapData, px, py, angle);
}

RT_DEFINE_CLASS(BitmapAnimation, "com.vennic.graphics.BitmapAnimation", kit::Bitmap) {
    c.ctor<kit::BitmapDataRef, int32_t, int32_t, int32_t,
           std::shared_ptr<const std::vector<int32_t>>, bool,
           std::shared_ptr<models::actor::Animation>>();
    c.field("sheet", &BitmapAnimation::sheet);
    c.field("across", &BitmapAnimation::across);
    c.field("down", &BitmapAnimation::down);
    c.field("frameWidth", &BitmapAnimation::frameWidth);
    c.field("frameHeight", &BitmapAnimation::frameHeight);
    // The rectangle and point are the display's own: by name they read as copies and a write
    // takes the values given.
    c.field(
        "region", +[](BitmapAnimation& a) { return rt::Value(a.region.clone()); },
        +[](BitmapAnimation& a, const rt::Value& v) {
            // A value that is not a Rectangle is ignored and region keeps its values.
            if (auto r = v.as<kit::Rectangle>()) a.region.setTo(r->x, r->y, r->width, r->height);
        });
    c.field(
        "pt", +[](BitmapAnimation& a) { return rt::Value(a.pt.clone()); },
        +[](BitmapAnimation& a, const rt::Value& v) {
            if (auto p = v.as<kit::Point>()) a.pt.setTo(p->x, p->y);
        });
    describeFrameClock(c);
}

}  // namespace com::vennic::graphics
