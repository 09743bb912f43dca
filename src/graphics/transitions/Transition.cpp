/*
 * Provides the machinery the transitions share: screen size and images from the engine's static
 * state, drawing the engine's layers, adding and removing shapes on its transition layer, and
 * tweens whose end marks the transition complete. Subclasses set active in start, build shapes
 * with addShape, drive them with tweenThenStop and free them with removeShape in cleanup.
 */
#include "graphics/transitions/Transition.h"

#include "engine/Engine.h"
#include "kit/display/BitmapData.h"
#include "kit/display/Shape.h"
#include "kit/display/Sprite.h"
#include "kit/tween/Tweener.h"

namespace com::vennic::graphics::transitions {

const std::string Transition::IN = "in";
const std::string Transition::OUT = "out";
const std::string Transition::THROUGH = "through";

Transition::Transition(double duration) : duration(duration) {
    // Only a duration of exactly 0 completes here; a negative duration does not.
    if (duration == 0) complete = true;
}

double Transition::screenW() {
    return Engine::screenWidth * Engine::SCALE;
}
double Transition::screenH() {
    return Engine::screenHeight * Engine::SCALE;
}

std::shared_ptr<kit::BitmapData> Transition::screenImage() {
    // Sizes are truncated: a screen 1280.7 wide gives an image 1280 wide.
    return std::make_shared<kit::BitmapData>(rt::truncToInt(screenW()), rt::truncToInt(screenH()));
}

void Transition::drawScene(kit::BitmapData& image) {
    // Without an engine, the image is left unchanged.
    if (Engine* engine = Engine::engine) drawLayers(image, engine->colorLayer, engine->master);
}

void Transition::drawLayers(kit::BitmapData& image, const rt::Ref& below, const rt::Ref& above) {
    if (below) image.draw(below, nullptr, nullptr, "", nullptr, true);
    if (above) image.draw(above, nullptr, nullptr, "", nullptr, true);
}

std::shared_ptr<kit::Shape> Transition::addShape() {
    auto shape = std::make_shared<kit::Shape>();
    // Without an engine or its transition layer, the shape is returned without a parent.
    if (Engine::engine && Engine::engine->transitionLayer)
        Engine::engine->transitionLayer->addChild(shape);
    return shape;
}

void Transition::removeShape(std::shared_ptr<kit::Shape>& shape) {
    if (!shape) return;
    // The shape's tweens are stopped first so that none keeps writing to it once it is detached.
    // The caller's pointer is then set to null, so a second call does nothing.
    kit::Tweener::stop(shape);
    if (auto parent = shape->parentRef()) parent->removeChild(shape);
    shape = nullptr;
}

void Transition::fillScreen(kit::Shape& shape, int32_t color) {
    // The mask drops the alpha byte: 0xFF000000 gives black and 0x80FF0000 gives red, both at
    // alpha 1.
    shape.graphics->beginFill(color & 0xFFFFFF, 1);
    shape.graphics->drawRect(0, 0, screenW(), screenH());
    shape.graphics->endFill();
}

void Transition::coverAndOpen(kit::Shape& shape, int32_t color, kit::BitmapData& image) {
    shape.graphics->clear();
    // The cover is drawn first, so the opening the caller draws with the scene's fill lies above
    // it.
    fillScreen(shape, color);
    drawScene(image);
    shape.graphics->beginBitmapFill(
        std::static_pointer_cast<kit::BitmapData>(image.shared_from_this()), nullptr, true, true);
}

void Transition::rejectDirection(const char* unit) {
    rt::trace(unit, 0, "Invalid transition direction: " + direction);
    complete = true;
}

void Transition::tweenThenStop(const rt::Ref& target,
                               std::initializer_list<std::pair<std::string, double>> properties) {
    std::weak_ptr<rt::Object> self = weak_from_this();
    kit::Tweener::tween(target, duration, properties)->onComplete(rt::fn([self] {
        // A transition already dropped has nothing to lock and is left alone.
        if (auto t = std::static_pointer_cast<Transition>(self.lock())) t->stop();
    }));
}

RT_DEFINE_CLASS(Transition, "com.vennic.graphics.transitions.Transition", rt::Object) {
    c.ctor<double>();
    c.field("duration", &Transition::duration);
    c.field("active", &Transition::active);
    c.field("complete", &Transition::complete);
    c.field("direction", &Transition::direction);
    c.method("start", &Transition::start);
    c.method("update", &Transition::update);
    c.method("draw", &Transition::draw);
    c.method("cleanup", &Transition::cleanup);
    c.method("stop", &Transition::stop);
    c.method("deactivate", &Transition::deactivate);
    c.method("reset", &Transition::reset);
    c.method("isActive", &Transition::isActive);
    c.method("isComplete", &Transition::isComplete);
    c.method("getDuration", &Transition::getDuration);
}

}  // namespace com::vennic::graphics::transitions
