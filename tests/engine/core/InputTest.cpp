/*
 * Tests the static Input key, mouse and swipe state. Each test starts and ends from
 * Input::reset(). Controls are named lists of key codes given to define. check, pressed and
 * released look up a name or a bare code against the keys held and the presses and releases queued
 * since the last update, which clears those one-step queues and flags. Key downs also feed the
 * typed-text buffer keyString and lastKey. The tests also reach the control map and the key
 * counters by name through the runtime's static accessors, to check which of these statics accept
 * writes.
 */
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "rt/Trace.h"

using com::vennic::Input;
using rt::Value;

namespace {

// Builds a new runtime list of Int values in the given order, the form define takes as a binding.
// The caller may keep the list and change it later, as BindingsAreTheArraysGivenToDefine does.
rt::ListRef keys(std::initializer_list<int32_t> v) {
    auto l = rt::List::make();
    for (int32_t i : v) l->push(Value(i));
    return l;
}

class InputState : public ::testing::Test {
protected:
    // Input's state is static and shared by every test in the process. It is reset before and
    // after each test so that held keys or queued presses from one test never reach the next.
    void SetUp() override { Input::reset(); }
    void TearDown() override { Input::reset(); }
    // Feeds a key event straight into Input with a null event value, as the window listener would;
    // no stage or backend is involved.
    static void down(int32_t code) { Input::keyDown(code, Value()); }
    static void up(int32_t code) { Input::keyUp(code, Value()); }
};

}  // namespace

// Traces one key through each step. After down(38), jump is held and pressed; after update, only
// held. After up(38) it is released and no longer held, and released also answers to the bare code
// 38. After a second update nothing is queued.
TEST_F(InputState, HeldPressedAndReleasedFollowTheSteps) {
    Input::define("jump", keys({32, 38}));
    down(38);
    EXPECT_TRUE(Input::check(Value("jump")));
    EXPECT_TRUE(Input::pressed(Value("jump")));
    EXPECT_FALSE(Input::released(Value("jump")));
    Input::update();
    EXPECT_TRUE(Input::check(Value("jump"))) << "held until the key goes up";
    EXPECT_FALSE(Input::pressed(Value("jump"))) << "pressed for one step only";
    up(38);
    EXPECT_FALSE(Input::check(Value("jump")));
    EXPECT_TRUE(Input::released(Value("jump")));
    EXPECT_TRUE(Input::released(Value(38)));
    Input::update();
    EXPECT_FALSE(Input::released(Value("jump")));
}

// A down and an up with no update between them queue both a press and a release but leave the key
// not held. A script that runs once per step still sees the tap.
TEST_F(InputState, ATapBetweenStepsIsPressedAndReleasedButNotHeld) {
    Input::define("space", keys({32}));
    down(32);
    up(32);
    EXPECT_TRUE(Input::pressed(Value("space")));
    EXPECT_TRUE(Input::released(Value("space")));
    EXPECT_FALSE(Input::check(Value("space")));
    Input::update();  // a second step in the same frame sees nothing
    EXPECT_FALSE(Input::pressed(Value("space")));
    EXPECT_FALSE(Input::released(Value("space")));
    EXPECT_FALSE(Input::check(Value("space")));
}

// A binding holding -1 matches whichever key is held, and check(-1) answers the same way. After an
// update, pressed is true again when a different key, 71, goes down while 70 is still held.
TEST_F(InputState, NegativeCodesStandForAnyKey) {
    Input::define("any", keys({-1}));
    EXPECT_FALSE(Input::check(Value("any")));
    down(70);
    EXPECT_TRUE(Input::check(Value("any")));
    EXPECT_TRUE(Input::pressed(Value("any")));
    EXPECT_TRUE(Input::check(Value(-1)));
    Input::update();
    EXPECT_FALSE(Input::pressed(Value("any")));
    down(71);
    EXPECT_TRUE(Input::pressed(Value("any"))) << "pressed in every step in which any key went down";
}

