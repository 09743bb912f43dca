#pragma once
// A vertical two-colour gradient background (resource id 0, atlas -1).

#include "models/Background.h"
#include "models/Resource.h"

namespace com::vennic::models::background {

class GradientBackground : public Resource, public Background {
    RT_CLASS(GradientBackground)
public:
    GradientBackground(int32_t topColor, int32_t bottomColor)
        : Resource(0, "Gradient Background", -1), topColor(topColor), bottomColor(bottomColor) {}
    int32_t topColor;
    int32_t bottomColor;

    // Clears `g` and fills the screen from topColor at the top to bottomColor at the bottom.
    void draw(kit::Graphics& g, int32_t x, int32_t y, int32_t screenWidth,
              int32_t screenHeight) override;
};

}  // namespace com::vennic::models::background
