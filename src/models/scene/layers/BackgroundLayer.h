#pragma once
// A scene layer that shows one image background resource.

#include "models/background/ImageBackground.h"
#include "models/scene/layers/RegularLayer.h"

namespace com::vennic::models::scene::layers {

class BackgroundLayer : public RegularLayer {
    RT_CLASS(BackgroundLayer)
public:
    BackgroundLayer(int32_t ID, std::string layerName, int32_t order, double scrollFactorX, double scrollFactorY,
                    double opacity, std::optional<std::string> blendMode, int32_t resourceID, bool customScroll);

    std::shared_ptr<background::ImageBackground> model;
    int32_t resourceID;
    bool customScroll;
    bool isAnimated = false;
    int32_t frameCount = 0;
    int32_t currIndex = 0;
    double currTime = 0;
    int32_t cacheIndex = 0;
    double cacheWidth = 0;
    double cacheHeight = 0;
};

using BackgroundLayerRef = std::shared_ptr<BackgroundLayer>;

}  // namespace com::vennic::models::scene::layers
