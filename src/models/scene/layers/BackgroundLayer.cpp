/*
 * Shows one image background in a layer. load chooses a child: a ScrollingBitmap for scrolling or
 * repeating images, or else the plain bitmap, which the layer moves itself. load also derives the
 * scroll factors. Each step, updatePosition moves the child or the layer and advances the
 * animation through the model's frames and durations. reload and loadFromImg replace the model and
 * then call load again.
 */
#include "models/scene/layers/BackgroundLayer.h"

#include <cmath>

#include "engine/Data.h"
#include "models/EngineLink.h"
#include "models/background/ScrollingBackground.h"

namespace com::vennic::models::scene::layers {

namespace {
// The view in image pixels: the game pixels of the view times the asset scale, as whole pixels.
int32_t scaledScreenWidth() {
    return rt::truncToInt(engine_link::screenWidth() * engine_link::scale());
}
int32_t scaledScreenHeight() {
    return rt::truncToInt(engine_link::screenHeight() * engine_link::scale());
}

// The share of the camera movement that an image of `size` pixels follows so that its far edge
// meets the scene's far edge: 0 for an image that fits the view or is as large as the scene.
double fitFactor(int32_t size, int32_t view, int32_t scene) {
    // For example, a 1600-pixel image in a 1280 view of a 2560 scene gives 1 - 960 / 1280 = 0.25.
    // The condition also keeps the divisor positive.
    if (view < size && size < scene)
        return 1.0 - static_cast<double>(scene - size) / (scene - view);
    return 0;
}
}  // namespace

BackgroundLayer::BackgroundLayer(int32_t ID, std::string layerName, int32_t order,
                                 double scrollFactorX, double scrollFactorY, double opacity,
                                 std::optional<std::string> blendMode, int32_t resourceID,
                                 bool customScroll)
    : RegularLayer(ID, std::move(layerName), order, scrollFactorX, scrollFactorY, opacity,
                   std::move(blendMode)),
      resourceID(resourceID),
      customScroll(customScroll) {
    model = Data::get()->resourceOfKind<background::ImageBackground>(resourceID);
}

void BackgroundLayer::takeChildOff() {
    // The child is removed only while it is still this layer's own child.
    if (bgChild && bgChild->parent() == this) removeChild(bgChild);
    bgChild = nullptr;
}

void BackgroundLayer::load() {
    // A layer shows one background: an earlier child would stay on screen without moving.
    takeChildOff();
    // On failure the layer is left with no child.
    if (!model || !model->img) {
        rt::trace("BackgroundLayer", 0, "Warning: Could not load a background. Ignoring...");
        return;
    }
    const bool smooth = engine_link::antialias();
    bitmap = std::make_shared<kit::Bitmap>(model->img, "auto", smooth);
    currTime = 0;
    currIndex = 0;
    frameCount = static_cast<int32_t>(model->frames.size());
    isAnimated = frameCount > 1;
    const int32_t sw = scaledScreenWidth(), sh = scaledScreenHeight();
    // A repeating image is drawn out once per model, guarded by the model's repeated flag.
    if (model->repeats && !model->repeated) model->drawRepeated(this, sw, sh);
    const kit::BitmapDataRef& image = model->img;

    double fx = 0, fy = 0;
    // The order of precedence is: custom factors first, then the repeating image's parallax, then
    // the fit factors.
    if (customScroll) {
        fx = scrollFactorX;
        fy = scrollFactorY;
    } else if (model->repeats) {
        fx = model->parallaxX;
        fy = model->parallaxY;
    } else {
        const double scale = engine_link::scale();
        fx = fitFactor(image->width(), sw, rt::truncToInt(engine_link::sceneWidth() * scale));
        fy = fitFactor(image->height(), sh, rt::truncToInt(engine_link::sceneHeight() * scale));
    }

    if (auto scrolling = std::dynamic_pointer_cast<background::ScrollingBackground>(model)) {
        bgChild = ScrollingBitmap::create(image, scrolling->xVelocity, scrolling->yVelocity, fx, fy,
                                          resourceID, model->repeats);
    } else if (model->repeats) {
        bgChild = ScrollingBitmap::create(image, 0, 0, fx, fy, resourceID);
    } else {
        // For a plain image, the layer itself scrolls, using the fit factors and the cached size.
        cacheWidth = image->width();
        cacheHeight = image->height();
        scrollFactorX = fx;
        scrollFactorY = fy;
        bgChild = bitmap;
    }
    addChild(bgChild);
}

void BackgroundLayer::loadFromImg(const kit::BitmapDataRef& image, bool repeats) {
    model = std::make_shared<background::ScrollingBackground>(-1, -1, "", std::vector<int32_t>{100},
                                                              0, 0, repeats, 0, 0);
    model->img = image;
    // A one-frame model wraps the given image, so load takes the same path as for a resource.
    model->frames = {image};
    load();
}

void BackgroundLayer::reload(int32_t newResourceID) {
    takeChildOff();
    resourceID = newResourceID;
    model = Data::get()->resourceOfKind<background::ImageBackground>(resourceID);
    load();
}

void BackgroundLayer::setImage(const kit::BitmapDataRef& bitmapData) {
    // A bitmap is created when there is none, but it is not added as a child here.
    if (!bitmap) bitmap = std::make_shared<kit::Bitmap>(nullptr, "auto", engine_link::antialias());
    bitmap->bitmapData = bitmapData;
    currTime = 0;
    currIndex = 0;
    // The frame count comes from the model's frames, not from the given bitmap.
    frameCount = model ? static_cast<int32_t>(model->frames.size()) : 0;
    isAnimated = frameCount > 1;
}

void BackgroundLayer::setScrollFactor(double x, double y) {
    scrollFactorX = x;
    scrollFactorY = y;
    // The factors are always stored. Without a scrolling child, updatePosition applies them to the
    // layer itself.
    if (auto child = scrollingChild()) child->setParallax(x, y);
}

void BackgroundLayer::setScrollSpeed(double x, double y) {
    if (auto child = scrollingChild()) child->setVelocity(x, y);
}

void BackgroundLayer::updatePosition(double x, double y, double elapsed) {
    if (auto child = scrollingChild()) {
        child->update(x, y, elapsed);
    } else {
        // The result is truncated toward zero. For example, factor 0.25 and x = -130 give -32.5,
        // which becomes -32.
        this->x = std::trunc(scrollFactorX * x);
        this->y = std::trunc(scrollFactorY * y);
    }
    if (isAnimated) updateAnimation(elapsed);
}

void BackgroundLayer::updateAnimation(double elapsed) {
    // Time accumulates even when there is no model.
    currTime += elapsed;
    if (!model || frameCount <= 0) return;
    const auto& durations = model->durations;
    // A frame with no listed duration counts as 0, so it advances on every call.
    const double duration =
        currIndex < static_cast<int32_t>(durations.size()) ? durations[currIndex] : 0;
    if (currTime < duration) return;
    // The index wraps around. With 3 frames, index 2 goes back to 0.
    currIndex = currIndex + 1 >= frameCount ? 0 : currIndex + 1;
    currTime = 0;
    const kit::BitmapDataRef frame =
        currIndex < static_cast<int32_t>(model->frames.size()) ? model->frames[currIndex] : nullptr;
    if (auto child = scrollingChild()) {
        // currIndex is restored after drawRepeated, which receives this layer, so that call cannot
        // leave the frame index changed.
        cacheIndex = currIndex;
        if (model->repeats) model->drawRepeated(this, scaledScreenWidth(), scaledScreenHeight());
        currIndex = cacheIndex;
        // Every image of the scrolling child shows the new frame.
        for (const kit::BitmapRef& image : child->images)
            if (image) image->bitmapData = frame;
    } else if (bitmap) {
        bitmap->bitmapData = frame;
    }
}

RT_DEFINE_CLASS(BackgroundLayer, "com.vennic.models.scene.layers.BackgroundLayer", RegularLayer) {
    c.ctor<int32_t, std::string, int32_t, double, double, double, std::optional<std::string>,
           int32_t, bool>();
    c.field("model", &BackgroundLayer::model);
    c.field("bitmap", &BackgroundLayer::bitmap);
    c.field("resourceID", &BackgroundLayer::resourceID);
    c.field("customScroll", &BackgroundLayer::customScroll);
    c.field("currIndex", &BackgroundLayer::currIndex);
    c.field("currTime", &BackgroundLayer::currTime);
    c.field("isAnimated", &BackgroundLayer::isAnimated);
    c.field("frameCount", &BackgroundLayer::frameCount);
    c.field("cacheIndex", &BackgroundLayer::cacheIndex);
    c.field("cacheWidth", &BackgroundLayer::cacheWidth);
    c.field("cacheHeight", &BackgroundLayer::cacheHeight);
    c.field("bgChild", &BackgroundLayer::bgChild);
    c.method("load", &BackgroundLayer::load);
    c.method("loadFromImg", &BackgroundLayer::loadFromImg);
    c.method("setScrollFactor", &BackgroundLayer::setScrollFactor);
    c.method("setScrollSpeed", &BackgroundLayer::setScrollSpeed);
    c.method("reload", &BackgroundLayer::reload);
    c.method("setImage", &BackgroundLayer::setImage);
    c.method("updateAnimation", &BackgroundLayer::updateAnimation);
    c.method("getBitmap", &BackgroundLayer::getBitmap);
}

}  // namespace com::vennic::models::scene::layers
