/*
 * Builds a scene layer from its id, name, stacking order, scroll factors and opacity, and
 * registers it by dotted name over kit::Sprite, with its fields and updatePosition.
 */
#include "models/scene/layers/RegularLayer.h"

namespace com::vennic::models::scene::layers {

RegularLayer::RegularLayer(int32_t ID, std::string layerName, int32_t order, double scrollFactorX,
                           double scrollFactorY, double opacity,
                           std::optional<std::string> /*blendMode*/)
    : ID(ID),
      layerName(std::move(layerName)),
      order(order),
      scrollFactorX(scrollFactorX),
      scrollFactorY(scrollFactorY) {
    // The opacity goes to the sprite's alpha; the opacity field is not set here and keeps its
    // declared value.
    alpha = opacity;
}

RT_DEFINE_CLASS(RegularLayer, "com.vennic.models.scene.layers.RegularLayer", kit::Sprite) {
    // The registered constructor takes the same seven arguments as the C++ one, blendMode
    // included.
    c.ctor<int32_t, std::string, int32_t, double, double, double, std::optional<std::string>>();
    c.field("ID", &RegularLayer::ID);
    c.field("layerName", &RegularLayer::layerName);
    c.field("order", &RegularLayer::order);
    c.field("scrollFactorX", &RegularLayer::scrollFactorX);
    c.field("scrollFactorY", &RegularLayer::scrollFactorY);
    c.field("opacity", &RegularLayer::opacity);
    c.method("updatePosition", &RegularLayer::updatePosition);
}

}  // namespace com::vennic::models::scene::layers
