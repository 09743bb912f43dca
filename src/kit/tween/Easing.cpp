#include "kit/tween/Easing.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

namespace kit {

namespace {

using Curve = double (*)(double);

// The easeIn curves, on 0 < t < 1 (the ends are fixed by `shaped`).
double quadIn(double t) {
    return t * t;
}
double cubicIn(double t) {
    return t * t * t;
}
double quartIn(double t) {
    return t * t * t * t;
}
double quintIn(double t) {
    return t * t * t * t * t;
}
double sineIn(double t) {
    return 1 - std::cos(t * std::numbers::pi / 2);
}
double expoIn(double t) {
    return std::exp2(10 * t - 10);
}
double circIn(double t) {
    return 1 - std::sqrt(1 - t * t);
}
// Pulls back by about a tenth of the change before it starts.
double backIn(double t) {
    constexpr double s = 1.70158;
    return t * t * ((s + 1) * t - s);
}
// A growing oscillation of period 0.3.
double elasticIn(double t) {
    return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75) * (2 * std::numbers::pi / 3));
}
// Four parabolic bounces of shrinking height, landing at 1 (this is the easeOut shape).
double bounceOut(double t) {
    constexpr double k = 7.5625, d = 2.75;
    auto arc = [t](double centre, double height) {
        const double u = t - centre / d;
        return k * u * u + height;
    };
    if (t < 1 / d) return k * t * t;
    if (t < 2 / d) return arc(1.5, 0.75);
    if (t < 2.5 / d) return arc(2.25, 0.9375);
    return arc(2.625, 0.984375);
}
double bounceIn(double t) {
    return 1 - bounceOut(1 - t);
}

// easeOut mirrors easeIn in time and value; easeInOut runs easeIn over the first half and
// easeOut over the second, each squeezed into half the time and half the change.
double shaped(Curve in, EaseKind kind, double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (kind) {
        case EaseKind::In:
            return in(t);
        case EaseKind::Out:
            return 1 - in(1 - t);
        case EaseKind::InOut:
            return t < 0.5 ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
    }
    return t;
}

// The three shapes of one curve.
std::array<EasingRef, 3> shapesOf(Curve in) {
    std::array<EasingRef, 3> e;
    for (EaseKind kind : {EaseKind::In, EaseKind::Out, EaseKind::InOut})
        e[static_cast<int>(kind)] =
            std::make_shared<Easing>([in, kind](double t) { return shaped(in, kind, t); });
    return e;
}

struct Named {
    std::string_view family;
    const EasingRef& (*ease)(EaseKind);
};

const Named kFamilies[] = {
    {"Quad", &Quad::ease},     {"Cubic", &Cubic::ease}, {"Quart", &Quart::ease},
    {"Quint", &Quint::ease},   {"Sine", &Sine::ease},   {"Expo", &Expo::ease},
    {"Circ", &Circ::ease},     {"Back", &Back::ease},   {"Elastic", &Elastic::ease},
    {"Bounce", &Bounce::ease},
};

}  // namespace

#define CLATTER_EASING_CURVE(Family, curve)                              \
    const EasingRef& Family::ease(EaseKind kind) {                       \
        static const std::array<EasingRef, 3> shapes = shapesOf(&curve); \
        return shapes[static_cast<int>(kind)];                           \
    }
CLATTER_EASING_CURVE(Quad, quadIn)
CLATTER_EASING_CURVE(Cubic, cubicIn)
CLATTER_EASING_CURVE(Quart, quartIn)
CLATTER_EASING_CURVE(Quint, quintIn)
CLATTER_EASING_CURVE(Sine, sineIn)
CLATTER_EASING_CURVE(Expo, expoIn)
CLATTER_EASING_CURVE(Circ, circIn)
CLATTER_EASING_CURVE(Back, backIn)
CLATTER_EASING_CURVE(Elastic, elasticIn)
CLATTER_EASING_CURVE(Bounce, bounceIn)
#undef CLATTER_EASING_CURVE

const EasingRef& Linear::easeNone() {
    static const EasingRef e = std::make_shared<Easing>([](double t) { return t; });
    return e;
}

EasingRef Easing::named(std::string_view name) {
    const size_t dot = name.find('.');
    if (dot != std::string_view::npos) {
        const std::string_view fam = name.substr(0, dot), shape = name.substr(dot + 1);
        if (fam == "Linear" && (shape == "easeNone" || shape == "easeIn" || shape == "easeOut" ||
                                shape == "easeInOut"))
            return Linear::easeNone();
        for (const Named& n : kFamilies) {
            if (n.family != fam) continue;
            if (shape == "easeIn") return n.ease(EaseKind::In);
            if (shape == "easeOut") return n.ease(EaseKind::Out);
            if (shape == "easeInOut") return n.ease(EaseKind::InOut);
        }
    }
    rt::trace("Easing", 0, "No easing named " + std::string(name));
    return nullptr;
}

EasingRef Easing::of(const rt::Value& v) {
    if (v.isText()) return named(v.asText());
    return v.as<Easing>();
}

RT_DEFINE_CLASS(Easing, "kit.Easing", rt::Object) {
    c.method("apply", &Easing::apply);
    c.staticMethod(
        "named", +[](std::string name) { return Easing::named(name); });
}

}  // namespace kit
