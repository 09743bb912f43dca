#pragma once
// An easing function of the tween kit: maps the elapsed fraction of a tween (0 to 1) to the
// fraction of the change applied. `Linear.easeNone` is the identity and the default.
//
// The families below each come as easeIn (slow start), easeOut (slow end) and easeInOut (slow at
// both ends), in the forms of the common easing equations: easeOut is easeIn mirrored, and
// easeInOut runs easeIn and easeOut in half the time and half the change each, except that the
// halves of Back's easeInOut take an overshoot 1.525 times as large and those of Elastic's the
// period 0.45 in place of 0.3. Every one of them gives exactly 0 at 0 and exactly 1 at 1; Back
// and Elastic leave the range 0 to 1 in between (they overshoot), Bounce rebounds within it.
// Game code takes them as values (`kit::Quad::easeOut()`); scripts may also name them
// ("Quad.easeOut").

#include <functional>
#include <string_view>

#include "rt/Runtime.h"

namespace kit {

class Easing : public rt::Object {
    RT_CLASS(Easing)
public:
    explicit Easing(std::function<double(double)> f) : f_(std::move(f)) {}
    double apply(double t) const { return f_ ? f_(t) : t; }

    // The easing called `name` ("Linear.easeNone", "Quad.easeIn", ... "Bounce.easeInOut");
    // null, with a trace, for a name that is not one of them.
    static std::shared_ptr<Easing> named(std::string_view name);
    // The easing a script passed: an easing object, or the text name of one (traced when
    // unknown); null (which tweens read as linear) for anything else.
    static std::shared_ptr<Easing> of(const rt::Value& v);

private:
    std::function<double(double)> f_;
};

using EasingRef = std::shared_ptr<Easing>;

// The shapes an easing family can take.
enum class EaseKind { In, Out, InOut };

// One family of easings, given by its easeIn curve (and, for Back and Elastic, the curve of
// easeInOut's halves); easeOut and easeInOut are made from that.
#define CLATTER_EASING_FAMILY(Family)                                         \
    class Family {                                                            \
    public:                                                                   \
        static const EasingRef& easeIn() { return ease(EaseKind::In); }       \
        static const EasingRef& easeOut() { return ease(EaseKind::Out); }     \
        static const EasingRef& easeInOut() { return ease(EaseKind::InOut); } \
        static const EasingRef& ease(EaseKind kind);                          \
    };

CLATTER_EASING_FAMILY(Quad)
CLATTER_EASING_FAMILY(Cubic)
CLATTER_EASING_FAMILY(Quart)
CLATTER_EASING_FAMILY(Quint)
CLATTER_EASING_FAMILY(Sine)
CLATTER_EASING_FAMILY(Expo)
CLATTER_EASING_FAMILY(Circ)
CLATTER_EASING_FAMILY(Back)
CLATTER_EASING_FAMILY(Elastic)
CLATTER_EASING_FAMILY(Bounce)

#undef CLATTER_EASING_FAMILY

// The identity; its three shapes are the identity too.
class Linear {
public:
    static const EasingRef& easeNone();
    static const EasingRef& easeIn() { return easeNone(); }
    static const EasingRef& easeOut() { return easeNone(); }
    static const EasingRef& easeInOut() { return easeNone(); }
};

}  // namespace kit
