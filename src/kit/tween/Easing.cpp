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
// Pulls back before it starts: by about a tenth of the change with the overshoot s = 1.70158.
double backIn(double t, double s) {
    return t * t * ((s + 1) * t - s);
}
double backIn(double t) {
    return backIn(t, 1.70158);
}
// easeInOut's half: the overshoot grows by 1.525, so that easeInOut, squeezing it into half the
// change, still pulls back by about a tenth of the change, as easeIn does.
double backInOutHalf(double t) {
    return backIn(t, 1.70158 * 1.525);
}
// A growing oscillation of the given period, a quarter period out of phase at the end:
// sin((t - 1 - period / 4) * 2pi / period), with both factors scaled by ten so that the period 0.3
// gives the usual constants exactly (10.75 and 2pi / 3).
double elasticIn(double t, double period) {
    return -std::exp2(10 * t - 10) *
           std::sin((10 * t - (10 + 2.5 * period)) * (2 * std::numbers::pi / (10 * period)));
}
double elasticIn(double t) {
    return elasticIn(t, 0.3);
}
// easeInOut's half: the period is half as long again (0.45 = 0.3 x 1.5), as in the common
// in-out equation.
double elasticInOutHalf(double t) {
    return elasticIn(t, 0.45);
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

// easeOut mirrors easeIn in time and value; easeInOut runs `half` (easeIn's curve, unless the
// family gives its own) over the first half and its mirror over the second, each squeezed into
// half the time and half the change.
double shaped(Curve in, Curve half, EaseKind kind, double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (kind) {
        case EaseKind::In:
            return in(t);
        case EaseKind::Out:
            return 1 - in(1 - t);
        case EaseKind::InOut:
            return t < 0.5 ? half(2 * t) / 2 : 1 - half(2 - 2 * t) / 2;
    }
    return t;
}

// The three shapes of one curve; `half` is the curve of easeInOut's halves.
std::array<EasingRef, 3> shapesOf(Curve in, Curve half) {
    std::array<EasingRef, 3> e;
    for (EaseKind kind : {EaseKind::In, EaseKind::Out, EaseKind::InOut})
        e[static_cast<int>(kind)] = std::make_shared<Easing>(
            [in, half, kind](double t) { return shaped(in, half, kind, t); });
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

#define CLATTER_EASING_CURVE(Family, curve, half)                               \
    const EasingRef& Family::ease(EaseKind kind) {                              \
        static const std::array<EasingRef, 3> shapes = shapesOf(&curve, &half); \
        return shapes[static_cast<int>(kind)];                                  \
    }
CLATTER_EASING_CURVE(Quad, quadIn, quadIn)
CLATTER_EASING_CURVE(Cubic, cubicIn, cubicIn)
CLATTER_EASING_CURVE(Quart, quartIn, quartIn)
CLATTER_EASING_CURVE(Quint, quintIn, quintIn)
CLATTER_EASING_CURVE(Sine, sineIn, sineIn)
CLATTER_EASING_CURVE(Expo, expoIn, expoIn)
CLATTER_EASING_CURVE(Circ, circIn, circIn)
CLATTER_EASING_CURVE(Back, backIn, backInOutHalf)
CLATTER_EASING_CURVE(Elastic, elasticIn, elasticInOutHalf)
CLATTER_EASING_CURVE(Bounce, bounceIn, bounceIn)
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
