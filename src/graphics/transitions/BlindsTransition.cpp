/*
 * Draws the blinds transition on a shape added over the screen. The constructor picks the starting
 * and ending stripe widths from the direction, start tweens blindWidth between them, and each draw
 * repaints numBlinds rectangles at the current width. cleanup removes the shape.
 */
#include "graphics/transitions/BlindsTransition.h"

#include "kit/display/Shape.h"
#include "kit/geom/Rectangle.h"

namespace com::vennic::graphics::transitions {

BlindsTransition::BlindsTransition(const std::string& direction, double duration,
                                   std::optional<int32_t> numBlinds, std::optional<int32_t> color)
    : Transition(duration),
      color(color.value_or(static_cast<int32_t>(0xFF000000u))),
      numBlinds(numBlinds.value_or(10)) {
    this->direction = direction;
    // One slot per stripe: on a screen 800 wide with 10 blinds the slot is 80, so "in" tweens from
    // 80 to 0 and "out" from 0 to 80.
    const double slot = screenW() / this->numBlinds;
    if (direction == IN) {
        beginBlindWidth = slot;
    } else if (direction == OUT) {
        endBlindWidth = slot;
    } else {
        rejectDirection("BlindsTransition");
    }
}

void BlindsTransition::start() {
    active = true;
    rect = addShape();
    graphics = rect->graphics;
    // For "in" the shape starts fully covered, matching stripes that fill their whole slots.
    if (direction == IN) fillScreen(*rect, color);
    blindRect = std::make_shared<kit::Rectangle>(0, 0, beginBlindWidth, screenH());
    blindWidth = beginBlindWidth;
    tweenThenStop(shared_from_this(), {{"blindWidth", endBlindWidth}});
}

void BlindsTransition::draw(const rt::Value&) {
    // Does nothing until start has added the shape.
    if (!rect) return;
    const double slot = screenW() / numBlinds;
    graphics->clear();
    // The alpha byte of the colour is masked off, so the stripes are drawn opaque.
    graphics->beginFill(color & 0xFFFFFF, 1);
    blindRect->x = 0;
    blindRect->width = blindWidth;
    // For "in" each stripe sits against the right edge of its slot: with slot 80 and width 30, the
    // first stripe starts at x 50.
    if (direction == IN) blindRect->x = slot - blindWidth;
    for (int32_t i = 0; i < numBlinds; ++i) {
        graphics->drawRect(blindRect->x, blindRect->y, blindRect->width, blindRect->height);
        blindRect->x += slot;
    }
    graphics->endFill();
}

void BlindsTransition::cleanup() {
    removeShape(rect);
}

RT_DEFINE_CLASS(BlindsTransition, "com.vennic.graphics.transitions.BlindsTransition", Transition) {
    c.ctor<std::string, double, std::optional<int32_t>, std::optional<int32_t>>();
    c.field("color", &BlindsTransition::color);
    c.field("numBlinds", &BlindsTransition::numBlinds);
    c.field("blindWidth", &BlindsTransition::blindWidth);
    c.field("beginBlindWidth", &BlindsTransition::beginBlindWidth);
    c.field("endBlindWidth", &BlindsTransition::endBlindWidth);
    c.field("blindRect", &BlindsTransition::blindRect);
    c.field("rect", &BlindsTransition::rect);
}

}  // namespace com::vennic::graphics::transitions
