#pragma once
// A scene layer: id, name, stacking order, scroll factors; its opacity is the display alpha.

#include <optional>

#include "kit/display/Sprite.h"

namespace com::vennic::models::scene::layers {

class RegularLayer : public kit::Sprite {
    RT_CLASS(RegularLayer)
public:
    // `blendMode` (a kit blend-mode name, or none) is accepted and not used here.
    RegularLayer(int32_t ID, std::string layerName, int32_t order, double scrollFactorX,
                 double scrollFactorY, double opacity, std::optional<std::string> blendMode);

    int32_t ID;
    std::string layerName;
    int32_t order;
    double scrollFactorX;
    double scrollFactorY;
    double opacity = 0;  // declared; the opacity goes to alpha

    virtual void updatePosition(double x, double y, double elapsed) {}
};

using RegularLayerRef = std::shared_ptr<RegularLayer>;

}  // namespace com::vennic::models::scene::layers
