#pragma once
// An image background with optional animation frames, parallax factors and repetition; shown by
// background layers.

#include <vector>

#include "kit/display/BitmapData.h"
#include "kit/display/DisplayObject.h"
#include "models/Background.h"
#include "models/Resource.h"

namespace com::vennic::models::background {

class ImageBackground : public Resource, public Background {
    RT_CLASS(ImageBackground)
public:
    // Loads the frames when the atlas is active.
    ImageBackground(int32_t ID, int32_t atlasID, std::string name, std::vector<int32_t> durations,
                    double parallaxX, double parallaxY, bool repeats);

    int32_t currFrame = 0;
    double currTime = 0;
    std::shared_ptr<kit::BitmapData> img;
    std::vector<std::shared_ptr<kit::BitmapData>> frames;
    std::vector<int32_t> durations;
    double parallaxX;
    double parallaxY;
    bool repeats;
    bool repeated = false;

    // Loads every frame; a repeating background tiles each frame to cover the scaled screen.
    void loadGraphics() override;
    void unloadGraphics() override;
    // Replaces `img` by a copy tiled to cover width x height pixels, at least one whole image
    // larger in each direction that needed tiling; an image that already covers it stays.
    // `layer` (the layer that shows the background) is not used.
    virtual void drawRepeated(kit::DisplayObject* layer, int32_t width, int32_t height);

    // The asset keys of the frames: "<ID>-<i>.png", or "<ID>-0.png" without durations.
    std::vector<std::string> frameKeys() const;
};

}  // namespace com::vennic::models::background
