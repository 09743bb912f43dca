// The scripting functions that make scene transitions with the engine's standard settings.

#include <cmath>
#include <cstdint>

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

// The block size pixelize uses when the script gives none. The out transition grows blocks from 1
// to this size, and the in transition shrinks them from this size back to 1.
constexpr int32_t kDefaultPixelSize = 15;
// The count passed to every bubbles transition, right after the duration.
constexpr int32_t kBubbles = 50;
// The count passed to every blinds transition, right after the duration.
constexpr int32_t kBlinds = 10;

// A missing colour becomes the bit pattern 0xFF000000 read as a signed 32-bit value, which is
// -16777216.
int32_t colorOr(std::optional<int32_t> color) {
    return color.value_or(static_cast<int32_t>(0xFF000000u));
}

// A colour given by name: an Int as it is, a Float cut toward zero and kept to its low 32 bits
// (0xFFFFFFFF arrives as 4294967295.0), none (or a Float that is not finite) left out.
std::optional<int32_t> colorArgument(const rt::Value& v) {
    // A null colour is left out, so the maker falls back to colorOr's default.
    if (v.isNull()) return std::nullopt;
    // Trace of a Float: 4294967295.0 truncates to itself, fmod leaves it as 4294967295, and
    // through int64 and uint32 it becomes 0xFFFFFFFF, which is -1 as int32. -1.5 truncates to -1,
    // fmod keeps the sign, and the uint32 cast wraps it to 0xFFFFFFFF, also -1. 4294967301.0 wraps
    // to 5.
    if (v.isFloat()) {
        double d = std::trunc(v.asFloat());
        // Infinity and NaN are left out before any integer cast, because casting them would be
        // undefined behaviour.
        if (!std::isfinite(d)) return std::nullopt;
        return static_cast<int32_t>(
            static_cast<uint32_t>(static_cast<int64_t>(std::fmod(d, 4294967296.0))));
    }
    // Every value that is neither null nor Float is converted by the runtime's int32 conversion.
    return rt::Conv<int32_t>::from(v);
}

// The by-name form of a maker of (duration, colour), whose colour may also come as a Float.
template <auto maker>
auto withColorArgument() {
    // The colour parameter is taken as a raw rt::Value so that a Float can arrive. The leading
    // plus turns the capture-free lambda into a plain function pointer, which is registered like
    // the direct method pointers.
    return +[](double duration, rt::Value color) { return maker(duration, colorArgument(color)); };
}

}  // namespace

// Runs from pixel size 1 up to the given size, or 15 when none is given.
std::shared_ptr<PixelizeTransition> Script::createPixelizeOut(double duration,
                                                              std::optional<int32_t> pixelSize) {
    return std::make_shared<PixelizeTransition>(duration, 1, pixelSize.value_or(kDefaultPixelSize));
}

// The mirror of createPixelizeOut: runs from the given size, or 15, down to 1.
std::shared_ptr<PixelizeTransition> Script::createPixelizeIn(double duration,
                                                             std::optional<int32_t> pixelSize) {
    return std::make_shared<PixelizeTransition>(duration, pixelSize.value_or(kDefaultPixelSize), 1);
}

// Only the direction differs between the Out and In makers of each kind. The colour passes through
// colorOr, so one that is left out gets the default.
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

// No count is passed here; only the direction, duration and colour.
std::shared_ptr<RectangleTransition> Script::createRectangleOut(double duration,
                                                                std::optional<int32_t> color) {
    return std::make_shared<RectangleTransition>(Transition::OUT, duration, colorOr(color));
}

std::shared_ptr<RectangleTransition> Script::createRectangleIn(double duration,
                                                               std::optional<int32_t> color) {
    return std::make_shared<RectangleTransition>(Transition::IN, duration, colorOr(color));
}

// Without an engine, the transition is still made, but with a null master sprite and a null colour
// layer.
std::shared_ptr<SlideTransition> Script::createSlideTransition(double duration,
                                                               const std::string& direction) {
    std::shared_ptr<kit::Sprite> master = engine ? engine->master : nullptr;
    std::shared_ptr<kit::Shape> colorLayer = engine ? engine->colorLayer : nullptr;
    return std::make_shared<SlideTransition>(master, colorLayer, duration, direction);
}

// The four slide makers differ only in the SlideTransition direction constant they pass.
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

// Crossfades the engine's root, or null when there is no engine.
std::shared_ptr<CrossfadeTransition> Script::createCrossfadeTransition(double duration) {
    return std::make_shared<CrossfadeTransition>(engine ? engine->root : nullptr, duration);
}

// Fades take no direction argument; the fade-out and fade-in classes themselves set the direction.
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

// Registers each maker under its own name as a static method callable by name.
void Script::describeTransitionFunctions(rt::ClassBuilder<Script>& c) {
    // The pixelize makers are registered directly, so their optional size has no Float path like
    // the one colours have.
    c.staticMethod("createPixelizeOut", &Script::createPixelizeOut);
    c.staticMethod("createPixelizeIn", &Script::createPixelizeIn);
    // The makers that take a colour take it as withColorArgument reads it.
    c.staticMethod("createBubblesOut", withColorArgument<&Script::createBubblesOut>());
    c.staticMethod("createBubblesIn", withColorArgument<&Script::createBubblesIn>());
    c.staticMethod("createBlindsOut", withColorArgument<&Script::createBlindsOut>());
    c.staticMethod("createBlindsIn", withColorArgument<&Script::createBlindsIn>());
    c.staticMethod("createRectangleOut", withColorArgument<&Script::createRectangleOut>());
    c.staticMethod("createRectangleIn", withColorArgument<&Script::createRectangleIn>());
    // createSlideTransition takes the direction as free text, unchecked here.
    c.staticMethod("createSlideTransition", &Script::createSlideTransition);
    c.staticMethod("createSlideUpTransition", &Script::createSlideUpTransition);
    c.staticMethod("createSlideDownTransition", &Script::createSlideDownTransition);
    c.staticMethod("createSlideLeftTransition", &Script::createSlideLeftTransition);
    c.staticMethod("createSlideRightTransition", &Script::createSlideRightTransition);
    c.staticMethod("createCrossfadeTransition", &Script::createCrossfadeTransition);
    c.staticMethod("createFadeOut", withColorArgument<&Script::createFadeOut>());
    c.staticMethod("createFadeIn", withColorArgument<&Script::createFadeIn>());
    c.staticMethod("createCircleOut", withColorArgument<&Script::createCircleOut>());
    c.staticMethod("createCircleIn", withColorArgument<&Script::createCircleIn>());
}

}  // namespace com::vennic::behavior
