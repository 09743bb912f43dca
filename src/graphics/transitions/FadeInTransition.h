#pragma once
// A transition that uncovers the scene: a screen-sized shape of one colour on the engine's
// transition layer fades from opaque to clear over the duration.

#include <cstdint>
#include <optional>

#include "graphics/transitions/Transition.h"

namespace kit {
class Shape;
}

namespace com::vennic::graphics::transitions {

class FadeInTransition : public Transition {
    RT_CLASS(FadeInTransition)
public:
    // The colour is ARGB; opaque black when omitted.
    explicit FadeInTransition(double duration, std::optional<int32_t> color = std::nullopt);

    int32_t color;

    void start() override;
    void cleanup() override;

private:
    std::shared_ptr<kit::Shape> rect_;
};

}  // namespace com::vennic::graphics::transitions
