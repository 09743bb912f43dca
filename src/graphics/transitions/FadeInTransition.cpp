/*
 * Fades a one-colour cover off the scene: start fills a new transition-layer shape with the
 * colour's RGB and tweens its alpha to 0, the tween's end calls stop, and cleanup removes the
 * shape and stops its tween.
 */
#include "graphics/transitions/FadeInTransition.h"

#include "kit/display/Shape.h"

namespace com::vennic::graphics::transitions {

FadeInTransition::FadeInTransition(double duration, std::optional<int32_t> color)
    : Transition(duration), color(color.value_or(static_cast<int32_t>(0xFF000000u))) {
    direction = IN;
}

void FadeInTransition::start() {
    active = true;
    rect = addShape();
    fillScreen(*rect, color);
    tweenThenStop(rect, {{"alpha", 0.0}});
}

void FadeInTransition::cleanup() {
    removeShape(rect);
}

RT_DEFINE_CLASS(FadeInTransition, "com.vennic.graphics.transitions.FadeInTransition", Transition) {
    c.ctor<double, std::optional<int32_t>>();
    c.field("color", &FadeInTransition::color);
    c.field("rect", &FadeInTransition::rect);
}

}  // namespace com::vennic::graphics::transitions
