#pragma once
// A transition that covers the scene: a screen-sized shape of one colour on the engine's
// transition layer fades from clear to opaque over the duration.

#include <cstdint>
#include <optional>

#include "graphics/transitions/Transition.h"

namespace com::vennic::graphics::transitions {

class FadeOutTransition : public Transition {
    RT_CLASS(FadeOutTransition)
public:
    // The colour is ARGB, opaque black when omitted; only its RGB is drawn.
    explicit FadeOutTransition(double duration, std::optional<int32_t> color = std::nullopt);

    int32_t color;
    std::shared_ptr<kit::Shape> rect;  // from start to cleanup

    void start() override;
    void cleanup() override;
};

}  // namespace com::vennic::graphics::transitions
