#pragma once
// What fills the area behind a scene: a colour, a gradient, or an image shown by a background
// layer.

#include <cstdint>
#include <memory>

#include "kit/display/Graphics.h"
#include "rt/ClassInfo.h"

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

RT_BOXED(Background, Background)

// The two operations by name, described on each kind of background.
template <class Kind>
void describeBackground(rt::ClassBuilder<Kind>& c) {
    c.method("update", &Kind::update);
    c.method(
        "draw", +[](Kind& b, const std::shared_ptr<kit::Graphics>& g, int32_t x, int32_t y,
                    int32_t screenWidth, int32_t screenHeight) {
            if (g) b.draw(*g, x, y, screenWidth, screenHeight);
        });
}

}  // namespace com::vennic::models