// define keeps the list object itself, not a copy of its codes. Setting element 0 to 11 makes the
// held key 11 match x without another define. A second define of the same name replaces the stored
// list, as getControlMap shows.
TEST_F(InputState, BindingsAreTheArraysGivenToDefine) {
    auto list = keys({10});
    Input::define("x", list);
    down(11);
    EXPECT_FALSE(Input::check(Value("x")));
    list->set(0, Value(11));
    EXPECT_TRUE(Input::check(Value("x"))) << "changing the array changes the binding";
    Input::define("x", keys({12}));
    EXPECT_FALSE(Input::check(Value("x"))) << "defining again replaces the list";
    EXPECT_EQ(Input::getControlMap()->get("x").as<rt::List>()->get(0).asInt(), 12);
}

// By name the control map is the live map and may be replaced by another map; the key state reads
// as it is and is not written, so a script cannot part a count from its array.
TEST_F(InputState, TheControlMapByNameIsLiveAndTheKeyStateReadOnly) {
    // The class info through which rt::getStatic and rt::setStatic reach Input's statics by their
    // script names.
    const rt::ClassInfo& input = Input::staticClass();
    Input::define("x", keys({10}));
    // Read by name, _control is the same map object that getControlMap returns.
    EXPECT_EQ(rt::getStatic(input, "_control").asObject(), Input::getControlMap());

    auto bindings = rt::StrMap::make();
    bindings->set("y", Value(keys({20})));
    // Writing a new StrMap replaces the control map as a whole, so x, defined only in the old map,
    // stops matching.
    rt::setStatic(input, "_control", Value(bindings));
    down(20);
    EXPECT_TRUE(Input::check(Value("y"))) << "the written map binds the controls";
    EXPECT_FALSE(Input::check(Value("x")));

    // Collects the trace lines that the refused writes below produce, so the test can check that
    // each refusal is reported.
    rt::TraceCapture trace;
    rt::setStatic(input, "_control", Value(5));
    EXPECT_FALSE(trace.lines().empty());
    EXPECT_EQ(Input::getControlMap(), bindings) << "a value that is no map is refused";
    EXPECT_TRUE(Input::check(Value("y")));

    // After down(20), one key is held and the press queue holds code 20.
    EXPECT_EQ(rt::getStatic(input, "_keyNum").asInt(), 1);
    EXPECT_EQ(rt::getStatic(input, "_press").as<rt::List>()->get(0).asInt(), 20);
    trace.clear();
    // Both writes are refused with one trace line each. _keyNum and the press queue keep their
    // values, so pressed(y) still holds.
    rt::setStatic(input, "_keyNum", Value(0));
    rt::setStatic(input, "_press", Value(rt::List::make()));
    EXPECT_EQ(trace.lines().size(), 2u);
    EXPECT_EQ(Input::_keyNum, 1);
    EXPECT_TRUE(Input::pressed(Value("y")));
}

// An undefined name, a code with no key state and an empty binding all answer false rather than
// failing. A Float code is truncated before lookup, so 5.7 reads key 5, which is held.
TEST_F(InputState, UnknownControlsAndCodesAreNotHeld) {
    down(5);
    EXPECT_FALSE(Input::check(Value("nothing")));
    EXPECT_FALSE(Input::pressed(Value("nothing")));
    EXPECT_FALSE(Input::check(Value(4000)));
    Input::define("empty", rt::List::make());
    EXPECT_FALSE(Input::pressed(Value("empty")));
    EXPECT_TRUE(Input::check(Value(5.7))) << "a Float code is truncated";
}

// Three downs of 65 with no up between them, as auto-repeat delivers them, add three characters to
// keyString. They still queue only one press and count one held key.
TEST_F(InputState, AutoRepeatTypesButQueuesOnePress) {
    down(65);
    down(65);
    down(65);
    EXPECT_EQ(Input::keyString, "AAA");
    EXPECT_EQ(Input::_pressNum, 1);
    EXPECT_EQ(Input::_keyNum, 1);
}

