/*
 * Checks the easing curves against values worked out independently, at both ends and at the
 * quarter points, and checks each curve's shape: a slow start or end, symmetry of the in-out
 * curve, and whether it leaves 0..1. It also checks that a dotted name or a script value finds the
 * same easing as the direct call, that unknown names are traced, and that a tween follows an
 * easing chosen by name. The table of families drives the first two tests, and sampled scans a
 * curve for its lowest and highest values.
 */
#include <gtest/gtest.h>

#include <string>

#include "kit/app/Lib.h"
#include "kit/tween/Tweener.h"

using kit::EaseKind;
using kit::EasingRef;

namespace {

// Each shape's value at 0.25, 0.5 and 0.75, from the common easing equations (computed apart
// from this code): easeIn f; easeOut 1 - f(1 - t); easeInOut f(2t) / 2 on the first half and its
// mirror on the second, where Back's easeInOut takes the overshoot 1.70158 x 1.525 and Elastic's
// the period 0.45.
struct Family {
    std::string name;
    // Returns the family's shared easing for a kind, so results can be compared by identity with
    // what a name lookup gives.
    const EasingRef& (*ease)(EaseKind);
    // Expected values at t = 0.25, 0.5 and 0.75 in that order; for Quad, easeIn at 0.25 is 0.25² =
    // 0.0625, easeOut is 1 − 0.75² = 0.4375, and easeInOut is (0.5)² / 2 = 0.125.
    double in[3], out[3], inOut[3];
    bool overshoots;  // leaves 0..1 on the way (easeIn below 0, easeOut above 1)
};

const Family kFamilies[] = {
    {"Quad",
     &kit::Quad::ease,
     {0.0625, 0.25, 0.5625},
     {0.4375, 0.75, 0.9375},
     {0.125, 0.5, 0.875},
     false},
    {"Cubic",
     &kit::Cubic::ease,
     {0.015625, 0.125, 0.421875},
     {0.578125, 0.875, 0.984375},
     {0.0625, 0.5, 0.9375},
     false},
    {"Quart",
     &kit::Quart::ease,
     {0.00390625, 0.0625, 0.31640625},
     {0.68359375, 0.9375, 0.99609375},
     {0.03125, 0.5, 0.96875},
     false},
    {"Quint",
     &kit::Quint::ease,
     {0.0009765625, 0.03125, 0.2373046875},
     {0.7626953125, 0.96875, 0.9990234375},
     {0.015625, 0.5, 0.984375},
     false},
    {"Sine",
     &kit::Sine::ease,
     {0.076120467488713, 0.29289321881345, 0.61731656763491},
     {0.38268343236509, 0.70710678118655, 0.92387953251129},
     {0.14644660940673, 0.5, 0.85355339059327},
     false},
    {"Expo",
     &kit::Expo::ease,
     {0.0055242717280199, 0.03125, 0.17677669529664},
     {0.82322330470336, 0.96875, 0.99447572827198},
     {0.015625, 0.5, 0.984375},
     false},
    {"Circ",
     &kit::Circ::ease,
     {0.031754163448146, 0.13397459621556, 0.33856217223385},
     {0.66143782776615, 0.86602540378444, 0.96824583655185},
     {0.066987298107781, 0.5, 0.93301270189222},
     false},
    {"Back",
     &kit::Back::ease,
     {-0.0641365625, -0.0876975, 0.1825903125},
     {0.8174096875, 1.0876975, 1.0641365625},
     {-0.09968184375, 0.5, 1.09968184375},
     true},
    {"Elastic",
     &kit::Elastic::ease,
     {-0.0055242717280199, -0.015625, 0.088388347648318},
     {0.91161165235168, 1.015625, 1.005524271728},
     {0.011969444423734, 0.5, 0.98803055557627},
     true},
    {"Bounce",
     &kit::Bounce::ease,
     {0.02734375, 0.234375, 0.52734375},
     {0.47265625, 0.765625, 0.97265625},
     {0.1171875, 0.5, 0.8828125},
     false},
};

struct Extremes {
    // Starts out of range in both directions so the first sample replaces both.
    double lo = 1e9, hi = -1e9;
};

// Samples 1001 evenly spaced points from 0 to 1, ends included, and keeps the extremes; an
// overshoot only shows if one of these points leaves 0..1.
Extremes sampled(const EasingRef& e) {
    Extremes x;
    for (int i = 0; i <= 1000; ++i) {
        const double v = e->apply(i / 1000.0);
        x.lo = std::min(x.lo, v);
        x.hi = std::max(x.hi, v);
    }
    return x;
}

}  // namespace

