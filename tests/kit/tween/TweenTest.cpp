/*
 * Checks the tweener's behaviour over time: values at given clock times, completion and update
 * callbacks, easing, pausing, stopping, takeover when a new tween claims the same property, int
 * fields, zero durations and misspelled property names. The Tweens fixture swaps in a hand-moved
 * clock, and at() moves it and runs one update step; Box exposes its fields by name so tweens can
 * reach them. SetUp and TearDown stop all tweens so no test sees another's. The last test uses the
 * application timer instead.
 */
#include <gtest/gtest.h>

#include "kit/app/Lib.h"
#include "kit/tween/Tweener.h"

using kit::Tweener;
using rt::Value;

namespace tweentest {

class Box : public rt::Object {
    RT_CLASS(Box)
public:
    double alpha = 1;
    double x = 0;
    double y = 0;
    // An int field, used to check that tweened values are cut to whole numbers.
    int32_t width = 0;
};

RT_DEFINE_CLASS(Box, "tweentest.Box", rt::Object) {
    c.field("alpha", &Box::alpha);
    c.field("x", &Box::x);
    c.field("y", &Box::y);
    c.field("width", &Box::width);
}

}  // namespace tweentest

using tweentest::Box;

namespace {

// A manual clock: tests move time by hand.
class Tweens : public ::testing::Test {
protected:
    void SetUp() override {
        // Stops tweens left by other tests before pointing the clock at now.
        Tweener::stopAll();
        Tweener::setClock([this] { return now; });
    }
    void TearDown() override {
        Tweener::stopAll();
        Tweener::setClock(nullptr);
    }
    void at(double t) {
        // Time is set before the step, so each update sees exactly t.
        now = t;
        Tweener::update();
    }
    double now = 100;  // tweens do not assume the clock starts at 0
};

rt::FunctionRef counter(int& n) {
    // The counter captures n by reference, so n must outlive the tween that calls it.
    return rt::fn([&n]() { ++n; });
}

}  // namespace

TEST_F(Tweens, ValuesAtStartMiddleAndEndAndOneCompletion) {
    auto box = std::make_shared<Box>();
    box->alpha = 1;
    box->x = 10;
    int completed = 0, updates = 0;
    Tweener::tween(box, 2.0, {{"alpha", 0.0}, {"x", 30.0}})
        ->onComplete(counter(completed))
        ->onUpdate(counter(updates));
    struct Case {
        double t, alpha, x;
    };
    // Both properties move linearly over 2 s from 100: at 100.5 the fraction is 0.25, so alpha is
    // 1 − 0.25 = 0.75 and x is 10 + 0.25 × 20 = 15; past the end at 102.2 they hold their end
    // values.
    for (Case c : {Case{100, 1, 10}, Case{100.5, 0.75, 15}, Case{101, 0.5, 20},
                   Case{101.5, 0.25, 25}, Case{102.2, 0, 30}}) {
        at(c.t);
        EXPECT_DOUBLE_EQ(box->alpha, c.alpha) << "at " << c.t;
        EXPECT_DOUBLE_EQ(box->x, c.x) << "at " << c.t;
    }
    EXPECT_EQ(completed, 1);
    // onUpdate runs on each of the five steps, including the one at 100 with fraction 0.
    EXPECT_EQ(updates, 5);
    // A completed tween no longer counts for its target.
    EXPECT_FALSE(Tweener::isTweening(box));
    at(110);
    EXPECT_EQ(completed, 1) << "completion runs once";
}

TEST_F(Tweens, CallingTheHandlerSeveralTimesAtOneTimeDoesNotSpeedItUp) {
    auto box = std::make_shared<Box>();
    Tweener::tween(box, 1.0, {{"x", 100.0}});
    for (int i = 0; i < 10; ++i) at(100.25);
    // Progress comes from the clock, not from the number of steps: ten steps at 100.25 still give
    // fraction 0.25, so x is 25.
    EXPECT_DOUBLE_EQ(box->x, 25);
}

