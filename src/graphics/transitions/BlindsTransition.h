#pragma once
// A transition of vertical coloured stripes, one per slot of the screen's width: with "in" they
// narrow from full slots to nothing, each against the right edge of its slot; with "out" they
// widen from the left edge of each slot until the screen is covered.

#include <cstdint>
#include <optional>

#include "graphics/transitions/Transition.h"

namespace kit {
class Graphics;
class Rectangle;
}  // namespace kit

namespace com::vennic::graphics::transitions {

class BlindsTransition : public Transition {
    RT_CLASS(BlindsTransition)
public:
    // 10 stripes and opaque black when omitted. A direction other than "in" and "out" traces
    // "Invalid transition direction: " and completes at once.
    BlindsTransition(const std::string& direction, double duration,
                     std::optional<int32_t> numBlinds = std::nullopt,
                     std::optional<int32_t> color = std::nullopt);

    int32_t color;
    int32_t numBlinds;
    double blindWidth = 0;  // tweened
    double beginBlindWidth = 0, endBlindWidth = 0;
    std::shared_ptr<kit::Rectangle> blindRect;
    std::shared_ptr<kit::Shape> rect;
    std::shared_ptr<kit::Graphics> graphics;

    void start() override;
    void draw(const rt::Value& target) override;
    void cleanup() override;
};

}  // namespace com::vennic::graphics::transitions
