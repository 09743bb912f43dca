// The scripting functions of backgrounds: the scene's background colour or gradient, scrolling of
// layers, and background layers swapped, added and removed while the scene runs.

#include "behavior/Script.h"
#include "engine/Data.h"
#include "engine/Engine.h"
#include "kit/display/BitmapData.h"
#include "kit/display/BlendMode.h"
#include "kit/display/Graphics.h"
#include "kit/display/Shape.h"
#include "models/background/ColorBackground.h"
#include "models/background/GradientBackground.h"
#include "models/background/ImageBackground.h"
#include "models/scene/Layer.h"
#include "models/scene/layers/BackgroundLayer.h"
#include "rt/Trace.h"

namespace com::vennic::behavior {

using models::background::ColorBackground;
using models::scene::layers::BackgroundLayer;

namespace {

// The same unit name as scriptargs::kUnit, kept local to this file for its traces.
constexpr const char* kUnit = "Script";

std::shared_ptr<BackgroundLayer> backgroundLayerAt(int32_t refType, const std::string& ref) {
    // Any layer that is not a background layer, or a missing one, gives null, and every caller
    // then does nothing.
    return std::dynamic_pointer_cast<BackgroundLayer>(Script::getLayer(refType, ref));
}

// A run-time background layer: a new id, no scrolling, fully opaque, drawn normally.
std::shared_ptr<BackgroundLayer> newBackgroundLayer(const std::string& layerName, int32_t order,
                                                    int32_t resourceID) {
    // Needs a running engine for the new id; both callers return early when there is none.
    return std::make_shared<BackgroundLayer>(Script::engine->getNextLayerID(), layerName, order, 0,
                                             0, 1, kit::BlendMode::NORMAL, resourceID, false);
}

}  // namespace

void Script::setColorBackground(int32_t color, std::optional<int32_t> color2) {
    if (!engine || !engine->colorLayer) return;
    // The colour layer is cleared before anything else, so a transparent first colour leaves it
    // empty and sets no background.
    engine->colorLayer->graphics->clear();
    if (color == ColorBackground::TRANSPARENT) return;
    std::shared_ptr<models::Resource> bg;
    // A missing or transparent second colour gives a solid background; for example (color,
    // TRANSPARENT) is treated as a solid color, and any other second colour makes a two-colour
    // gradient.
    if (!color2 || *color2 == ColorBackground::TRANSPARENT)
        bg = std::make_shared<ColorBackground>(color);
    else
        bg = std::make_shared<models::background::GradientBackground>(color, *color2);
    engine->setColorBackground(bg);
}

void Script::setScrollSpeedForBackground(int32_t refType, const std::string& ref, double xSpeed,
                                         double ySpeed) {
    if (!engine) return;
    // This reference pair selects every background layer of the engine at once rather than a
    // single layer.
    if (refType == 0 && ref == "-1") {
        for (const auto& layer : engine->backgroundLayers)
            if (layer) layer->setScrollSpeed(xSpeed, ySpeed);
        return;
    }
    if (auto layer = backgroundLayerAt(refType, ref)) layer->setScrollSpeed(xSpeed, ySpeed);
}

void Script::setScrollFactorForLayer(int32_t refType, const std::string& ref, double scrollFactorX,
                                     double scrollFactorY) {
    auto layer = getLayer(refType, ref);
    // A background layer takes its own setter; any other scene Layer gets its two fields written
    // directly, and any other kind of layer is left unchanged.
    if (auto background = std::dynamic_pointer_cast<BackgroundLayer>(layer)) {
        background->setScrollFactor(scrollFactorX, scrollFactorY);
    } else if (auto tiles = std::dynamic_pointer_cast<models::scene::Layer>(layer)) {
        tiles->scrollFactorX = scrollFactorX;
        tiles->scrollFactorY = scrollFactorY;
    }
}

void Script::changeBackground(int32_t refType, const std::string& ref,
                              const std::string& backgroundName) {
    if (!engine) return;
    std::shared_ptr<models::background::ImageBackground> found;
    for (const auto& bg : Data::get()->getResourcesOfType<models::background::ImageBackground>())
        if (bg->name == backgroundName) found = bg;  // the last one of the name wins
    // An unknown name changes nothing and traces nothing, unlike addBackground.
    if (!found) return;
    // The layer is reloaded from the catalogue background's id.
    if (auto layer = backgroundLayerAt(refType, ref)) layer->reload(found->ID);
}

void Script::changeBackgroundImage(int32_t refType, const std::string& ref,
                                   const std::shared_ptr<kit::BitmapData>& img) {
    // A null image is ignored without a trace.
    if (!img) return;
    if (auto layer = backgroundLayerAt(refType, ref)) layer->setImage(img);
}

void Script::addBackground(const std::string& backgroundName, const std::string& layerName,
                           int32_t order) {
    if (!engine) return;
    // Looked up directly by name, unlike the scan in changeBackground.
    auto bg = Data::get()->resourceOfKind<models::background::ImageBackground>(backgroundName);
    if (!bg) {
        rt::trace(kUnit, __LINE__, "Background does not exist: " + backgroundName);
        return;
    }
    auto layer = newBackgroundLayer(layerName, order, bg->ID);
    // The layer is loaded from the background's id before the engine inserts it at the given
    // order.
    layer->load();
    engine->insertLayer(layer, order);
}

void Script::addBackgroundFromImage(const std::shared_ptr<kit::BitmapData>& img, bool tile,
                                    const std::string& layerName, int32_t order) {
    if (!engine || !img) return;
    // The image comes from the script rather than the catalogue, so -1 is passed where a catalogue
    // id would go and the layer is filled from the image.
    auto layer = newBackgroundLayer(layerName, order, -1);
    layer->loadFromImg(img, tile);
    engine->insertLayer(layer, order);
}

void Script::removeBackground(int32_t refType, const std::string& ref) {
    if (!engine) return;
    // Only background layers are removed; a reference to any other layer kind changes nothing.
    if (auto layer = backgroundLayerAt(refType, ref)) engine->removeLayer(layer);
}

void Script::describeBackgroundFunctions(rt::ClassBuilder<Script>& c) {
    // Registered under the same names as the C++ functions.
    c.staticMethod("setColorBackground", &Script::setColorBackground);
    c.staticMethod("setScrollSpeedForBackground", &Script::setScrollSpeedForBackground);
    c.staticMethod("setScrollFactorForLayer", &Script::setScrollFactorForLayer);
    c.staticMethod("changeBackground", &Script::changeBackground);
    c.staticMethod("changeBackgroundImage", &Script::changeBackgroundImage);
    c.staticMethod("addBackground", &Script::addBackground);
    c.staticMethod("addBackgroundFromImage", &Script::addBackgroundFromImage);
    c.staticMethod("removeBackground", &Script::removeBackground);
}

}  // namespace com::vennic::behavior
