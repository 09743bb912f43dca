#pragma once
// An easing function of the tween kit: maps the elapsed fraction of a tween (0 to 1) to the
// fraction of the change applied. `Linear.easeNone` is the identity and the default.

#include <functional>

#include "rt/Runtime.h"

namespace kit {

class Easing : public rt::Object {
    RT_CLASS(Easing)
public:
    explicit Easing(std::function<double(double)> f) : f_(std::move(f)) {}
    double apply(double t) const { return f_ ? f_(t) : t; }

private:
    std::function<double(double)> f_;
};

using EasingRef = std::shared_ptr<Easing>;

class Linear {
public:
    static const EasingRef& easeNone();
};

}  // namespace kit
