/*
 * Makes an actor's animation display out of a tile sheet. The constructor centres the sprite on
 * its parent's origin and draws the first frame at once. updateBitmap fills the six-value tile
 * record with the current frame and its colour, then redraws it into the sprite's own graphics
 * with the flags from tileFlags. draw sends a shorter record to a drawing object's graphics
 * instead. getCurrentImage copies the frame's cell out of the sheet image. The registration at the
 * end exposes the fields to scripts, with the fixed-size record read and written through a
 * copy-out and copy-in pair.
 */
#include "graphics/SheetAnimation.h"

#include <algorithm>
#include <cmath>

#include "graphics/G.h"
#include "kit/display/BitmapData.h"
#include "models/EngineLink.h"
#include "models/actor/Animation.h"

namespace com::vennic::graphics {

SheetAnimation::SheetAnimation(kit::TilesheetRef tilesheet,
                               std::shared_ptr<const std::vector<int32_t>> frameDurations,
                               int32_t width, int32_t height, bool isLooping,
                               std::shared_ptr<models::actor::Animation> strip)
    : frameWidth(width), frameHeight(height), tilesheet(std::move(tilesheet)) {
    model = std::move(strip);
    double scale = models::engine_link::scale();
    // Half the frame size, in physical pixels, moves the tile's top left so that its centre sits
    // on the parent's origin; a 32 x 20 frame at scale 2 gives x = -32, y = -20.
    x = -width * 0.5 * scale;
    y = -height * 0.5 * scale;
    looping = isLooping;
    timer = 0;
    frameIndex = 0;
    durations = std::move(frameDurations);
    // A null duration list gives zero frames rather than failing.
    numFrames = durations ? static_cast<int32_t>(durations->size()) : 0;
    // Draws the first frame now, so the sprite is not blank before its first update; this also
    // clears needsUpdate.
    updateBitmap();
}

int32_t SheetAnimation::tileFlags() const {
    // A tint always wins: the colour flag alone is returned and blendName is not looked at.
    if (tint) return kit::Tilesheet::TILE_RGB;
    if (blendName == "ADD") return kit::Tilesheet::TILE_BLEND_ADD | kit::Tilesheet::TILE_RGB;
    if (blendName == "MULTIPLY")
        return kit::Tilesheet::TILE_BLEND_MULTIPLY | kit::Tilesheet::TILE_RGB;
    if (blendName == "SCREEN") return kit::Tilesheet::TILE_BLEND_SCREEN | kit::Tilesheet::TILE_RGB;
    return kit::Tilesheet::TILE_RGB;
}

void SheetAnimation::updateBitmap() {
    // The tile sits at (0, 0) in the sprite's own space, which the sprite's x and y have already
    // offset. An untinted frame multiplies by 1.0, so its colours are unchanged.
    data = {0,
            0,
            static_cast<double>(frameIndex),
            tint ? redValue : 1.0,
            tint ? greenValue : 1.0,
            tint ? blueValue : 1.0};
    // The graphics are cleared first so that the last frame does not stay under the new one.
    graphics->clear();
    // Without a tile sheet the sprite is left empty, but needsUpdate is still cleared.
    if (tilesheet)
        tilesheet->drawTiles(*graphics, std::span<const double>(data),
                             models::engine_link::antialias(), tileFlags());
    needsUpdate = false;
}

void SheetAnimation::draw(G& g, double px, double py, double angle, double alpha) {
    if (!tilesheet || !g.graphics) return;
    // Five values in the order TILE_ROTATION with TILE_ALPHA reads them: x, y, tile, angle, alpha.
    // No colour is sent, so tint and blendName have no effect here.
    std::array<double, 5> record{px, py, static_cast<double>(frameIndex), angle, alpha};
    tilesheet->drawTiles(*g.graphics, std::span<const double>(record),
                         models::engine_link::antialias(),
                         kit::Tilesheet::TILE_ROTATION | kit::Tilesheet::TILE_ALPHA);
}

std::shared_ptr<kit::BitmapData> SheetAnimation::getCurrentImage() {
    double width = getWidth(), height = getHeight();
    int32_t w = static_cast<int32_t>(width), h = static_cast<int32_t>(height);
    auto image =
        std::make_shared<kit::BitmapData>(std::max(1, w), std::max(1, h), true, 0x00FFFFFF);
    auto source = getBitmap();
    // With no sheet the caller still gets a blank image of the right size.
    if (!source) return image;
    // A display whose owner never set framesAcross counts its frames in one row.
    int32_t across = std::max(1, framesAcross);
    // Frames run left to right and then wrap to the next row. With 4 across, frame 6 lies in
    // column 2 and row 1, which is x = 2 * width and y = height.
    kit::Rectangle rect((frameIndex % across) * width,
                        std::floor(static_cast<double>(frameIndex) / across) * height, w, h);
    // Pixels are copied as they are, with alpha not merged into the destination.
    image->copyPixels(*source, rect, kit::Point(0, 0), nullptr, nullptr, false);
    return image;
}

std::shared_ptr<kit::BitmapData> SheetAnimation::getBitmap() const {
    return tilesheet ? tilesheet->image() : nullptr;
}

namespace {
// Scripts get a fresh list of the six numbers; changing that list does not change the record.
rt::Value tileRecord(SheetAnimation& a) {
    return rt::Conv<std::vector<double>>::to(std::vector<double>(a.data.begin(), a.data.end()));
}
void setTileRecord(SheetAnimation& a, const rt::Value& v) {
    auto record = rt::Conv<std::vector<double>>::from(v);
    // The record is zeroed and then filled from the front. A shorter list leaves the last values
    // at 0, and values past the sixth are dropped.
    a.data = {};
    std::copy_n(record.begin(), std::min(record.size(), a.data.size()), a.data.begin());
}
}  // namespace

RT_DEFINE_CLASS(SheetAnimation, "com.vennic.graphics.SheetAnimation", kit::Sprite) {
    c.ctor<kit::TilesheetRef, std::shared_ptr<const std::vector<int32_t>>, int32_t, int32_t, bool,
           std::shared_ptr<models::actor::Animation>>();
    c.field("tint", &SheetAnimation::tint);
    c.field("redValue", &SheetAnimation::redValue);
    c.field("greenValue", &SheetAnimation::greenValue);
    c.field("blueValue", &SheetAnimation::blueValue);
    c.field("blendName", &SheetAnimation::blendName);
    c.field("framesAcross", &SheetAnimation::framesAcross);
    c.field("frameWidth", &SheetAnimation::frameWidth);
    c.field("frameHeight", &SheetAnimation::frameHeight);
    c.field("tilesheet", &SheetAnimation::tilesheet);
    c.field("data", tileRecord, setTileRecord);
    describeFrameClock(c);
    c.method("getBitmap", &SheetAnimation::getBitmap);
}

}  // namespace com::vennic::graphics
