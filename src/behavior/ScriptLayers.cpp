// The scripting functions of layers: finding them by reference, showing, hiding and fading them,
// the blend mode of their tiles, and the layer on which drawing listeners draw.

#include "behavior/Script.h"
#include "engine/Engine.h"
#include "graphics/G.h"
#include "kit/tween/Tweener.h"
#include "models/Actor.h"
#include "models/scene/Layer.h"
#include "models/scene/TileLayer.h"
#include "models/scene/layers/RegularLayer.h"

namespace com::vennic::behavior {

using models::scene::Layer;
using models::scene::layers::RegularLayer;

// Returns null without an engine. Every layer function here that takes refType and ref goes
// through this lookup, so each one does nothing before an engine exists.
std::shared_ptr<RegularLayer> Script::getLayer(int32_t refType, const std::string& ref) {
    return engine ? engine->getLayer(refType, ref) : nullptr;
}

void Script::setBlendModeForLayer(int32_t refType, const std::string& ref,
                                  const std::string& mode) {
    // A RegularLayer that is not a Layer casts to null, and the call then changes nothing.
    auto layer = std::dynamic_pointer_cast<Layer>(getLayer(refType, ref));
    if (!layer || !layer->tiles) return;
    // The mode is stored by name on the tiles before they are drawn again.
    layer->tiles->blendName = mode;
    // Redrawn at the layer's view position so that the new mode shows at once.
    layer->tiles->draw(rt::truncToInt(layer->scrollFactorX * Engine::cameraX),
                       rt::truncToInt(layer->scrollFactorY * Engine::cameraY));
}

void Script::showTileLayer(int32_t refType, const std::string& ref) {
    // Sets alpha directly to fully opaque and starts no tween, unlike fadeTileLayerTo.
    if (auto layer = getLayer(refType, ref)) layer->alpha = 1;
}

void Script::hideTileLayer(int32_t refType, const std::string& ref) {
    // Sets alpha directly to 0 and starts no tween.
    if (auto layer = getLayer(refType, ref)) layer->alpha = 0;
}

void Script::fadeTileLayerTo(int32_t refType, const std::string& ref, double value, double duration,
                             const rt::Value& easing) {
    auto layer = getLayer(refType, ref);
    if (!layer) return;
    // The tween drives the layer's "alpha" property by name. value is on the 0 to 1 scale that
    // getTileLayerOpacity multiplies by 100, and the script's easing value is converted by
    // Easing::of.
    kit::Tweener::tween(layer, duration, {{"alpha", value}})->ease(kit::Easing::of(easing));
}

double Script::getTileLayerOpacity(int32_t refType, const std::string& ref) {
    auto layer = getLayer(refType, ref);
    // Reported as a percentage: an alpha of 0.5 gives 50. A missing layer also gives 0, the same
    // as a hidden one.
    return layer ? layer->alpha * 100 : 0;
}

// Graphics and canvas are switched together, so that both kinds of drawing through engine->g land
// on the same layer's overlay.
void Script::transitionToLayer(const std::shared_ptr<RegularLayer>& layer) {
    auto target = std::dynamic_pointer_cast<Layer>(layer);
    // A layer that is not a Layer, a missing engine or a missing g leaves the drawing target as it
    // was.
    if (!target || !engine || !engine->g) return;
    engine->g->graphics = target->overlay->graphics;
    engine->g->canvas = target->bitmapOverlay;
}

void Script::setDrawingLayer(int32_t refType, const std::string& ref) {
    transitionToLayer(getLayer(refType, ref));
}

// The actor's layer is looked up by its layerID in engine->layers. A null actor leaves the drawing
// target unchanged.
void Script::setDrawingLayerToActorLayer(const std::shared_ptr<models::Actor>& a) {
    if (!a || !engine) return;
    transitionToLayer(engine->layers.get(a->layerID));
}

// Points drawing back at the engine's transition layer and its bitmap. It only proceeds when
// transitionLayer exists.
void Script::setDrawingLayerToSceneLayer() {
    if (!engine || !engine->g || !engine->transitionLayer) return;
    engine->g->graphics = engine->transitionLayer->graphics;
    engine->g->canvas = engine->transitionBitmapLayer;
}

// Each of the three answers -1 without an engine and otherwise forwards to the engine.
int32_t Script::getTopLayer() {
    return engine ? engine->getTopLayer() : -1;
}
int32_t Script::getBottomLayer() {
    return engine ? engine->getBottomLayer() : -1;
}
int32_t Script::getMiddleLayer() {
    return engine ? engine->getMiddleLayer() : -1;
}

// transitionToLayer is exposed as well, for scripts that already hold a layer object rather than a
// reference.
void Script::describeLayerFunctions(rt::ClassBuilder<Script>& c) {
    c.staticMethod("getLayer", &Script::getLayer);
    c.staticMethod("setBlendModeForLayer", &Script::setBlendModeForLayer);
    c.staticMethod("showTileLayer", &Script::showTileLayer);
    c.staticMethod("hideTileLayer", &Script::hideTileLayer);
    c.staticMethod("fadeTileLayerTo", &Script::fadeTileLayerTo);
    c.staticMethod("getTileLayerOpacity", &Script::getTileLayerOpacity);
    c.staticMethod("transitionToLayer", &Script::transitionToLayer);
    c.staticMethod("setDrawingLayer", &Script::setDrawingLayer);
    c.staticMethod("setDrawingLayerToActorLayer", &Script::setDrawingLayerToActorLayer);
    c.staticMethod("setDrawingLayerToSceneLayer", &Script::setDrawingLayerToSceneLayer);
    c.staticMethod("getTopLayer", &Script::getTopLayer);
    c.staticMethod("getBottomLayer", &Script::getBottomLayer);
    c.staticMethod("getMiddleLayer", &Script::getMiddleLayer);
}

}  // namespace com::vennic::behavior
