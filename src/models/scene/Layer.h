#pragma once
// An interactive scene layer: its tile layer and the containers into which actors and overlays go.

#include "models/scene/TileLayer.h"
#include "models/scene/layers/RegularLayer.h"

namespace com::vennic::models::scene {

class Layer : public layers::RegularLayer {
    RT_CLASS(Layer)
public:
    // A layer with its children, bottom to top: tiles, underActors, actorContainer, overActors,
    // overlay, bitmapOverlay.
    static std::shared_ptr<Layer> create(int32_t ID, std::string layerName, int32_t order, double scrollFactorX,
                                         double scrollFactorY, double opacity, std::optional<std::string> blendMode,
                                         std::shared_ptr<TileLayer> tiles);
    // The layer without children yet (create adds them once the layer is shared).
    Layer(int32_t ID, std::string layerName, int32_t order, double scrollFactorX, double scrollFactorY,
          double opacity, std::optional<std::string> blendMode, TileLayerRef tiles);

    TileLayerRef tiles;
    kit::SpriteRef underActors;
    kit::SpriteRef overActors;
    kit::SpriteRef actorContainer;
    kit::SpriteRef overlay;
    kit::SpriteRef bitmapOverlay;
    int32_t color = 0;
    bool drawnOn = true;
    bool cameraMoved = true;
    int32_t cameraOldX = 1;
    int32_t cameraOldY = 1;
};

using LayerRef = std::shared_ptr<Layer>;

}  // namespace com::vennic::models::scene
