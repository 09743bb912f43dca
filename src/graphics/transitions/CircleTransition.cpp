/*
 * Draws the circle transition: a circle centred on the screen whose radius is tweened between 0
 * and half the screen's diagonal, growing for "in" and shrinking for "out". start adds the shape
 * and takes the screen image into circleImg. Each draw repaints through coverAndOpen and closes
 * the fill with the circle.
 */
#include "graphics/transitions/CircleTransition.h"

#include <cmath>

#include "kit/display/BitmapData.h"
#include "kit/display/Shape.h"
#include "models/EngineLink.h"

namespace com::vennic::graphics::transitions {

namespace {
double centreX() {
    // The centre in device pixels is the half screen size times the engine scale: halves of 400
    // and 300 at scale 2 give (800, 600).
    return models::engine_link::screenWidthHalf() * models::engine_link::scale();
}
double centreY() {
    return models::engine_link::screenHeightHalf() * models::engine_link::scale();
}
}  // namespace

CircleTransition::CircleTransition(const std::string& direction, double duration,
                                   std::optional<int32_t> color)
    : Transition(duration), color(color.value_or(static_cast<int32_t>(0xFF000000u))) {
    this->direction = direction;
    // Half the screen's diagonal, up to the next whole pixel.
    const int32_t R = rt::truncToInt(std::ceil(std::hypot(centreX(), centreY())));
    if (direction == IN) {
        endRadius = R;
    } else if (direction == OUT) {
        beginRadius = R;
    } else {
        rejectDirection("CircleTransition");
    }
}

void CircleTransition::start() {
    active = true;
    s = addShape();
    if (direction == IN) fillScreen(*s, color);
    circleImg = screenImage();
    radius = beginRadius;
    tweenThenStop(shared_from_this(), {{"radius", endRadius}});
}

void CircleTransition::draw(const rt::Value&) {
    // Does nothing until start has added the shape.
    if (!s) return;
    coverAndOpen(*s, color, *circleImg);
    // The circle is drawn inside the fill that coverAndOpen began, which is why endFill follows it
    // here.
    s->graphics->drawCircle(centreX(), centreY(), radius);
    s->graphics->endFill();
}

void CircleTransition::cleanup() {
    removeShape(s);
}

RT_DEFINE_CLASS(CircleTransition, "com.vennic.graphics.transitions.CircleTransition", Transition) {
    c.ctor<std::string, double, std::optional<int32_t>>();
    c.field("color", &CircleTransition::color);
    c.field("radius", &CircleTransition::radius);
    c.field("beginRadius", &CircleTransition::beginRadius);
    c.field("endRadius", &CircleTransition::endRadius);
    c.field("circleImg", &CircleTransition::circleImg);
    c.field("s", &CircleTransition::s);
}

}  // namespace com::vennic::graphics::transitions
