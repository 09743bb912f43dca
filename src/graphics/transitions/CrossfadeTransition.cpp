/*
 * Fades a picture of a display object, taken once at start, from opaque to clear. Start draws the
 * object into a screen-sized image and shows it as the bitmap fill of a shape on the transition
 * layer, then tweens that shape's alpha to 0. The tween's end calls stop, and cleanup drops the
 * references and removes the shape.
 */
#include "graphics/transitions/CrossfadeTransition.h"

#include "kit/display/BitmapData.h"
#include "kit/display/Shape.h"

namespace com::vennic::graphics::transitions {

CrossfadeTransition::CrossfadeTransition(std::shared_ptr<kit::DisplayObject> oldImg,
                                         double duration)
    : Transition(duration), oldImg(std::move(oldImg)) {}

void CrossfadeTransition::start() {
    active = true;
    bitmap = screenImage();
    // Without an object, the image stays as screenImage made it.
    if (oldImg) bitmap->draw(oldImg, nullptr, nullptr, "", nullptr, true);
    rect = addShape();
    rect->graphics->beginBitmapFill(bitmap, nullptr, true, true);
    rect->graphics->drawRect(0, 0, screenW(), screenH());
    rect->graphics->endFill();
    tweenThenStop(rect, {{"alpha", 0.0}});
}

void CrossfadeTransition::cleanup() {
    oldImg = nullptr;
    bitmap = nullptr;
    removeShape(rect);
}

RT_DEFINE_CLASS(CrossfadeTransition, "com.vennic.graphics.transitions.CrossfadeTransition",
                Transition) {
    c.ctor<std::shared_ptr<kit::DisplayObject>, double>();
    c.field("oldImg", &CrossfadeTransition::oldImg);
    c.field("bitmap", &CrossfadeTransition::bitmap);
    c.field("rect", &CrossfadeTransition::rect);
}

}  // namespace com::vennic::graphics::transitions
