#pragma once
// A scene layer that shows one image background resource: static, animated, repeated to fill the
// screen or scrolling. A plain image is one bitmap; a repeating or scrolling one is shown by a
// ScrollingBitmap.

#include "kit/display/Bitmap.h"
#include "models/background/ImageBackground.h"
#include "models/scene/ScrollingBitmap.h"
#include "models/scene/layers/RegularLayer.h"

namespace com::vennic::models::scene::layers {

class BackgroundLayer : public RegularLayer {
    RT_CLASS(BackgroundLayer)
public:
    BackgroundLayer(int32_t ID, std::string layerName, int32_t order, double scrollFactorX,
                    double scrollFactorY, double opacity, std::optional<std::string> blendMode,
                    int32_t resourceID, bool customScroll);

    std::shared_ptr<background::ImageBackground> model;
    kit::BitmapRef bitmap;
    int32_t resourceID;
    bool customScroll;  // the layer's own scroll factors apply instead of those derived from the
                        // image
    bool isAnimated = false;
    int32_t frameCount = 0;
    int32_t currIndex = 0;
    double currTime = 0;
    int32_t cacheIndex = 0;
    double cacheWidth = 0;
    double cacheHeight = 0;
    kit::DisplayObjectRef bgChild;  // bitmap or a ScrollingBitmap

    // Follows the camera: a ScrollingBitmap child moves itself; otherwise the layer is placed at
    // the camera offsets times its scroll factors. Then the animation advances.
    void updatePosition(double x, double y, double elapsed) override;
    // Shows the model's image: traces "Warning: Could not load a background. Ignoring..." and
    // stays empty without one. A child shown before is taken off first.
    virtual void load();
    // Shows `image` as a background of its own, repeated or not.
    virtual void loadFromImg(const kit::BitmapDataRef& image, bool repeats);
    // The scroll factors of the layer and of a ScrollingBitmap child.
    virtual void setScrollFactor(double x, double y);
    // The velocities of a ScrollingBitmap child; nothing for a plain image.
    virtual void setScrollSpeed(double x, double y);
    // Shows another background resource in place of the current one.
    virtual void reload(int32_t resourceID);
    virtual void setImage(const kit::BitmapDataRef& bitmapData);
    virtual void updateAnimation(double elapsed);
    virtual kit::DisplayObjectRef getBitmap() const { return bgChild; }

private:
    std::shared_ptr<ScrollingBitmap> scrollingChild() const {
        return std::dynamic_pointer_cast<ScrollingBitmap>(bgChild);
    }
    void takeChildOff();
};

using BackgroundLayerRef = std::shared_ptr<BackgroundLayer>;

}  // namespace com::vennic::models::scene::layers
