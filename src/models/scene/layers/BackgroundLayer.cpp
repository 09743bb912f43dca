#include "models/scene/layers/BackgroundLayer.h"

#include "engine/Data.h"

namespace com::vennic::models::scene::layers {

BackgroundLayer::BackgroundLayer(int32_t ID, std::string layerName, int32_t order, double scrollFactorX,
                                 double scrollFactorY, double opacity, std::optional<std::string> blendMode,
                                 int32_t resourceID, bool customScroll)
    : RegularLayer(ID, std::move(layerName), order, scrollFactorX, scrollFactorY, opacity, std::move(blendMode)),
      resourceID(resourceID),
      customScroll(customScroll) {
    model = std::dynamic_pointer_cast<background::ImageBackground>(Data::get()->resource(resourceID));
}

RT_DEFINE_CLASS(BackgroundLayer, "com.vennic.models.scene.layers.BackgroundLayer", RegularLayer) {
    c.field("resourceID", &BackgroundLayer::resourceID);
    c.field("customScroll", &BackgroundLayer::customScroll);
    c.field("currIndex", &BackgroundLayer::currIndex);
    c.field("currTime", &BackgroundLayer::currTime);
}

}  // namespace com::vennic::models::scene::layers
