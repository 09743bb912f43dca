#pragma once
// A solid colour background (resource id 0, atlas -1).

#include "models/Background.h"
#include "models/Resource.h"

namespace com::vennic::models::background {

class ColorBackground : public Resource, public Background {
    RT_CLASS(ColorBackground)
public:
    static constexpr int32_t WHITE = -1;
    static constexpr int32_t TRANSPARENT = -2;

    // WHITE becomes 0xFFFFFF; TRANSPARENT draws nothing.
    explicit ColorBackground(int32_t bgColor = WHITE);
    // A background of exactly this colour (never the transparent one, whatever its bits).
    static std::shared_ptr<ColorBackground> ofColor(int32_t argb);

    int32_t bgColor;
    // Set only for a background made as TRANSPARENT: a colour whose bits happen to equal
    // TRANSPARENT (255, 255, 254 with its alpha byte) is still drawn.
    bool transparent = false;

    // Clears `g` and fills the screen with the colour; a transparent background leaves `g` as it
    // is.
    void draw(kit::Graphics& g, int32_t x, int32_t y, int32_t screenWidth,
              int32_t screenHeight) override;
};

}  // namespace com::vennic::models::background
