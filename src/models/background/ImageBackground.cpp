/*
 * Loads, tiles and unloads the frames of an image background. Each frame's asset is fetched from
 * the shared asset data by its key under the current image base. A repeating background then tiles
 * each frame to cover the screen size times the scale. The first frame becomes img; unloading
 * replaces every frame with a 1x1 bitmap and drops the assets.
 */
#include "models/background/ImageBackground.h"

#include "engine/Data.h"
#include "models/EngineLink.h"
#include "rt/List.h"

namespace com::vennic::models::background {

ImageBackground::ImageBackground(int32_t ID, int32_t atlasID, std::string name,
                                 std::vector<int32_t> durations, double parallaxX, double parallaxY,
                                 bool repeats)
    : Resource(ID, std::move(name), atlasID),
      durations(std::move(durations)),
      parallaxX(parallaxX),
      parallaxY(parallaxY),
      repeats(repeats) {
    if (isAtlasActive()) loadGraphics();
    repeated = false;
}

std::vector<std::string> ImageBackground::frameKeys() const {
    std::vector<std::string> keys;
    size_t n = durations.empty() ? 1 : durations.size();
    for (size_t i = 0; i < n; ++i)
        keys.push_back(std::to_string(ID) + "-" + std::to_string(i) + ".png");
    return keys;
}

void ImageBackground::loadGraphics() {
    std::vector<kit::BitmapDataRef> images;
    for (const std::string& key : frameKeys()) {
        // e.g. ID 7, frame 0 and image base "hd" ask for assets/graphics/hd/background-7-0.png
        // under key 7-0.png.
        std::string path = "assets/graphics/" + engine_link::imgBase() + "/background-" + key;
        images.push_back(Data::get()->getGraphicAsset(key, path));
    }
    frames.clear();
    for (const kit::BitmapDataRef& image : images) {
        if (repeats && image) {
            // drawRepeated works on img, so each frame is put there first and the tiled result is
            // read back from it.
            img = image;
            drawRepeated(nullptr, rt::truncToInt(engine_link::screenWidth() * engine_link::scale()),
                         rt::truncToInt(engine_link::screenHeight() * engine_link::scale()));
            frames.push_back(img);
        } else {
            frames.push_back(image);
        }
    }
    // With no frames img becomes null.
    img = frames.empty() ? nullptr : frames[0];
}

void ImageBackground::drawRepeated(kit::DisplayObject* /*layer*/, int32_t width, int32_t height) {
    if (!img) return;
    const int32_t tw = img->width(), th = img->height();
    // Nothing is tiled when the image has no size or already covers the area; it is still marked
    // as repeated.
    if (tw <= 0 || th <= 0 || (tw >= width && th >= height)) {
        repeated = true;
        return;
    }
    // Rounds up to the next whole tile, adding a whole tile when already a multiple: width 800
    // with tiles of 300 gives 900, width 900 gives 1200.
    if (width > tw) width = width + tw - width % tw;
    if (height > th) height = height + th - height % th;
    auto tiled = std::make_shared<kit::BitmapData>(std::max(width, tw), std::max(height, th), true);
    const kit::Rectangle whole(0, 0, tw, th);
    // Copies the image at columns 0 through width / tw and rows 0 through height / th.
    for (int32_t r = 0; r <= height / th; ++r)
        for (int32_t c = 0; c <= width / tw; ++c)
            tiled->copyPixels(*img, whole, kit::Point(c * tw, r * th));
    img = tiled;
    repeated = true;
}

void ImageBackground::unloadGraphics() {
    // Every frame points at the same 1x1 bitmap, and the frame count follows durations.
    img = std::make_shared<kit::BitmapData>(1, 1);
    currFrame = 0;
    repeated = false;
    frames.assign(durations.size(), img);
    for (const std::string& key : frameKeys()) Data::get()->resourceAssets.erase(key);
}

RT_DEFINE_CLASS(ImageBackground, "com.vennic.models.background.ImageBackground", Resource) {
    c.ctor<int32_t, int32_t, std::string, std::vector<int32_t>, double, double, bool>();
    c.field("currFrame", &ImageBackground::currFrame);
    c.field("currTime", &ImageBackground::currTime);
    c.field("img", &ImageBackground::img);
    c.field("frames", &ImageBackground::frames);
    c.field("durations", &ImageBackground::durations);
    c.field("parallaxX", &ImageBackground::parallaxX);
    c.field("parallaxY", &ImageBackground::parallaxY);
    c.field("repeats", &ImageBackground::repeats);
    c.field("repeated", &ImageBackground::repeated);
    c.method("drawRepeated", &ImageBackground::drawRepeated);
    describeBackground(c);
}

}  // namespace com::vennic::models::background
