#include <gtest/gtest.h>

#include <string>

#include "kit/app/Lib.h"
#include "kit/tween/Tweener.h"

using kit::EaseKind;
using kit::EasingRef;

namespace {

struct Family {
    std::string name;
    const EasingRef& (*ease)(EaseKind);
    double inAtHalf;
    double outAtHalf;
    bool overshoots;  // leaves 0..1 on the way (easeIn below 0, easeOut above 1)
};

const Family kFamilies[] = {
    {"Quad", &kit::Quad::ease, 0.25, 0.75, false},
    {"Cubic", &kit::Cubic::ease, 0.125, 0.875, false},
    {"Quart", &kit::Quart::ease, 0.0625, 0.9375, false},
    {"Quint", &kit::Quint::ease, 0.03125, 0.96875, false},
    {"Sine", &kit::Sine::ease, 0.29289321881345, 0.70710678118655, false},
    {"Expo", &kit::Expo::ease, 0.03125, 0.96875, false},
    {"Circ", &kit::Circ::ease, 0.13397459621556, 0.86602540378444, false},
    {"Back", &kit::Back::ease, -0.0876975, 1.0876975, true},
    {"Elastic", &kit::Elastic::ease, -0.015625, 1.015625, true},
    {"Bounce", &kit::Bounce::ease, 0.234375, 0.765625, false},
};

struct Extremes {
    double lo = 1e9, hi = -1e9;
};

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

TEST(Easing, EachFamilyAtItsEndsAndMiddleAndItsShape) {
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        const EasingRef &in = f.ease(EaseKind::In), &out = f.ease(EaseKind::Out),
                        &inOut = f.ease(EaseKind::InOut);
        for (const EasingRef& e : {in, out, inOut}) {
            EXPECT_EQ(e->apply(0), 0);
            EXPECT_EQ(e->apply(1), 1);
        }
        EXPECT_NEAR(in->apply(0.5), f.inAtHalf, 1e-9);
        EXPECT_NEAR(out->apply(0.5), f.outAtHalf, 1e-9);
        EXPECT_NEAR(inOut->apply(0.5), 0.5, 1e-9);
        // easeIn starts slowly, easeOut ends slowly.
        EXPECT_LT(in->apply(0.1), 0.1);
        EXPECT_GT(out->apply(0.9), 0.9);
        // easeInOut is point-symmetric about the middle.
        for (double t : {0.1, 0.3, 0.45})
            EXPECT_NEAR(inOut->apply(t) + inOut->apply(1 - t), 1, 1e-9) << t;

        const Extremes a = sampled(in), b = sampled(out), c = sampled(inOut);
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
    EXPECT_GT(in->apply(0.05), in->apply(0.1));
}

TEST(Easing, NamesGiveTheSameEasingsAsTheValues) {
    for (const Family& f : kFamilies) {
        EXPECT_EQ(kit::Easing::named(f.name + ".easeIn"), f.ease(EaseKind::In)) << f.name;
        EXPECT_EQ(kit::Easing::named(f.name + ".easeOut"), f.ease(EaseKind::Out)) << f.name;
        EXPECT_EQ(kit::Easing::named(f.name + ".easeInOut"), f.ease(EaseKind::InOut)) << f.name;
    }
    EXPECT_EQ(kit::Easing::named("Linear.easeNone"), kit::Linear::easeNone());
    EXPECT_EQ(kit::Easing::of(rt::Value("Back.easeOut")), kit::Back::easeOut());
    EXPECT_EQ(kit::Easing::of(rt::Value(kit::Sine::easeIn())), kit::Sine::easeIn());
    EXPECT_EQ(kit::Easing::of(rt::Value()), nullptr);
}

TEST(Easing, AnUnknownNameIsTracedAndGivesNoEasing) {
    for (const char* name : {"Quad.easeSideways", "Wobble.easeIn", "quad.easeIn", "Quad"}) {
        rt::TraceCapture trace;
        EXPECT_EQ(kit::Easing::named(name), nullptr) << name;
        ASSERT_EQ(trace.lines().size(), 1u) << name;
        EXPECT_TRUE(trace.contains(name));
    }
}

namespace easingtest {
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
    kit::Tweener::stopAll();
    kit::Tweener::setClock(nullptr);
}
