#pragma once
// A transition that covers the screen with a colour except for a centred rectangle showing the
// live scene; the rectangle's size is tweened: it opens from nothing to the whole screen ("in")
// or closes from the whole screen to nothing ("out").

#include <cstdint>

#include "graphics/transitions/Transition.h"

namespace kit {
class Graphics;
}

namespace com::vennic::graphics::transitions {

class RectangleTransition : public Transition {
    RT_CLASS(RectangleTransition)
public:
    // A direction other than "in" and "out" traces "Invalid transition direction: " and
    // completes at once.
    RectangleTransition(const std::string& direction, double duration, int32_t color);

    std::shared_ptr<kit::BitmapData> rectangleImg;  // the live scene
    std::shared_ptr<kit::Graphics> graphics;        // of rect
    int32_t color;
    int32_t width = 0, height = 0;  // the hole now; tweened in whole pixels
    int32_t beginWidth = 0, endWidth = 0, beginHeight = 0, endHeight = 0;
    std::shared_ptr<kit::Shape> rect;

    void start() override;
    void draw(const rt::Value& target) override;
    void cleanup() override;
};

}  // namespace com::vennic::graphics::transitions
