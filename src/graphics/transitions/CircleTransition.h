#pragma once
// A transition that covers the screen with a colour except for a centred circle showing the
// live scene; the radius is tweened: the circle opens from nothing to half the screen's diagonal
// ("in") or closes to nothing ("out").

#include <cstdint>
#include <optional>

#include "graphics/transitions/Transition.h"

namespace com::vennic::graphics::transitions {

class CircleTransition : public Transition {
    RT_CLASS(CircleTransition)
public:
    // The colour is ARGB, opaque black when omitted. A direction other than "in" and "out"
    // traces "Invalid transition direction: " and completes at once.
    CircleTransition(const std::string& direction, double duration,
                     std::optional<int32_t> color = std::nullopt);

    int32_t color;
    int32_t radius = 0;  // now; tweened in whole pixels
    int32_t beginRadius = 0, endRadius = 0;
    std::shared_ptr<kit::BitmapData> circleImg;  // the live scene
    std::shared_ptr<kit::Shape> s;

    void start() override;
    void draw(const rt::Value& target) override;
    void cleanup() override;
};

}  // namespace com::vennic::graphics::transitions
