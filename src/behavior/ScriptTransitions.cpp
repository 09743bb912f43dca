// The scripting functions that make scene transitions with the engine's standard settings.

#include "behavior/Script.h"
#include "engine/Engine.h"
#include "graphics/transitions/BlindsTransition.h"
#include "graphics/transitions/BubblesTransition.h"
#include "graphics/transitions/CircleTransition.h"
#include "graphics/transitions/CrossfadeTransition.h"
#include "graphics/transitions/FadeInTransition.h"
#include "graphics/transitions/FadeOutTransition.h"
#include "graphics/transitions/PixelizeTransition.h"
#include "graphics/transitions/RectangleTransition.h"
#include "graphics/transitions/SlideTransition.h"
#include "kit/display/Shape.h"
#include "kit/display/Sprite.h"

namespace com::vennic::behavior {

using namespace graphics::transitions;

namespace {

constexpr int32_t kDefaultPixelSize = 15;
constexpr int32_t kBubbles = 50;
constexpr int32_t kBlinds = 10;

int32_t colorOr(std::optional<int32_t> color) {
    return color.value_or(static_cast<int32_t>(0xFF000000u));
}

}  // namespace

std::shared_ptr<PixelizeTransition> Script::createPixelizeOut(double duration,
                                                              std::optional<int32_t> pixelSize) {
    return std::make_shared<PixelizeTransition>(duration, 1, pixelSize.value_or(kDefaultPixelSize));
}

std::shared_ptr<PixelizeTransition> Script::createPixelizeIn(double duration,
                                                             std::optional<int32_t> pixelSize) {
    return std::make_shared<PixelizeTransition>(duration, pixelSize.value_or(kDefaultPixelSize), 1);
}

std::shared_ptr<BubblesTransition> Script::createBubblesOut(double duration,
                                                            std::optional<int32_t> color) {
    return std::make_shared<BubblesTransition>(Transition::OUT, duration, kBubbles, colorOr(color));
}

std::shared_ptr<BubblesTransition> Script::createBubblesIn(double duration,
                                                           std::optional<int32_t> color) {
    return std::make_shared<BubblesTransition>(Transition::IN, duration, kBubbles, colorOr(color));
}

std::shared_ptr<BlindsTransition> Script::createBlindsOut(double duration,
                                                          std::optional<int32_t> color) {
    return std::make_shared<BlindsTransition>(Transition::OUT, duration, kBlinds, colorOr(color));
}

std::shared_ptr<BlindsTransition> Script::createBlindsIn(double duration,
                                                         std::optional<int32_t> color) {
    return std::make_shared<BlindsTransition>(Transition::IN, duration, kBlinds, colorOr(color));
}

std::shared_ptr<RectangleTransition> Script::createRectangleOut(double duration,
                                                                std::optional<int32_t> color) {
    return std::make_shared<RectangleTransition>(Transition::OUT, duration, colorOr(color));
}

std::shared_ptr<RectangleTransition> Script::createRectangleIn(double duration,
                                                               std::optional<int32_t> color) {
    return std::make_shared<RectangleTransition>(Transition::IN, duration, colorOr(color));
}

std::shared_ptr<SlideTransition> Script::createSlideTransition(double duration,
                                                               const std::string& direction) {
    std::shared_ptr<kit::Sprite> master = engine ? engine->master : nullptr;
    std::shared_ptr<kit::Shape> colorLayer = engine ? engine->colorLayer : nullptr;
    return std::make_shared<SlideTransition>(master, colorLayer, duration, direction);
}

std::shared_ptr<SlideTransition> Script::createSlideUpTransition(double duration) {
    return createSlideTransition(duration, SlideTransition::SLIDE_UP);
}

std::shared_ptr<SlideTransition> Script::createSlideDownTransition(double duration) {
    return createSlideTransition(duration, SlideTransition::SLIDE_DOWN);
}

std::shared_ptr<SlideTransition> Script::createSlideLeftTransition(double duration) {
    return createSlideTransition(duration, SlideTransition::SLIDE_LEFT);
}

std::shared_ptr<SlideTransition> Script::createSlideRightTransition(double duration) {
    return createSlideTransition(duration, SlideTransition::SLIDE_RIGHT);
}

std::shared_ptr<CrossfadeTransition> Script::createCrossfadeTransition(double duration) {
    return std::make_shared<CrossfadeTransition>(engine ? engine->root : nullptr, duration);
}

std::shared_ptr<FadeOutTransition> Script::createFadeOut(double duration,
                                                         std::optional<int32_t> color) {
    return std::make_shared<FadeOutTransition>(duration, colorOr(color));
}

std::shared_ptr<FadeInTransition> Script::createFadeIn(double duration,
                                                       std::optional<int32_t> color) {
    return std::make_shared<FadeInTransition>(duration, colorOr(color));
}

std::shared_ptr<CircleTransition> Script::createCircleOut(double duration,
                                                          std::optional<int32_t> color) {
    return std::make_shared<CircleTransition>(Transition::OUT, duration, colorOr(color));
}

std::shared_ptr<CircleTransition> Script::createCircleIn(double duration,
                                                         std::optional<int32_t> color) {
    return std::make_shared<CircleTransition>(Transition::IN, duration, colorOr(color));
}

void Script::describeTransitionFunctions(rt::ClassBuilder<Script>& c) {
    c.staticMethod("createPixelizeOut", &Script::createPixelizeOut);
    c.staticMethod("createPixelizeIn", &Script::createPixelizeIn);
    c.staticMethod("createBubblesOut", &Script::createBubblesOut);
    c.staticMethod("createBubblesIn", &Script::createBubblesIn);
    c.staticMethod("createBlindsOut", &Script::createBlindsOut);
    c.staticMethod("createBlindsIn", &Script::createBlindsIn);
    c.staticMethod("createRectangleOut", &Script::createRectangleOut);
    c.staticMethod("createRectangleIn", &Script::createRectangleIn);
    c.staticMethod("createSlideTransition", &Script::createSlideTransition);
    c.staticMethod("createSlideUpTransition", &Script::createSlideUpTransition);
    c.staticMethod("createSlideDownTransition", &Script::createSlideDownTransition);
    c.staticMethod("createSlideLeftTransition", &Script::createSlideLeftTransition);
    c.staticMethod("createSlideRightTransition", &Script::createSlideRightTransition);
    c.staticMethod("createCrossfadeTransition", &Script::createCrossfadeTransition);
    c.staticMethod("createFadeOut", &Script::createFadeOut);
    c.staticMethod("createCircleOut", &Script::createCircleOut);
    c.staticMethod("createCircleIn", &Script::createCircleIn);
}

}  // namespace com::vennic::behavior
