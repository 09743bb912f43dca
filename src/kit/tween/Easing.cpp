#include "kit/tween/Easing.h"

namespace kit {

const EasingRef& Linear::easeNone() {
    static const EasingRef e = std::make_shared<Easing>([](double t) { return t; });
    return e;
}

RT_DEFINE_CLASS(Easing, "kit.Easing", rt::Object) {
    c.method("apply", &Easing::apply);
}

}  // namespace kit
