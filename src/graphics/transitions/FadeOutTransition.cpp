/*
 * Fades a one-colour cover onto the scene: start fills a new transition-layer shape with the
 * colour's RGB and tweens its alpha up to 1, the tween's end calls stop, and cleanup removes the
 * shape.
 */
#include "graphics/transitions/FadeOutTransition.h"

#include "kit/display/Shape.h"

namespace com::vennic::graphics::transitions {

FadeOutTransition::FadeOutTransition(double duration, std::optional<int32_t> color)
    : Transition(duration), color(color.value_or(static_cast<int32_t>(0xFF000000u))) {
    direction = IN;
}

void FadeOutTransition::start() {
    active = true;
    rect = addShape();
    // Starts clear so that the tween runs from 0 to 1.
    rect->alpha = 0;
    fillScreen(*rect, color);
    tweenThenStop(rect, {{"alpha", 1.0}});
}

void FadeOutTransition::cleanup() {
    removeShape(rect);
}

RT_DEFINE_CLASS(FadeOutTransition, "com.vennic.graphics.transitions.FadeOutTransition",
                Transition) {
    c.ctor<double, std::optional<int32_t>>();
    c.field("color", &FadeOutTransition::color);
    c.field("rect", &FadeOutTransition::rect);
}

}  // namespace com::vennic::graphics::transitions