TEST_F(Tweens, EasingShapesTheChangeAndNullMeansLinear) {
    auto box = std::make_shared<Box>();
    auto square = std::make_shared<kit::Easing>([](double t) { return t * t; });
    Tweener::tween(box, 1.0, {{"x", 100.0}})->ease(square);
    at(100.5);
    // With the square easing, a fraction of 0.5 becomes 0.25, so x is 25.
    EXPECT_DOUBLE_EQ(box->x, 25);
    Tweener::tween(box, 1.0, {{"y", 100.0}})->ease(nullptr);
    at(101.0);
    EXPECT_DOUBLE_EQ(box->x, 100) << "the end value is exact whatever the easing";
    // The y tween starts at 100.5, so at 101 it is halfway and, being linear, gives 50; it claims
    // only y and leaves x's tween alone.
    EXPECT_DOUBLE_EQ(box->y, 50);
}

TEST_F(Tweens, StopPauseAndResumePerTarget) {
    auto a = std::make_shared<Box>();
    auto b = std::make_shared<Box>();
    int doneA = 0, doneB = 0;
    Tweener::tween(a, 1.0, {{"x", 100.0}})->onComplete(counter(doneA));
    Tweener::tween(b, 1.0, {{"x", 100.0}})->onComplete(counter(doneB));
    at(100.5);
    Tweener::pause(a);
    at(101.0);
    EXPECT_DOUBLE_EQ(a->x, 50) << "a paused target holds still";
    EXPECT_DOUBLE_EQ(b->x, 100) << "other targets run on";
    EXPECT_EQ(doneB, 1);
    Tweener::resume(a);
    at(101.25);
    // Paused at 100.5 with half done, then resumed at 101: 0.25 s later the fraction is 0.75 and x
    // is 75.
    EXPECT_DOUBLE_EQ(a->x, 75) << "resumes where it paused; the paused time does not count";
    Tweener::stop(a);
    at(103);
    EXPECT_DOUBLE_EQ(a->x, 75) << "a stopped tween leaves the value where it was";
    EXPECT_EQ(doneA, 0) << "stopping does not complete";
    // With a stopped and b completed, no target remains.
    EXPECT_TRUE(Tweener::targetLibraries().empty());
}

TEST_F(Tweens, StopByPropertyAndStopWithCompletion) {
    auto box = std::make_shared<Box>();
    int done = 0;
    Tweener::tween(box, 1.0, {{"x", 100.0}, {"alpha", 0.0}})->onComplete(counter(done));
    at(100.5);
    // Only alpha's part is stopped, at 0.5; x keeps going to 75 at 100.75.
    Tweener::stop(box, rt::List::make({Value("alpha")}));
    at(100.75);
    EXPECT_DOUBLE_EQ(box->alpha, 0.5) << "the stopped property stays";
    EXPECT_DOUBLE_EQ(box->x, 75) << "the others run on";
    // With these two flags the stop moves x to its end and runs onComplete once.
    Tweener::stop(box, nullptr, true, true);
    EXPECT_DOUBLE_EQ(box->x, 100) << "complete jumps to the end";
    EXPECT_EQ(done, 1);
}

TEST_F(Tweens, ANewTweenTakesOverTheSamePropertiesOfARunningOne) {
    auto box = std::make_shared<Box>();
    int first = 0, second = 0;
    Tweener::tween(box, 1.0, {{"x", 100.0}, {"y", 100.0}})->onComplete(counter(first));
    at(100.5);
    // Started at 100.5 from x = 50 toward 0, at 101 it is halfway and gives 25; the first tween
    // keeps only y and completes at 101.
    Tweener::tween(box, 1.0, {{"x", 0.0}})->onComplete(counter(second));
    at(101.0);
    EXPECT_DOUBLE_EQ(box->x, 25) << "x now follows the second tween from 50";
    EXPECT_DOUBLE_EQ(box->y, 100) << "y still follows the first";
    EXPECT_EQ(first, 1);
    // This third tween takes x from the second, which has no property left and ends without
    // running its completion; the one completion counted at 102 is the third's.
    Tweener::tween(box, 1.0, {{"x", 10.0}})->onComplete(counter(second));
    at(102.0);
    EXPECT_EQ(second, 1) << "a tween left without properties ends without completing";
    EXPECT_DOUBLE_EQ(box->x, 10);
}

