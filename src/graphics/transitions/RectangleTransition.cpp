/*
 * Shows the live scene through a centred rectangle cut in a colour cover. Start sets the size to
 * its begin values and tweens this object's width and height to their end values. Each draw
 * repaints the cover and the scene and cuts the rectangle, and the tween's end calls stop.
 */
#include "graphics/transitions/RectangleTransition.h"

#include "kit/display/BitmapData.h"
#include "kit/display/Shape.h"

namespace com::vennic::graphics::transitions {

RectangleTransition::RectangleTransition(const std::string& direction, double duration,
                                         int32_t color)
    : Transition(duration), color(color) {
    this->direction = direction;
    // The screen size is read once here and truncated to whole pixels, so later changes to the
    // screen size do not reach the begin or end sizes.
    const int32_t W = rt::truncToInt(screenW()), H = rt::truncToInt(screenH());
    if (direction == IN) {
        endWidth = W;
        endHeight = H;
    } else if (direction == OUT) {
        beginWidth = W;
        beginHeight = H;
    } else {
        rejectDirection("RectangleTransition");
    }
}

void RectangleTransition::start() {
    active = true;
    rect = addShape();
    graphics = rect->graphics;
    // An "in" transition opens from a 0 by 0 hole, so the shape covers the screen from start on.
    if (direction == IN) fillScreen(*rect, color);
    width = beginWidth;
    height = beginHeight;
    rectangleImg = screenImage();
    tweenThenStop(shared_from_this(), {{"width", endWidth}, {"height", endHeight}});
}

void RectangleTransition::draw(const rt::Value&) {
    if (!rect) return;
    coverAndOpen(*rect, color, *rectangleImg);
    // The rectangle is centred: on an 800 by 600 screen, a 400 by 300 hole is drawn at (200, 150),
    // and the fill begun in coverAndOpen shows the scene there.
    graphics->drawRect((screenW() - width) / 2, (screenH() - height) / 2, width, height);
    graphics->endFill();
}

void RectangleTransition::cleanup() {
    removeShape(rect);
}

RT_DEFINE_CLASS(RectangleTransition, "com.vennic.graphics.transitions.RectangleTransition",
                Transition) {
    c.ctor<std::string, double, int32_t>();
    c.field("rectangleImg", &RectangleTransition::rectangleImg);
    c.field("color", &RectangleTransition::color);
    c.field("width", &RectangleTransition::width);
    c.field("height", &RectangleTransition::height);
    c.field("beginWidth", &RectangleTransition::beginWidth);
    c.field("endWidth", &RectangleTransition::endWidth);
    c.field("beginHeight", &RectangleTransition::beginHeight);
    c.field("endHeight", &RectangleTransition::endHeight);
    c.field("rect", &RectangleTransition::rect);
}

}  // namespace com::vennic::graphics::transitions
