// The scripting functions of images on screen: an image (in a BitmapWrapper) attached to an actor,
// the HUD or a layer, stacked among its siblings, placed, and tweened.

#include <algorithm>

#include "behavior/Script.h"
#include "engine/Engine.h"
#include "graphics/BitmapWrapper.h"
#include "kit/tween/Tweener.h"
#include "models/Actor.h"
#include "models/EngineLink.h"
#include "models/scene/layers/RegularLayer.h"

namespace com::vennic::behavior {

using graphics::BitmapWrapper;
using ImageRef = std::shared_ptr<BitmapWrapper>;

namespace {

// A pos of 2 puts the image at index 0, under its siblings. Any other value, or none, leaves it on
// top.
constexpr int32_t kBehind = 2;
// This duration is used whenever a script omits one.
constexpr double kDefaultDuration = 1;

// Places the image at (x, y) logical pixels, cut to whole device pixels, minus an offset in
// device pixels, and gives it the game's smoothing.
void place(BitmapWrapper& img, int32_t x, int32_t y, double offsetX = 0, double offsetY = 0) {
    // With SCALE 2, x 5 and offsetX 16, the result is imgX = 10 - 16 = -6.
    img.set_imgX(rt::truncToInt(x * Engine::SCALE) - offsetX);
    img.set_imgY(rt::truncToInt(y * Engine::SCALE) - offsetY);
    // Smoothing follows the engine's antialias setting each time an image is placed.
    img.set_smoothing(models::engine_link::antialias());
}

void startTween(const ImageRef& img, double duration,
                std::initializer_list<std::pair<std::string, double>> to, const rt::Value& easing) {
    // The script's easing value is turned into an easing function by kit::Easing::of before it is
    // applied.
    kit::Tweener::tween(img, duration, to)->ease(kit::Easing::of(easing));
}

}  // namespace

void Script::attachImageToActor(const ImageRef& img, const std::shared_ptr<models::Actor>& a,
                                int32_t x, int32_t y, std::optional<int32_t> pos) {
    if (!img || !a) return;
    a->addChild(img);
    // The image is added first and only then moved to index 0 when it is asked to sit behind.
    if (pos == kBehind) a->setChildIndex(img, 0);
    // The actor's origin is its middle: half its size in device pixels, scaled once.
    place(*img, x, y, a->getWidth() * Engine::SCALE * 0.5, a->getHeight() * Engine::SCALE * 0.5);
    // The image is recorded in attachedImages so that removeImage can drop it later.
    a->attachedImages.push_back(img);
}

void Script::attachImageToHUD(const ImageRef& img, int32_t x, int32_t y) {
    // Without an engine or a HUD layer, the call does nothing.
    if (!img || !engine || !engine->hudLayer) return;
    engine->hudLayer->addChild(img);
    place(*img, x, y);
}

void Script::attachImageToLayer(const ImageRef& img, int32_t layerRefType,
                                const std::string& layerRef, int32_t x, int32_t y,
                                std::optional<int32_t> pos) {
    if (!img) return;
    auto layer = getLayer(layerRefType, layerRef);
    // An unknown layer reference gives no layer, and the image is left unattached.
    if (!layer) return;
    if (pos == kBehind)
        layer->addChildAt(img, 0);
    else
        layer->addChild(img);
    place(*img, x, y);
}

void Script::removeImage(const ImageRef& img) {
    if (!img || !img->parent()) return;
    // Only an Actor parent keeps attachedImages, and std::erase removes every entry equal to img.
    if (auto* actor = dynamic_cast<models::Actor*>(img->parent()))
        std::erase(actor->attachedImages, img);
    img->parent()->removeChild(img);
}

void Script::setOrderForImage(const ImageRef& img, int32_t order) {
    if (!img || !img->parent()) return;
    // Out-of-range orders are ignored. This is why moving back from index 0, which asks for -1,
    // does nothing.
    if (order >= 0 && order < img->parent()->numChildren())
        img->parent()->setChildIndex(img, order);
}

int32_t Script::getOrderForImage(const ImageRef& img) {
    if (!img || !img->parent()) return -1;
    return img->parent()->getChildIndex(img);
}

void Script::bringImageBack(const ImageRef& img) {
    // A detached image has order -1 here, which makes -2, and that is ignored.
    setOrderForImage(img, getOrderForImage(img) - 1);
}

void Script::bringImageForward(const ImageRef& img) {
    // At the top, index + 1 equals numChildren, and the range check ignores it.
    if (getOrderForImage(img) >= 0) setOrderForImage(img, getOrderForImage(img) + 1);
}

void Script::bringImageToBack(const ImageRef& img) {
    setOrderForImage(img, 0);
}

void Script::bringImagetoFront(const ImageRef& img) {
    if (img && img->parent()) setOrderForImage(img, img->parent()->numChildren() - 1);
}

void Script::setXForImage(const ImageRef& img, double value) {
    // Unlike place, the value is scaled but not truncated: 2.25 at SCALE 2 gives 4.5.
    if (img) img->set_imgX(value * Engine::SCALE);
}

void Script::setYForImage(const ImageRef& img, double value) {
    if (img) img->set_imgY(value * Engine::SCALE);
}

void Script::setOriginForImage(const ImageRef& img, double x, double y) {
    // The origin is passed on as given, without scaling.
    if (img) img->setOrigin(x, y);
}

void Script::fadeImageTo(const ImageRef& img, double value, std::optional<double> duration,
                         const rt::Value& easing) {
    if (img) startTween(img, duration.value_or(kDefaultDuration), {{"alpha", value}}, easing);
}

void Script::growImageTo(const ImageRef& img, std::optional<double> scaleX,
                         std::optional<double> scaleY, std::optional<double> duration,
                         const rt::Value& easing) {
    if (img)
        startTween(img, duration.value_or(kDefaultDuration),
                   {{"scaleX", scaleX.value_or(1)}, {"scaleY", scaleY.value_or(1)}}, easing);
}

void Script::spinImageTo(const ImageRef& img, double angle, std::optional<double> duration,
                         const rt::Value& easing) {
    if (img) startTween(img, duration.value_or(kDefaultDuration), {{"rotation", angle}}, easing);
}

void Script::spinImageBy(const ImageRef& img, double angle, std::optional<double> duration,
                         const rt::Value& easing) {
    // The target is taken from the rotation at call time: 30 plus 45 tweens to 75.
    if (img) spinImageTo(img, img->rotation + angle, duration, easing);
}

void Script::moveImageTo(const ImageRef& img, double x, double y, std::optional<double> duration,
                         const rt::Value& easing) {
    if (!img) return;
    // The tween writes imgX and imgY by name, which places the bitmap through their setters.
    kit::Tweener::tween(img, duration.value_or(kDefaultDuration),
                        {{"imgX", x * Engine::SCALE}, {"imgY", y * Engine::SCALE}})
        ->ease(kit::Easing::of(easing));
}

void Script::moveImageBy(const ImageRef& img, double x, double y, std::optional<double> duration,
                         const rt::Value& easing) {
    if (img)
        moveImageTo(img, img->imgX / Engine::SCALE + x, img->imgY / Engine::SCALE + y, duration,
                    easing);
}

void Script::setFilterForImage(const ImageRef& /*img*/, const rt::Value& /*filter*/) {}

void Script::clearFiltersForImage(const ImageRef& img) {
    // Every filter on the image is removed at once.
    if (img) img->filters.clear();
}

void Script::describeImageFunctions(rt::ClassBuilder<Script>& c) {
    // Each image method is registered as a static script method under its own name.
    c.staticMethod("attachImageToActor", &Script::attachImageToActor);
    c.staticMethod("attachImageToHUD", &Script::attachImageToHUD);
    c.staticMethod("attachImageToLayer", &Script::attachImageToLayer);
    c.staticMethod("removeImage", &Script::removeImage);
    c.staticMethod("setOrderForImage", &Script::setOrderForImage);
    c.staticMethod("getOrderForImage", &Script::getOrderForImage);
    c.staticMethod("bringImageBack", &Script::bringImageBack);
    c.staticMethod("bringImageForward", &Script::bringImageForward);
    c.staticMethod("bringImageToBack", &Script::bringImageToBack);
    c.staticMethod("bringImagetoFront", &Script::bringImagetoFront);
    c.staticMethod("setXForImage", &Script::setXForImage);
    c.staticMethod("setYForImage", &Script::setYForImage);
    c.staticMethod("setOriginForImage", &Script::setOriginForImage);
    c.staticMethod("fadeImageTo", &Script::fadeImageTo);
    c.staticMethod("growImageTo", &Script::growImageTo);
    c.staticMethod("spinImageTo", &Script::spinImageTo);
    c.staticMethod("spinImageBy", &Script::spinImageBy);
    c.staticMethod("moveImageTo", &Script::moveImageTo);
    c.staticMethod("moveImageBy", &Script::moveImageBy);
    c.staticMethod("setFilterForImage", &Script::setFilterForImage);
    c.staticMethod("clearFiltersForImage", &Script::clearFiltersForImage);
}

}  // namespace com::vennic::behavior