TEST_F(Tweens, IntPropertiesGetWholeNumbersAndZeroDurationEndsAtTheNextStep) {
    auto box = std::make_shared<Box>();
    Tweener::tween(box, 1.0, {{"width", 10.0}});
    at(100.37);
    // 0.37 of 10 is 3.7 and the field gets 3, so the fractional part is dropped, not rounded.
    EXPECT_EQ(box->width, 3);
    int done = 0;
    Tweener::tween(box, 0.0, {{"alpha", 0.0}})->onComplete(counter(done));
    // A zero-length tween changes nothing when it is created; the next step, even at the same
    // time, finishes it and completes.
    EXPECT_DOUBLE_EQ(box->alpha, 1);
    at(100.37);
    EXPECT_DOUBLE_EQ(box->alpha, 0);
    EXPECT_EQ(done, 1);
}

TEST_F(Tweens, ACompletionMayStartTheNextTweenOfTheSameTarget) {
    auto box = std::make_shared<Box>();
    int legs = 0;
    // Each completion starts the next leg from wherever x ended, until three legs have completed.
    std::function<void()> leg = [&] {
        ++legs;
        if (legs < 3)
            Tweener::tween(box, 1.0, {{"x", 10.0 * (legs + 1)}})->onComplete(rt::fn([&] {
                leg();
            }));
    };
    Tweener::tween(box, 1.0, {{"x", 10.0}})->onComplete(rt::fn([&] { leg(); }));
    at(101);
    EXPECT_DOUBLE_EQ(box->x, 10);
    at(101.5);
    // The second leg runs from 10 at 101 toward 20, so halfway through x is 15; the third leg then
    // runs from 20 to 30 and completes at 103.
    EXPECT_DOUBLE_EQ(box->x, 15) << "the next leg starts from where the first ended";
    at(102);
    at(103);
    EXPECT_EQ(legs, 3);
    EXPECT_DOUBLE_EQ(box->x, 30);
}

TEST_F(Tweens, APropertyTheTargetLacksIsTracedOnceAndLeftOut) {
    auto box = std::make_shared<Box>();
    rt::TraceCapture trace;
    int done = 0;
    Tweener::tween(box, 1.0, {{"x", 100.0}, {"alhpa", 0.0}})->onComplete(counter(done));
    // The unknown property is traced once, when the tween is made, under the unit "Tweener",
    // naming both the property and the class.
    ASSERT_EQ(trace.lines().size(), 1u);
    EXPECT_EQ(trace.lines()[0].unit, "Tweener");
    EXPECT_TRUE(trace.contains("\"alhpa\"") && trace.contains("tweentest.Box"));
    at(100.5);
    at(101);
    EXPECT_EQ(trace.lines().size(), 1u) << "the steps write only what the target has";
    EXPECT_DOUBLE_EQ(box->x, 100);
    // The unknown property is left out, so alpha keeps 1 while x still finishes and the tween
    // completes.
    EXPECT_DOUBLE_EQ(box->alpha, 1);
    EXPECT_EQ(done, 1);
}

TEST(TweenClock, FollowsTheApplicationTimerByDefault) {
    // This test does not use the fixture, so it clears the hand clock itself and restores the
    // timer at the end.
    Tweener::setClock(nullptr);
    int32_t ms = 5000;
    kit::Lib::setTimer([&ms] { return ms; });
    auto box = std::make_shared<Box>();
    Tweener::tween(box, 2.0, {{"x", 10.0}});
    ms = 6000;
    Tweener::update();
    // The timer counts in milliseconds: 5000 to 6000 is 1 s of a 2 s tween, so x is 5.
    EXPECT_DOUBLE_EQ(box->x, 5);
    Tweener::stopAll();
    kit::Lib::setTimer(nullptr);
}
