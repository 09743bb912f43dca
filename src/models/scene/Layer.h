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
    static std::shared_ptr<Layer> create(int32_t ID, std::string layerName, int32_t order,
                                         double scrollFactorX, double scrollFactorY, double opacity,
                                         std::optional<std::string> blendMode,
                                         std::shared_ptr<TileLayer> tiles);
    // The layer without children yet (create adds them once the layer is shared).
    Layer(int32_t ID, std::string layerName, int32_t order, double scrollFactorX,
          double scrollFactorY, double opacity, std::optional<std::string> blendMode,
          TileLayerRef tiles);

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

    // Follows the camera offsets x, y (image pixels): the layer moves by its scroll factors while
    // the overlays stay fixed on the screen; cameraMoved is set once the view crossed a tile
    // boundary since the last redraw of the tiles.
    void updatePosition(double x, double y, double elapsed) override;
};

using LayerRef = std::shared_ptr<Layer>;

}  // namespace com::vennic::models::scene
