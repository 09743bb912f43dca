/*
 * Checks the engine's general helpers: text and number conversions, clamping and rounding, angles
 * and distances, frame lists, option cycling, and searches that follow the runtime's equality
 * rule. It also covers colour channels, moves of objects whose x and y are reached by name,
 * display-list walks, the statics game code reads by name, and the seeded random source. Several
 * helpers keep shared state (a scratch point, a camera, statics), which the tests read after a
 * call or put back. ints and asInts convert between integer lists and runtime lists, and Spot is a
 * small registered object the by-name helpers can move.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kit/display/Sprite.h"
#include "kit/geom/Matrix.h"
#include "kit/geom/Point.h"
#include "models/actor/Collision.h"
#include "utils/Mathematics.h"
#include "utils/Random.h"
#include "utils/Utils.h"

using com::vennic::utils::Mathematics;
using com::vennic::utils::Utils;
using rt::Value;

namespace {

rt::ListRef ints(std::initializer_list<int32_t> v) {
    auto l = rt::List::make();
    for (int32_t i : v) l->push(Value(i));
    return l;
}

std::vector<int32_t> asInts(const rt::ListRef& l) {
    std::vector<int32_t> out;
    for (const auto& v : l->items()) out.push_back(rt::Conv<int32_t>::from(v));
    return out;
}

// An object with x and y, read and written by name like any game object.
class Spot : public rt::Object {
    RT_CLASS(Spot)
public:
    Spot(double x = 0, double y = 0) : x(x), y(y) {}
    double x, y;
};
// The registration declares the two fields under the class name test.Spot, which is what the
// by-name lookups find.
RT_DEFINE_CLASS(Spot, "test.Spot", rt::Object) {
    c.field("x", &Spot::x);
    c.field("y", &Spot::y);
}

}  // namespace

// Only the exact lowercase text counts; other cases, digits, an empty text and a leading space all
// give false.
TEST(Utils, ToBooleanIsTrueOnlyForExactlyTrue) {
    EXPECT_TRUE(Utils::toBoolean("true"));
    for (const char* t : {"True", "TRUE", "1", "yes", "", " true"})
        EXPECT_FALSE(Utils::toBoolean(t)) << t;
}

// With min above max the bounds are used the other way round, so (5, 10, 0) stays 5 and 12 becomes
// 10.
TEST(Utils, ClampTakesSwappedBoundsTheOtherWayRound) {
    struct Case {
        double value, min, max, want;
    } cases[] = {
        {5, 10, 0, 5}, {-3, 10, 0, 0}, {12, 10, 0, 10},  // swapped bounds
        {5, 0, 10, 5}, {-3, 0, 10, 0}, {12, 0, 10, 10},  // usual order
        {7, 3, 3, 3},                                    // equal bounds
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utils::clamp(c.value, c.min, c.max), c.want)
            << c.value << " " << c.min << " " << c.max;
    // scaleClamp keeps the result between its two output bounds, whatever their order.
    EXPECT_EQ(Utils::scaleClamp(20, 0, 10, 100, 0), 0);
    // The output range runs from 100 down to 0, so 20 maps to -100 and is held at 0, while 5 maps
    // to 50.
    EXPECT_EQ(Utils::scaleClamp(5, 0, 10, 100, 0), 50);
}

TEST(Utils, MathematicsRoundsHalvesAwayFromZero) {
    struct Case {
        double in;
        int32_t want;
    } cases[] = {{-0.5, -1}, {0.49, 0}, {2.5, 3}, {-2.5, -3}, {0, 0}, {-0.49, 0}, {1.5, 2}};
    for (const auto& c : cases) EXPECT_EQ(Mathematics::round(c.in), c.want) << c.in;
    EXPECT_EQ(Mathematics::clamp(5, 10, 20), 10);
    EXPECT_EQ(Mathematics::clamp(25, 10, 20), 20);
    EXPECT_DOUBLE_EQ(Mathematics::fclamp(0.5, 0, 1), 0.5);
}

// A target at (0, 10) is 90 degrees, and one at (1, -1) comes out as 315 rather than -45.
TEST(Utils, AngleRunsFromZeroToUnder360) {
    // Degrees per radian is the rounded constant DEG, so whole angles come out within 1e-11.
    EXPECT_NEAR(Utils::angle(0, 0, 0, 10), 90, 1e-11);
    EXPECT_NEAR(Utils::angle(0, 0, -1, -1), 225, 1e-11);
    EXPECT_EQ(Utils::angle(0, 0, 1, 0), 0);
    EXPECT_NEAR(Utils::angle(0, 0, 1, -1), 315, 1e-11);
}

// The third argument is a skip between listed frames: a skip of 1 steps by 2, so 1 to 6 gives 1,
// 3, 5 and 6 is passed over; equal ends give a single frame.
TEST(Utils, FramesStepsBothWaysAndIncludesTheEnd) {
    EXPECT_EQ(asInts(Utils::frames(5, 1)), (std::vector<int32_t>{5, 4, 3, 2, 1}));
    EXPECT_EQ(asInts(Utils::frames(1, 6, 1)), (std::vector<int32_t>{1, 3, 5}));
    EXPECT_EQ(asInts(Utils::frames(3, 3)), (std::vector<int32_t>{3}));
    // A negative skip would never advance; it counts as no skip.
    EXPECT_EQ(asInts(Utils::frames(1, 3, -4)), (std::vector<int32_t>{1, 2, 3}));
}

// Cycling follows the runtime's equality rule, so Value(2.0) finds the integer 2; a current value
// missing from the list gives the first option, and an empty list gives null.
TEST(Utils, NextAndPrevWalkTheOptions) {
    auto opts = ints({1, 2, 3});
    EXPECT_EQ(Utils::next(Value(3), opts, false).asInt(), 3) << "stays on the last";
    EXPECT_EQ(Utils::next(Value(3), opts).asInt(), 1) << "loops to the first";
    EXPECT_EQ(Utils::prev(Value(1), opts).asInt(), 3) << "loops to the last";
    EXPECT_EQ(Utils::prev(Value(1), opts, false).asInt(), 1);
    EXPECT_EQ(Utils::next(Value(9), opts).asInt(), 1) << "unknown current gives the first";
    EXPECT_EQ(Utils::next(Value(2.0), opts).asInt(), 3) << "numbers compare by value";
    EXPECT_TRUE(Utils::next(Value(1), rt::List::make()).isNull()) << "no options, no choice";
    // swap gives the second choice when the value equals the first, and the first choice for any
    // other value, as c shows.
    EXPECT_EQ(Utils::swap(Value("a"), Value("a"), Value("b")).asText(), "b");
    EXPECT_EQ(Utils::swap(Value("c"), Value("a"), Value("b")).asText(), "a");
}

// The list 1, 2, 1, 3, 1.0 loses all three values equal to 1 and keeps 2 and 3; after f is pushed,
// 3 sits at index 1.
TEST(Utils, SearchesUseTheEqualityRule) {
    auto l = ints({1, 2, 1, 3});
    l->push(Value(1.0));
    Utils::removeValueFromArray(l, Value(1));
    EXPECT_EQ(asInts(l), (std::vector<int32_t>{2, 3})) << "every equal element goes, Float 1.0 too";
    auto f = rt::fn([] {});
    l->push(Value(f));
    EXPECT_TRUE(Utils::contains(l, Value(f)));
    EXPECT_FALSE(Utils::contains(l, Value(rt::fn([] {})))) << "functions compare by identity";
    EXPECT_EQ(Utils::indexOf(l, Value(3)), 1);
    EXPECT_EQ(Utils::indexOf(l, Value("3")), -1) << "a text is not a number";
    EXPECT_EQ(Utils::indexOf(nullptr, Value(3)), -1);

    rt::StrMap m;
    m.set("a", Value(1));
    m.set("b", Value("x"));
    EXPECT_TRUE(Utils::mapContainsValue(m, Value("x")));
    EXPECT_FALSE(Utils::mapContainsValue(m, Value(2)));
    EXPECT_EQ(Utils::mapCount(m), 2);
    // Only the mode text keys gives keys; values come back for any other text, in the order the
    // entries were set.
    EXPECT_EQ(rt::toText(Value(Utils::mapToList(m, "keys"))), "[a,b]");
    EXPECT_EQ(rt::toText(Value(Utils::mapToList(m, "values"))), "[1,x]");
    EXPECT_EQ(rt::toText(Value(Utils::mapToList(m, "anything"))), "[1,x]");
    auto copy = Utils::copyMap(m);
    copy->set("a", Value(5));
    EXPECT_EQ(m.get("a").asInt(), 1) << "the copy is a new map";
}

// Each channel is blended on its own: 0x00 to 0xFF at 0.5 gives 0x7F, so the halfway 127.5 is cut
// down, and the shared alpha 0xFF stays.
TEST(Utils, ColoursSplitAndBlendByChannel) {
    EXPECT_EQ(static_cast<uint32_t>(Utils::colorLerp(static_cast<int32_t>(0xFF000000u),
                                                     static_cast<int32_t>(0xFFFFFFFFu), 0.5)),
              0xFF7F7F7Fu);
    EXPECT_EQ(Utils::colorLerp(1, 2, 0), 1);
    EXPECT_EQ(Utils::colorLerp(1, 2, 1.5), 2);
    EXPECT_EQ(Utils::colorLerp(1, 2), 2) << "without t the result is the target";
    EXPECT_EQ(Utils::getColorRGB(0x12, 0x34, 0x56), 0x123456);
    EXPECT_EQ(Utils::getRed(0x7F123456), 0x12);
    EXPECT_EQ(Utils::getGreen(0x7F123456), 0x34);
    EXPECT_EQ(Utils::getBlue(0x7F123456), 0x56);
}

// Touching or overlapping rectangles are 0 apart; otherwise the gap runs between the nearest edges
// or, diagonally, the nearest corners: (10,10) to (13,14) is sqrt(9 + 16) = 5.
TEST(Utils, RectangleDistances) {
    struct Case {
        double x1, y1, w1, h1, x2, y2, w2, h2, want;
    } cases[] = {
        {0, 0, 10, 10, 10, 0, 10, 10, 0},  // touching side by side (x2 = x1 + w1)
        {0, 0, 10, 10, 5, 5, 10, 10, 0},   // overlapping
        {0, 0, 10, 10, 0, 15, 10, 10, 5},  // below, overlapping horizontally
        {0, 15, 10, 10, 0, 0, 10, 10, 5},  // above
        {0, 0, 10, 10, 13, 14, 5, 5, 5},   // diagonal: corners (10,10) and (13,14)
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Utils::distanceRects(c.x1, c.y1, c.w1, c.h1, c.x2, c.y2, c.w2, c.h2),
                         c.want);
    // The point comes first, then the rectangle's x, y, width and height.
    EXPECT_DOUBLE_EQ(Utils::distanceRectPoint(5, 5, 0, 0, 10, 10), 0);
    EXPECT_DOUBLE_EQ(Utils::distanceRectPoint(10, 10, 0, 0, 10, 10), 0) << "edges are inside";
    EXPECT_DOUBLE_EQ(Utils::distanceRectPoint(5, 14, 0, 0, 10, 10), 4);
    EXPECT_DOUBLE_EQ(Utils::distanceRectPoint(13, 14, 0, 0, 10, 10), 5);
    EXPECT_DOUBLE_EQ(Utils::distanceRectPoint(-3, -4, 0, 0, 10, 10), 5);
}

TEST(Utils, GeometryMovesObjectsByName) {
    Spot s(0, 0);
    // stepTowards moves at most the step length toward the target: from 0 toward 10 by 3 gives 3,
    // and from there the target 4 is within reach.
    Utils::stepTowards(s, 10, 0, 3);
    EXPECT_DOUBLE_EQ(s.x, 3);
    Utils::stepTowards(s, 4, 0, 3);
    EXPECT_DOUBLE_EQ(s.x, 4) << "within reach it lands on the target";

    Spot anchor(0, 0), far(10, 0), near(1, 0);
    // anchorTo pulls an object outside the radius back onto the circle round the anchor and leaves
    // one inside untouched.
    Utils::anchorTo(far, anchor, 5);
    EXPECT_DOUBLE_EQ(far.x, 5);
    Utils::anchorTo(near, anchor, 5);
    EXPECT_DOUBLE_EQ(near.x, 1) << "inside the circle it stays";

    Spot r(10, 0);
    // By default the angle is added to the current one, turning (10, 0) by 90 to (0, 10); with
    // false, 180 becomes the new angle at the same distance of 10.
    Utils::rotateAround(r, anchor, 90);
    EXPECT_NEAR(r.x, 0, 1e-9);
    EXPECT_NEAR(r.y, 10, 1e-9);
    Utils::rotateAround(r, anchor, 180, false);
    EXPECT_NEAR(r.x, -10, 1e-9) << "absolute angle keeps the distance";

    Spot c(50, -5);
    Utils::clampInRect(c, 0, 0, 20, 20, 15);  // margin beyond half: bounds 15 and 5 swap
    EXPECT_DOUBLE_EQ(c.x, 15);
    EXPECT_DOUBLE_EQ(c.y, 5);

    // The object is placed at angle 180 and distance 2 from the point (1, 1): 1 + 2 cos 180 = -1
    // and 1 + 2 sin 180 = 1.
    Utils::angleXY(c, 180, 2, 1, 1);
    EXPECT_NEAR(c.x, -1, 1e-9);
    EXPECT_NEAR(c.y, 1, 1e-9);
}

TEST(Utils, StepsUseTheSharedScratchPoint) {
    Spot s(0, 0);
    Utils::stepTowards(s, 0, 10, 4);
    EXPECT_DOUBLE_EQ(Utils::point->y, 4) << "the scratch point holds the step taken";
    Spot anchor(0, 0), far(-8, 6);
    // (-8, 6) is 10 from the anchor; pulled in to 5 it becomes (-4, 3), which the scratch point
    // also holds.
    Utils::anchorTo(far, anchor, 5);
    EXPECT_DOUBLE_EQ(Utils::point->x, -4);
    EXPECT_DOUBLE_EQ(Utils::point->y, 3);
    EXPECT_DOUBLE_EQ(far.x, -4);
    EXPECT_DOUBLE_EQ(far.y, 3);

    Utils::setCamera(12.5, -3);
    EXPECT_DOUBLE_EQ(Utils::camera->x, 12.5);
    EXPECT_DOUBLE_EQ(Utils::camera->y, -3);
    Utils::resetCamera();
    EXPECT_DOUBLE_EQ(Utils::camera->x, 0);
    EXPECT_DOUBLE_EQ(Utils::camera->y, 0);
}

TEST(Utils, DisplayListCleanUpReachesEveryDescendant) {
    // root -> a (-> a1 -> a11, a2), b (empty container)
    auto root = std::make_shared<kit::Sprite>();
    auto a = std::make_shared<kit::Sprite>(), a1 = std::make_shared<kit::Sprite>(),
         a11 = std::make_shared<kit::Sprite>(), a2 = std::make_shared<kit::Sprite>(),
         b = std::make_shared<kit::Sprite>();
    root->addChild(a);
    root->addChild(b);
    a->addChild(a1);
    a->addChild(a2);
    a1->addChild(a11);

    // Both mouse flags are turned off on every sprite that has children, at any depth, while
    // childless ones keep theirs.
    Utils::demouse(root);
    for (auto* c : {root.get(), a.get(), a1.get()}) {
        EXPECT_FALSE(c->mouseChildren);
        EXPECT_FALSE(c->mouseEnabled);
    }
    for (auto* leaf : {a11.get(), a2.get(), b.get()}) {
        EXPECT_TRUE(leaf->mouseChildren) << "a container without children is left unchanged";
        EXPECT_TRUE(leaf->mouseEnabled);
    }

    // Each level is emptied, not just the root, so no descendant keeps a parent.
    Utils::removeAllChildren(root);
    EXPECT_EQ(root->numChildren(), 0);
    EXPECT_EQ(a->numChildren(), 0);
    EXPECT_EQ(a1->numChildren(), 0);
    for (auto* d : {a.get(), a1.get(), a11.get(), a2.get(), b.get()})
        EXPECT_EQ(d->parent(), nullptr) << "every descendant is detached";
}

// approach moves by at most the step in either direction; lerp without t gives the target; scale
// maps 5 in 0..10 onto 0..100; distanceSquared takes the two differences.
TEST(Utils, SmallNumberHelpers) {
    EXPECT_EQ(Utils::sign(-0.1), -1);
    EXPECT_EQ(Utils::sign(0), 0);
    EXPECT_EQ(Utils::sign(3), 1);
    EXPECT_DOUBLE_EQ(Utils::approach(1, 10, 4), 5);
    EXPECT_DOUBLE_EQ(Utils::approach(9, 10, 4), 10);
    EXPECT_DOUBLE_EQ(Utils::approach(10, 1, 4), 6);
    EXPECT_DOUBLE_EQ(Utils::lerp(2, 4, 0.5), 3);
    EXPECT_DOUBLE_EQ(Utils::lerp(2, 4), 4);
    EXPECT_DOUBLE_EQ(Utils::scale(5, 0, 10, 0, 100), 50);
    EXPECT_DOUBLE_EQ(Utils::distance(0, 0, 3, 4), 5);
    EXPECT_DOUBLE_EQ(Utils::distanceSquared(3, 4), 25);
}

// The statics kept for game code read by name with their first values; the number ones write by
// name into the statics the engine's own code sees.
TEST(Utils, GameCodeStaticsReadAndWriteByName) {
    // A class is described on first use; the game's class list does it for every class at start.
    Utils::staticClass();
    const rt::ClassInfo* cls = rt::resolveClass("com.vennic.utils.Utils");
    ASSERT_NE(cls, nullptr);
    struct Number {
        const char* name;
        double* var;
    };
    // Each number static starts at 0, and a write of 7.5 through its name reaches the C++
    // variable, which is set back to 0 for later tests; the name time reaches _time.
    for (const Number& n :
         {Number{"width", &Utils::width}, Number{"height", &Utils::height},
          Number{"elapsed", &Utils::elapsed}, Number{"time", &Utils::_time},
          Number{"_updateTime", &Utils::_updateTime}, Number{"_renderTime", &Utils::_renderTime},
          Number{"_gameTime", &Utils::_gameTime}, Number{"_flashTime", &Utils::_flashTime},
          Number{"_getSeed", &Utils::_getSeed}}) {
        SCOPED_TRACE(n.name);
        Value v = rt::getStatic(*cls, n.name);
        EXPECT_TRUE(v.isNumber());
        EXPECT_EQ(v.number(), 0);
        rt::setStatic(*cls, n.name, Value(7.5));
        EXPECT_EQ(*n.var, 7.5);
        *n.var = 0;
    }
    // The object statics start empty: no bounds or stage, an empty bitmap map, an identity matrix,
    // a sprite with no children, and a collision with no actor or points.
    EXPECT_TRUE(rt::getStatic(*cls, "bounds").isNull());
    EXPECT_TRUE(rt::getStatic(*cls, "stage").isNull());
    auto bitmap = rt::getStatic(*cls, "_bitmap").as<rt::StrMap>();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->size(), 0);
    auto m = rt::getStatic(*cls, "matrix").as<kit::Matrix>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(std::vector<double>({m->a, m->b, m->c, m->d, m->tx, m->ty}),
              std::vector<double>({1, 0, 0, 1, 0, 0}));
    auto sprite = rt::getStatic(*cls, "sprite").as<kit::Sprite>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->numChildren(), 0);
    auto collision = rt::getStatic(*cls, "collision").as<com::vennic::models::actor::Collision>();
    ASSERT_NE(collision, nullptr);
    EXPECT_EQ(collision->otherActor, nullptr);
    EXPECT_TRUE(collision->points->empty());
}

TEST(RandomTest, SeededSequencesRepeatAndStayInTheUnitInterval) {
    using com::vennic::utils::Random;
    // The same seed repeats the same 1000 values, all in [0, 1) and reaching close to both ends;
    // another seed changes the first value.
    Random::seed(42);
    std::vector<double> first;
    for (int i = 0; i < 1000; ++i) first.push_back(Random::next());
    Random::seed(42);
    double lowest = 1, highest = 0;
    for (int i = 0; i < 1000; ++i) {
        const double r = Random::next();
        EXPECT_EQ(r, first[i]);
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
    }
    EXPECT_GE(lowest, 0.0);
    EXPECT_LT(highest, 1.0);
    // Spread over the interval, not stuck in a corner of it.
    EXPECT_LT(lowest, 0.01);
    EXPECT_GT(highest, 0.99);
    Random::seed(43);
    EXPECT_NE(Random::next(), first[0]);
}
