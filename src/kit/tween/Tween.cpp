/*
 * Holds a tween's settings. Each setter stores its value and returns the tween itself through
 * shared_from_this, so a Tween must be owned by a shared_ptr, as Tweener::tween makes it.
 */
#include "kit/tween/Tween.h"

namespace kit {

Tween::Tween(rt::Ref target, double duration, std::vector<Property> properties, double startTime)
    : target_(std::move(target)),
      duration_(duration > 0 ? duration : 0),
      properties_(std::move(properties)),
      startTime_(startTime),
      easing_(Linear::easeNone()) {}

std::shared_ptr<Tween> Tween::ease(const EasingRef& easing) {
    // Keeping easing_ non-null lets update call apply on it without a check.
    easing_ = easing ? easing : Linear::easeNone();
    return std::static_pointer_cast<Tween>(shared_from_this());
}

std::shared_ptr<Tween> Tween::onComplete(const rt::FunctionRef& f) {
    onComplete_ = f;
    return std::static_pointer_cast<Tween>(shared_from_this());
}

std::shared_ptr<Tween> Tween::onUpdate(const rt::FunctionRef& f) {
    onUpdate_ = f;
    return std::static_pointer_cast<Tween>(shared_from_this());
}

RT_DEFINE_CLASS(Tween, "kit.Tween", rt::Object) {
    c.method("ease", &Tween::ease);
    c.method("onComplete", &Tween::onComplete);
    c.method("onUpdate", &Tween::onUpdate);
}

}  // namespace kit