// Codes 65, 66 and 49 type A, B and 1. Code 32 then appends a blank and 8 removes it, leaving AB1.
// Codes 96 to 105 add nothing, and 8 on an empty buffer leaves it empty.
TEST_F(InputState, TypedTextTakesDigitsCapitalsAndBlanks) {
    for (int32_t code : {65, 66, 49, 32, 8}) down(code);
    EXPECT_EQ(Input::keyString, "AB1");
    for (int32_t code = 96; code <= 105; ++code) down(code);
    EXPECT_EQ(Input::keyString, "AB1") << "numpad digits type nothing";
    Input::keyString.clear();
    down(8);
    EXPECT_EQ(Input::keyString, "") << "backspace on an empty buffer";
}

// Types 150 letters cycling through codes 65 to 90. The buffer is trimmed from the front, so only
// the last 101 stay: the characters from index 49 onward.
TEST_F(InputState, TypedTextKeepsTheLast101Characters) {
    std::string want;
    for (int i = 0; i < 150; ++i) {
        int32_t code = 65 + i % 26;
        down(code);
        up(code);
        want += static_cast<char>(code);
    }
    EXPECT_EQ(Input::keyString, want.substr(150 - 101));
}

// A code above 7000 still sets lastKey but is neither queued nor held; 7000 is the largest code
// kept.
TEST_F(InputState, CodesAbove7000AreDropped) {
    down(7001);
    EXPECT_EQ(Input::lastKey, 7001);
    EXPECT_EQ(Input::_pressNum, 0);
    EXPECT_FALSE(Input::check(Value(7001)));
    down(7000);
    EXPECT_TRUE(Input::check(Value(7000))) << "7000 itself is a key";
}

// An up for a key that is not held queues no release and leaves the held count at 0.
TEST_F(InputState, ReleaseOfAKeyNotHeldChangesNothing) {
    up(40);
    EXPECT_EQ(Input::_releaseNum, 0);
    EXPECT_EQ(Input::_keyNum, 0);
    up(-5);  // a negative code is never held
    EXPECT_EQ(Input::_keyNum, 0);
}

// Mouse buttons keep plain flags rather than queues. A second left down before an up sets no new
// press, and a second up changes nothing. A right up with no right down still sets
// rightMouseReleased. update clears the pressed and released flags and the wheel delta but leaves
// mouseWheel set.
TEST_F(InputState, MouseButtonsSetOneStepFlags) {
    Input::onMouseDown(Value());
    Input::onMouseDown(Value());
    EXPECT_TRUE(Input::mousePressed);
    Input::update();
    Input::onMouseDown(Value());
    EXPECT_FALSE(Input::mousePressed) << "a second down without an up is ignored";
    Input::onMouseUp(Value());
    Input::onMouseUp(Value());
    EXPECT_TRUE(Input::mouseReleased);
    EXPECT_TRUE(Input::mouseUp);
    EXPECT_FALSE(Input::mouseDown);
    Input::onRightMouseUp(Value());
    EXPECT_TRUE(Input::rightMouseReleased) << "an up without a down still counts";
    Input::wheel(3);
    Input::update();
    EXPECT_FALSE(Input::mouseReleased);
    EXPECT_TRUE(Input::mouseWheel) << "the wheel flag stays";
    EXPECT_EQ(Input::mouseWheelDelta, 0);
}

// swipe picks the axis with the larger magnitude, and ties go to the vertical axis. So (3,-3) and
// (0,0) give 2, (5,1) gives 1, (-5,1) gives 0 and (1,4) gives 3. The last swipe, with y positive,
// leaves swipedDown set after the first update, which resets swipeDirection to -1; the second
// update clears swipedDown.
TEST_F(InputState, SwipeDirectionByTheLargerComponent) {
    struct Case {
        double x, y;
        int32_t dir;
    } cases[] = {{3, -3, 2}, {0, 0, 2}, {5, 1, 1}, {-5, 1, 0}, {1, 4, 3}};
    for (const auto& c : cases) {
        Input::swipe(c.x, c.y);
        EXPECT_EQ(Input::swipeDirection, c.dir) << c.x << "," << c.y;
    }
    Input::update();
    EXPECT_TRUE(Input::swipedDown);
    EXPECT_EQ(Input::swipeDirection, -1);
    Input::update();
    EXPECT_FALSE(Input::swipedDown) << "the swipe flag lasts one step";
}