TEST(Easing, EachFamilyAtItsEndsAndQuartersAndItsShape) {
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        const EasingRef &in = f.ease(EaseKind::In), &out = f.ease(EaseKind::Out),
                        &inOut = f.ease(EaseKind::InOut);
        for (const EasingRef& e : {in, out, inOut}) {
            // The ends are compared exactly, not within a tolerance.
            EXPECT_EQ(e->apply(0), 0);
            EXPECT_EQ(e->apply(1), 1);
        }
        for (int i = 0; i < 3; ++i) {
            const double t = 0.25 * (i + 1);
            EXPECT_NEAR(in->apply(t), f.in[i], 1e-12) << "easeIn at " << t;
            EXPECT_NEAR(out->apply(t), f.out[i], 1e-12) << "easeOut at " << t;
            EXPECT_NEAR(inOut->apply(t), f.inOut[i], 1e-12) << "easeInOut at " << t;
        }
        // easeIn starts slowly, easeOut ends slowly.
        EXPECT_LT(in->apply(0.1), 0.1);
        EXPECT_GT(out->apply(0.9), 0.9);
        // easeInOut is point-symmetric about the middle.
        for (double t : {0.1, 0.3, 0.45})
            EXPECT_NEAR(inOut->apply(t) + inOut->apply(1 - t), 1, 1e-9) << t;

        const Extremes a = sampled(in), b = sampled(out), c = sampled(inOut);
        // Overshooting families must leave 0..1 at some sampled point, and in-out must go both
        // below 0 and above 1; every other family must stay inside 0..1 at every sample.
        if (f.overshoots) {
            EXPECT_LT(a.lo, 0);
            EXPECT_GT(b.hi, 1);
            EXPECT_LT(c.lo, 0);
            EXPECT_GT(c.hi, 1);
        } else {
            for (const Extremes& x : {a, b, c}) {
                EXPECT_GE(x.lo, 0);
                EXPECT_LE(x.hi, 1);
            }
        }
    }
}

TEST(Easing, BounceReboundsOnTheWayIn) {
    // Its first bounce peaks and falls back before the second starts.
    const EasingRef& in = kit::Bounce::easeIn();
    // A monotone curve would give the larger value at 0.1, so this shows a fall between the two
    // samples.
    EXPECT_GT(in->apply(0.05), in->apply(0.1));
}

TEST(Easing, NamesGiveTheSameEasingsAsTheValues) {
    for (const Family& f : kFamilies) {
        // The name is the family's name, a dot and the kind, and it must give the very same easing
        // that the direct call returns.
        EXPECT_EQ(kit::Easing::named(f.name + ".easeIn"), f.ease(EaseKind::In)) << f.name;
        EXPECT_EQ(kit::Easing::named(f.name + ".easeOut"), f.ease(EaseKind::Out)) << f.name;
        EXPECT_EQ(kit::Easing::named(f.name + ".easeInOut"), f.ease(EaseKind::InOut)) << f.name;
    }
    // Linear is looked up only under easeNone.
    EXPECT_EQ(kit::Easing::named("Linear.easeNone"), kit::Linear::easeNone());
    EXPECT_EQ(kit::Easing::of(rt::Value("Back.easeOut")), kit::Back::easeOut());
    EXPECT_EQ(kit::Easing::of(rt::Value(kit::Sine::easeIn())), kit::Sine::easeIn());
    // A value may be a name or an easing; a null value gives no easing.
    EXPECT_EQ(kit::Easing::of(rt::Value()), nullptr);
}

TEST(Easing, AnUnknownNameIsTracedAndGivesNoEasing) {
    // These cover an unknown kind, an unknown family, a family name in the wrong case and a family
    // with no kind; each gives null and exactly one trace line naming it.
    for (const char* name : {"Quad.easeSideways", "Wobble.easeIn", "quad.easeIn", "Quad"}) {
        rt::TraceCapture trace;
        EXPECT_EQ(kit::Easing::named(name), nullptr) << name;
        ASSERT_EQ(trace.lines().size(), 1u) << name;
        EXPECT_TRUE(trace.contains(name));
    }
}

namespace easingtest {
// Holds a single double field registered under the name "x", so the tweener can reach it by name.
class Dial : public rt::Object {
    RT_CLASS(Dial)
public:
    double x = 0;
};
RT_DEFINE_CLASS(Dial, "easingtest.Dial", rt::Object) {
    c.field("x", &Dial::x);
}
}  // namespace easingtest

TEST(Easing, ATweenByNameFollowsThatCurve) {
    double now = 10;
    // The clock counts in seconds, and the tween starts at 10.
    kit::Tweener::setClock([&now] { return now; });
    auto dial = std::make_shared<easingtest::Dial>();
    kit::Tweener::tween(dial, 2.0, {{"x", 100.0}})
        ->ease(kit::Easing::of(rt::Value("Cubic.easeOut")));
    now = 11;
    kit::Tweener::update();
    EXPECT_NEAR(dial->x, 87.5, 1e-9);
    now = 12;
    kit::Tweener::update();
    EXPECT_DOUBLE_EQ(dial->x, 100);
    // Stopping every tween and restoring the default clock keeps later tests from seeing this one.
    kit::Tweener::stopAll();
    kit::Tweener::setClock(nullptr);
}
