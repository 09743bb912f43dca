#pragma once
// What fills the area behind a scene: a colour, a gradient, or an image shown by a background
// layer.

#include <cstdint>

namespace kit {
class Graphics;
}

namespace com::vennic::models {

class Background {
public:
    virtual ~Background() = default;
    virtual void update() {}
    // Fills (0, 0, screenWidth, screenHeight) of `g`; x and y are the camera offsets. Image
    // backgrounds draw nothing here: their background layers show them.
    virtual void draw(kit::Graphics& g, int32_t x, int32_t y, int32_t screenWidth,
                      int32_t screenHeight) {}
};

}  // namespace com::vennic::models
