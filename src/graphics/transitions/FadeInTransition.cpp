#include "graphics/transitions/FadeInTransition.h"

#include "engine/Engine.h"
#include "kit/display/Shape.h"
#include "kit/display/Sprite.h"
#include "kit/tween/Tweener.h"

namespace com::vennic::graphics::transitions {

FadeInTransition::FadeInTransition(double duration, std::optional<int32_t> color)
    : Transition(duration), color(color.value_or(static_cast<int32_t>(0xFF000000u))) {
    direction = IN;
}

void FadeInTransition::start() {
    active = true;
    rect_ = std::make_shared<kit::Shape>();
    auto argb = static_cast<uint32_t>(color);
    rect_->graphics->beginFill(static_cast<int32_t>(argb & 0xFFFFFF), ((argb >> 24) & 255) / 255.0);
    rect_->graphics->drawRect(0, 0, Engine::screenWidth * Engine::SCALE,
                              Engine::screenHeight * Engine::SCALE);
    rect_->graphics->endFill();
    if (Engine::engine && Engine::engine->transitionLayer)
        Engine::engine->transitionLayer->addChild(rect_);
    // The tween holds this transition only weakly: a transition dropped before its fade ends is
    // not kept alive by the tween kit.
    std::weak_ptr<rt::Object> self = weak_from_this();
    kit::Tweener::tween(rect_, duration, {{"alpha", 0.0}})
        ->onComplete(rt::fn([self] {
            if (auto t = std::static_pointer_cast<FadeInTransition>(self.lock())) t->complete = true;
        }));
}

void FadeInTransition::cleanup() {
    if (rect_) {
        kit::Tweener::stop(rect_);
        if (auto parent = rect_->parentRef()) parent->removeChild(rect_);
        rect_ = nullptr;
    }
}

RT_DEFINE_CLASS(FadeInTransition, "com.vennic.graphics.transitions.FadeInTransition", Transition) {
    c.ctor<double, std::optional<int32_t>>();
    c.field("color", &FadeInTransition::color);
}

}  // namespace com::vennic::graphics::transitions
