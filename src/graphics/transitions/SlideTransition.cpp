/*
 * Slides the old scene off while the live one follows from the opposite side. The constructor sets
 * where the new scene starts and where the old one ends. Start takes the picture of the old scene
 * and tweens both matrices. Each draw composes the freshly drawn live scene and the old picture
 * through those matrices into one image that fills a transition-layer shape. Both tweens share the
 * duration, and the end of either one calls stop.
 */
#include "graphics/transitions/SlideTransition.h"

#include "kit/display/BitmapData.h"
#include "kit/display/Shape.h"
#include "kit/geom/Matrix.h"

namespace com::vennic::graphics::transitions {

const std::string SlideTransition::SLIDE_UP = "up";
const std::string SlideTransition::SLIDE_DOWN = "down";
const std::string SlideTransition::SLIDE_LEFT = "left";
const std::string SlideTransition::SLIDE_RIGHT = "right";

SlideTransition::SlideTransition(std::shared_ptr<kit::DisplayObject> sceneSpr,
                                 std::shared_ptr<kit::DisplayObject> sceneCol, double duration,
                                 const std::string& direction)
    : Transition(duration),
      sceneSpr(std::move(sceneSpr)),
      sceneCol(std::move(sceneCol)),
      oldSceneMatrix(std::make_shared<kit::Matrix>()),
      newSceneMatrix(std::make_shared<kit::Matrix>()) {
    this->direction = direction;
    // For "up" with H at 600, the new scene starts at ty -600 and the old one ends at ty 600, so
    // both move by +600 and the new one lands at 0.
    const double W = screenW(), H = screenH();
    if (direction == SLIDE_UP) {
        newSceneMatrix->ty = -H;
        ty = H;
    } else if (direction == SLIDE_DOWN) {
        newSceneMatrix->ty = H;
        ty = -H;
    } else if (direction == SLIDE_LEFT) {
        newSceneMatrix->tx = -W;
        tx = W;
    } else if (direction == SLIDE_RIGHT) {
        newSceneMatrix->tx = W;
        tx = -W;
    } else {
        // Both matrices stay identity, and tx and ty stay 0.
        rt::trace("SlideTransition", 0, "Invalid slide direction: " + direction);
        complete = true;
    }
}

void SlideTransition::start() {
    active = true;
    oldBitmap = screenImage();
    drawLayers(*oldBitmap, sceneCol, sceneSpr);
    newBitmap = screenImage();
    drawBitmap = screenImage();
    rect = addShape();
    graphics = rect->graphics;
    // Until the first draw, the shape shows the old picture unmoved.
    graphics->beginBitmapFill(oldBitmap, nullptr, true, true);
    graphics->drawRect(0, 0, screenW(), screenH());
    graphics->endFill();
    // Each tween has its own target, so neither replaces the other.
    tweenThenStop(oldSceneMatrix, {{"tx", tx}, {"ty", ty}});
    tweenThenStop(newSceneMatrix, {{"tx", 0.0}, {"ty", 0.0}});
}

void SlideTransition::draw(const rt::Value&) {
    if (!rect) return;
    graphics->clear();
    const kit::Rectangle all(0, 0, newBitmap->width(), newBitmap->height());
    newBitmap->fillRect(all, 0);
    drawLayers(*newBitmap, sceneCol, sceneSpr);
    drawBitmap->fillRect(all, 0);
    drawBitmap->draw(newBitmap, newSceneMatrix, nullptr, "", nullptr, true);
    // The old picture is drawn last, so it lies above the new one wherever the two meet.
    drawBitmap->draw(oldBitmap, oldSceneMatrix, nullptr, "", nullptr, true);
    graphics->beginBitmapFill(drawBitmap, nullptr, true, true);
    graphics->drawRect(0, 0, screenW(), screenH());
    graphics->endFill();
}

// removeShape sets rect to null, so a later draw returns at once.
void SlideTransition::cleanup() {
    sceneSpr = nullptr;
    removeShape(rect);
}

RT_DEFINE_CLASS(SlideTransition, "com.vennic.graphics.transitions.SlideTransition", Transition) {
    c.ctor<std::shared_ptr<kit::DisplayObject>, std::shared_ptr<kit::DisplayObject>, double,
           std::string>();
    c.field("sceneSpr", &SlideTransition::sceneSpr);
    c.field("sceneCol", &SlideTransition::sceneCol);
    c.field("oldBitmap", &SlideTransition::oldBitmap);
    c.field("newBitmap", &SlideTransition::newBitmap);
    c.field("drawBitmap", &SlideTransition::drawBitmap);
    c.field("graphics", &SlideTransition::graphics);
    c.field("oldSceneMatrix", &SlideTransition::oldSceneMatrix);
    c.field("newSceneMatrix", &SlideTransition::newSceneMatrix);
    c.field("tx", &SlideTransition::tx);
    c.field("ty", &SlideTransition::ty);
    c.field("rect", &SlideTransition::rect);
}

}  // namespace com::vennic::graphics::transitions
