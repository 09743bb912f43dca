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
};

}  // namespace com::vennic::models::background
