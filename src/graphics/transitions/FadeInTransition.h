#pragma once
// A transition that uncovers the scene: a screen-sized shape of one colour on the engine's
// transition layer fades from opaque to clear over the duration.

#include <cstdint>
#include <optional>

#include "graphics/transitions/Transition.h"

namespace com::vennic::graphics::transitions {

class FadeInTransition : public Transition {
    RT_CLASS(FadeInTransition)
public:
    // The colour is ARGB, opaque black when omitted; only its RGB is drawn (the shape's own
    // alpha is what fades).
    explicit FadeInTransition(double duration, std::optional<int32_t> color = std::nullopt);

    int32_t color;
    std::shared_ptr<kit::Shape> rect;  // from start to cleanup

    void start() override;
    void cleanup() override;
};

}  // namespace com::vennic::graphics::transitions
