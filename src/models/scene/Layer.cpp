/*
 * Builds an interactive layer and keeps it in step with the camera. create builds the layer, whose
 * constructor resets the tile layer and gives it the blend name, then adds the child containers
 * once the layer is shared. Each call of updatePosition places the layer by its scroll factors and
 * the overlays at the negated offset, and raises cameraMoved when the scrolled view lands in a
 * different tile from the last call.
 */
#include "models/scene/Layer.h"

#include <cmath>

#include "models/EngineLink.h"
#include "models/Scene.h"

namespace com::vennic::models::scene {

Layer::Layer(int32_t ID, std::string layerName, int32_t order, double scrollFactorX,
             double scrollFactorY, double opacity, std::optional<std::string> blendMode,
             TileLayerRef tiles)
    : RegularLayer(ID, std::move(layerName), order, scrollFactorX, scrollFactorY, opacity,
                   blendMode),
      tiles(std::move(tiles)),
      underActors(std::make_shared<kit::Sprite>()),
      overActors(std::make_shared<kit::Sprite>()),
      actorContainer(std::make_shared<kit::Sprite>()),
      overlay(std::make_shared<kit::Sprite>()),
      bitmapOverlay(std::make_shared<kit::Sprite>()) {
    if (this->tiles) {
        this->tiles->reset();
        // A missing blend mode is passed on as the text "null".
        this->tiles->blendName = blendMode ? *blendMode : "null";
    }
}

std::shared_ptr<Layer> Layer::create(int32_t ID, std::string layerName, int32_t order,
                                     double scrollFactorX, double scrollFactorY, double opacity,
                                     std::optional<std::string> blendMode,
                                     std::shared_ptr<TileLayer> tiles) {
    auto layer =
        std::make_shared<Layer>(ID, std::move(layerName), order, scrollFactorX, scrollFactorY,
                                opacity, std::move(blendMode), std::move(tiles));
    // Children go in bottom-to-top order; without tiles, underActors is the bottom child.
    if (layer->tiles) layer->addChild(layer->tiles);
    layer->addChild(layer->underActors);
    layer->addChild(layer->actorContainer);
    layer->addChild(layer->overActors);
    layer->addChild(layer->overlay);
    layer->addChild(layer->bitmapOverlay);
    return layer;
}

void Layer::updatePosition(double x, double y, double /*elapsed*/) {
    // sx and sy use the raw offsets and serve only the tile test below; the layer itself is placed
    // from the snapped px and py.
    const double sx = std::trunc(x * scrollFactorX), sy = std::trunc(y * scrollFactorY);
    const bool snap = engine_link::pixelsnap();
    // Snapping rounds to the nearest pixel (12.5 gives 13, -12.5 gives -12); without it the offset
    // truncates toward zero (12.7 gives 12).
    const double px = snap ? std::floor(x + 0.5) : std::trunc(x);
    const double py = snap ? std::floor(y + 0.5) : std::trunc(y);
    overlay->x = -px;
    overlay->y = -py;
    bitmapOverlay->x = -px;
    bitmapOverlay->y = -py;
    this->x = std::trunc(px * scrollFactorX);
    this->y = std::trunc(py * scrollFactorY);

    // Without tiles or a scene there is no tile size, so cameraMoved keeps its value.
    const Scene* scene = tiles ? tiles->scene : nullptr;
    if (!scene) return;
    const double scale = engine_link::scale();
    const double tileW = scene->tileWidth * scale, tileH = scene->tileHeight * scale;
    if (tileW <= 0 || tileH <= 0) return;
    // Example: with 32-pixel tiles at scale 1, sx 70 gives tile 2 and sx 96 gives tile 3, which
    // sets cameraMoved.
    const int32_t tx = rt::truncToInt(sx / tileW), ty = rt::truncToInt(sy / tileH);
    // This method only raises the flag; it never clears it.
    cameraMoved = cameraMoved || tx != cameraOldX || ty != cameraOldY;
    cameraOldX = tx;
    cameraOldY = ty;
}

namespace {
// The layer's child containers, made by its constructor: the drawing pass and the drawing
// operations reach them through these links, so by name they are read-only.
template <kit::SpriteRef Layer::*Container>
rt::Value containerOf(Layer& layer) {
    return rt::Value(layer.*Container);
}
}  // namespace

RT_DEFINE_CLASS(Layer, "com.vennic.models.scene.Layer", layers::RegularLayer) {
    c.ctor(&Layer::create);
    c.field("tiles", &Layer::tiles);
    // With no setter these containers are read-only by name, unlike actorContainer.
    c.field("underActors", &containerOf<&Layer::underActors>, nullptr);
    c.field("overActors", &containerOf<&Layer::overActors>, nullptr);
    c.field("actorContainer", &Layer::actorContainer);
    c.field("overlay", &containerOf<&Layer::overlay>, nullptr);
    c.field("bitmapOverlay", &containerOf<&Layer::bitmapOverlay>, nullptr);
    c.field("color", &Layer::color);
    c.field("drawnOn", &Layer::drawnOn);
    c.field("cameraMoved", &Layer::cameraMoved);
    c.field("cameraOldX", &Layer::cameraOldX);
    c.field("cameraOldY", &Layer::cameraOldY);
}

}  // namespace com::vennic::models::scene
