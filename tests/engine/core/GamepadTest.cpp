// Gamepad input: raw joystick events become presses and releases of text ids, mapped ids drive
// the keyboard controls, and the mapping survives the local store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "EngineHarness.h"
#include "engine/Input.h"
#include "engine/JoystickButton.h"
#include "kit/events/JoystickEvent.h"
#include "kit/store/SharedObject.h"
#include "rt/Trace.h"

using com::vennic::Input;
using com::vennic::JoystickButton;
using kit::JoystickEvent;
using rt::Value;

namespace {

// Builds the runtime list of key codes that Input::define takes.
rt::ListRef keys(std::initializer_list<int32_t> v) {
    auto l = rt::List::make();
    for (int32_t i : v) l->push(Value(i));
    return l;
}

// Builds a joystick event from a type, device, id, axis values and, for hat events, x and y; the
// other constructor fields stay false or 0.
Value joy(const std::string& type, int32_t device, int32_t id, std::vector<double> axes,
          double x = 0, double y = 0) {
    auto e = std::make_shared<JoystickEvent>(type, false, false, x, y, 0, device, id);
    e->axis = std::move(axes);
    return Value(e);
}

// The engine's any-gamepad lists, with what they were called with, in order.
class Gamepads : public enginetest::EngineHarness {
protected:
    // Each entry holds the joystick id text that the any-gamepad listener received.
    std::vector<std::string> heard;  // "+id" pressed, "-id" released
    std::filesystem::path dir;

    // Input is reset and the listeners are registered before each test; the store folder is named
    // after the running test and emptied, so saved gamepad settings never pass from one test to
    // another.
    void SetUp() override {
        EngineHarness::SetUp();
        Input::reset();
        engine->addKeyListener(com::vennic::KeyListeners::AnyGamepadPressed,
                               rt::fn([this](std::string id) { heard.push_back("+" + id); }));
        engine->addKeyListener(com::vennic::KeyListeners::AnyGamepadReleased,
                               rt::fn([this](std::string id) { heard.push_back("-" + id); }));
        dir = std::filesystem::temp_directory_path() /
              ("clatter-gamepad-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        kit::SharedObject::setStoreFolder(dir.string());
    }
    void TearDown() override {
        Input::reset();
        // The store is pointed away from dir before dir is deleted, so nothing is written into the
        // folder being removed.
        kit::SharedObject::setStoreFolder((dir / "unused").string());
        std::filesystem::remove_all(dir);
        EngineHarness::TearDown();
    }
    static void axes(int32_t device, std::vector<double> values) {
        Input::onJoyAxisMove(joy(JoystickEvent::AXIS_MOVE, device, 0, std::move(values)));
    }
    static void hat(int32_t device, double x, double y) {
        Input::onJoyHatMove(joy(JoystickEvent::HAT_MOVE, device, 0, {}, x, y));
    }
    static void button(int32_t device, int32_t id, bool down) {
        auto e = joy(down ? JoystickEvent::BUTTON_DOWN : JoystickEvent::BUTTON_UP, device, id, {});
        // Down and up events go to different Input handlers, so the helper picks the handler that
        // matches the event type.
        down ? Input::onJoyButtonDown(e) : Input::onJoyButtonUp(e);
    }
};

}  // namespace

// fromID splits an id into a = [device, kind, number, sign]. An axis keeps its number and takes
// its sign from + or -; up and down hats use number 1 with -1 and +1, left and right use number 0;
// an unknown hat word gives 0, 0. A plain button has three entries, and text that does not parse
// falls back to device 0, button 0.
TEST(JoystickButtonTest, IdsDecodeIntoDeviceKindAndNumbers) {
    struct Case {
        std::string id;
        std::vector<int32_t> a;
    };
    for (const Case& c :
         {Case{"0, +axis 2", {0, JoystickButton::AXIS, 2, 1}},
          Case{"0, -axis 1", {0, JoystickButton::AXIS, 1, -1}},
          Case{"1, up hat", {1, JoystickButton::HAT, 1, -1}},
          Case{"2, down hat", {2, JoystickButton::HAT, 1, 1}},
          Case{"0, left hat", {0, JoystickButton::HAT, 0, -1}},
          Case{"0, right hat", {0, JoystickButton::HAT, 0, 1}},
          Case{"3, odd hat", {3, JoystickButton::HAT, 0, 0}},
          Case{"0, 11", {0, JoystickButton::BUTTON, 11}},
          Case{"12, 3", {12, JoystickButton::BUTTON, 3}},
          Case{"x, y", {0, JoystickButton::BUTTON, 0}}, Case{"", {0, JoystickButton::BUTTON, 0}}}) {
        auto b = JoystickButton::fromID(c.id);
        EXPECT_EQ(b->id, c.id);
        EXPECT_EQ(b->a, c.a) << c.id;
    }
    EXPECT_TRUE(JoystickButton::fromID("0, 3")->equals(JoystickButton::fromID("0, 3")));
    // equals compares the id text, so the same button written without a space does not match, and
    // a null never matches.
    EXPECT_FALSE(JoystickButton::fromID("0, 3")->equals(JoystickButton::fromID("0,3")));
    EXPECT_FALSE(JoystickButton::fromID("0, 3")->equals(nullptr));
}

TEST_F(Gamepads, AxesPressPastTheDeadZoneAndReleaseBeforePressing) {
    // The default dead zone is 0.12; a value equal to it counts as neutral and 0.1201 already
    // presses.
    axes(0, {0.12, 0.0});
    EXPECT_TRUE(heard.empty()) << "exactly at the threshold is neutral";
    axes(0, {0.1201, -0.5});
    // Axis 1 goes from -0.5 to 0.5, so -axis 1 is released before +axis 1 is pressed; the move to
    // 0, 0 then releases both axes in order.
    axes(0, {0.1201, 0.5});
    axes(0, {0.0, 0.0});
    EXPECT_EQ(heard, (std::vector<std::string>{"+0, +axis 0", "+0, -axis 1", "-0, -axis 1",
                                               "+0, +axis 1", "-0, +axis 0", "-0, +axis 1"}));
    // With a dead zone of 0.6, an axis at 0.5 stays neutral and nothing is heard.
    Input::setJoySensitivity(0.6);
    heard.clear();
    axes(0, {0.5, 0});
    EXPECT_TRUE(heard.empty());
}

TEST_F(Gamepads, HatsHandleXBeforeYAndReleaseBeforePress) {
    // The first event presses left and up; clearing heard leaves only the changes that follow.
    hat(1, -1, -1);
    heard.clear();
    // Only x changes, from -1 to 1: left is released before right is pressed. The later move to 0,
    // 0 releases x before y, so right goes before up.
    hat(1, 1, -1);
    hat(1, 0, 0);
    EXPECT_EQ(heard, (std::vector<std::string>{"-1, left hat", "+1, right hat", "-1, right hat",
                                               "-1, up hat"}));
}

// A hat state by name is the list [x, y]; a written list sets both, 0 where it is short, and the
// next hat event compares against what was written.
TEST_F(Gamepads, HatStatesByNameAreListsOfXAndY) {
    const rt::ClassInfo& input = Input::staticClass();
    hat(1, -1, 1);
    // Read by name, the hat state is a map from device to a two-item list [x, y].
    auto hats = rt::getStatic(input, "_joyHatState").as<rt::IntMap>();
    ASSERT_TRUE(hats);
    auto xy = hats->get(1).as<rt::List>();
    ASSERT_TRUE(xy);
    EXPECT_EQ(xy->size(), 2);
    EXPECT_EQ(xy->get(0).asInt(), -1);
    EXPECT_EQ(xy->get(1).asInt(), 1);

    auto written = rt::IntMap::make();
    auto right = rt::List::make();
    right->push(Value(1));
    written->set(1, Value(right));
    rt::setStatic(input, "_joyHatState", Value(written));
    // A list with only x sets y to 0, and the next hat event is compared with this written state.
    EXPECT_EQ((Input::_joyHatState[1]), (std::array<int32_t, 2>{1, 0}));
    heard.clear();
    hat(1, 0, 0);
    EXPECT_EQ(heard, std::vector<std::string>{"-1, right hat"})
        << "the release follows the written state, not the event's";
}

TEST_F(Gamepads, MappedButtonsDriveTheirControlAndEveryIdReachesTheListeners) {
    Input::define("space", keys({32}));
    Input::define("zed", keys({90}));
    Input::mapJoystickButton("0, 0", "space");
    Input::mapJoystickButton("0, 5", "zed");
    button(0, 0, true);
    EXPECT_TRUE(Input::pressedControl("space"));
    EXPECT_TRUE(Input::checkControl("space"));
    // An id with no mapping reaches only the any-gamepad listeners and drives no control.
    button(0, 7, true);  // unmapped: only the listeners hear it
    button(0, 0, false);
    EXPECT_FALSE(Input::checkControl("space"));
    EXPECT_TRUE(Input::releasedControl("space"));
    EXPECT_EQ(heard, (std::vector<std::string>{"+0, 0", "+0, 7", "-0, 0"}));
    // keyString is cleared first, so the check sees only the text added by the mapped press.
    Input::keyString.clear();
    button(0, 5, true);
    EXPECT_EQ(Input::keyString, "Z") << "a gamepad press types its control's letter";
}

// A mapping written by name replaces the old one whole, and the decoded buttons follow it, so that
// presses and pressures both answer to the new mapping; a value that is no map changes nothing.
TEST_F(Gamepads, AMappingWrittenByNameDrivesTheControls) {
    const rt::ClassInfo& input = Input::staticClass();
    Input::define("up", keys({38}));
    Input::define("down", keys({40}));
    Input::mapJoystickButton("0, 1", "up");
    auto ids = rt::StrMap::make();
    ids->set("0, 2", Value("down"));
    rt::setStatic(input, "_joyControlMap", Value(ids));
    // Writing the map by name rebuilds the control map from it, so the mapping of "up" made before
    // is gone.
    EXPECT_EQ(Input::_controlButtonMap.count("up"), 0u) << "the old mapping is gone";

    rt::TraceCapture trace;
    // A value that is not a map is traced and ignored; the map stays the one written before.
    rt::setStatic(input, "_joyControlMap", Value("down"));
    EXPECT_FALSE(trace.lines().empty());
    EXPECT_EQ(Input::_joyControlMap, ids);

    button(0, 1, true);
    button(0, 2, true);
    EXPECT_FALSE(Input::checkControl("up"));
    EXPECT_TRUE(Input::checkControl("down"));
    button(0, 2, false);
    EXPECT_EQ(Input::getButtonPressure("down"), 0);
    button(0, 2, true);
    EXPECT_EQ(Input::getButtonPressure("down"), 1) << "the decoded button of the written id";
}

TEST_F(Gamepads, RemappingAnIdMovesItToTheNewControl) {
    Input::define("up", keys({38}));
    Input::define("down", keys({40}));
    Input::mapJoystickButton("0, 1", "up");
    Input::mapJoystickButton("0, 1", "down");
    Input::mapJoystickButton("0, 1", "down");
    // Mapping an id again moves it to the new control, and mapping it twice to the same control
    // still leaves one entry.
    EXPECT_TRUE(Input::_controlButtonMap["up"].empty());
    EXPECT_EQ(Input::_controlButtonMap["down"].size(), 1u);
    button(0, 1, true);
    EXPECT_FALSE(Input::checkControl("up"));
    EXPECT_TRUE(Input::checkControl("down"));
}

TEST_F(Gamepads, PressureFollowsTheAxisAButtonOrTheKey) {
    Input::define("left", keys({37}));
    Input::define("fire", keys({70}));
    Input::define("walk", keys({87}));
    Input::mapJoystickButton("0, -axis 0", "left");
    Input::mapJoystickButton("0, 2", "fire");
    // Before any axis event from the device, the pressure reads 0.
    EXPECT_EQ(Input::getButtonPressure("left"), 0) << "device not ready yet";
    axes(0, {-0.7, 0.3});
    // Pressure on a negative axis is the size of its value, so -0.7 gives 0.7.
    EXPECT_DOUBLE_EQ(Input::getButtonPressure("left"), 0.7);
    button(0, 2, true);
    EXPECT_EQ(Input::getButtonPressure("fire"), 1);
    EXPECT_EQ(Input::getButtonPressure("walk"), 0);
    Input::keyDown(87, Value());
    // A control with no gamepad mapping takes its pressure from its bound key, 1 while the key is
    // down.
    EXPECT_EQ(Input::getButtonPressure("walk"), 1) << "no mapping: the bound key decides";
}

TEST_F(Gamepads, TheMappingRoundTripsThroughTheStore) {
    Input::mapJoystickButton("0, 3", "jump");
    Input::mapJoystickButton("1, up hat", "up");
    Input::setJoySensitivity(0.3);
    Input::saveJoystickConfig("pads");
    EXPECT_TRUE(std::filesystem::exists(dir)) << "saved under the store folder";

    // Clearing puts the dead zone back to 0.12 and empties the map, so the load below has to
    // restore both.
    Input::clearJoystickConfig();
    EXPECT_EQ(Input::joySensitivity, 0.12);
    EXPECT_EQ(Input::_joyControlMap->size(), 0);
    Input::loadJoystickConfig("pads");
    EXPECT_EQ(Input::joySensitivity, 0.3);
    ASSERT_EQ(Input::_controlButtonMap["jump"].size(), 1u);
    EXPECT_EQ(Input::_controlButtonMap["jump"][0]->a,
              (std::vector<int32_t>{0, JoystickButton::BUTTON, 3}));
    EXPECT_EQ(Input::_controlButtonMap["up"][0]->a,
              (std::vector<int32_t>{1, JoystickButton::HAT, 1, -1}));

    // A store without a sensitivity keeps the current one; an empty or missing store changes
    // nothing.
    auto so = kit::SharedObject::getLocal("_jc-nosens");
    so->data->set("_joyControlMap", Value(rt::StrMap::make()));
    so->flush();
    Input::setJoySensitivity(0.4);
    Input::loadJoystickConfig("nosens");
    EXPECT_EQ(Input::joySensitivity, 0.4);
    Input::mapJoystickButton("0, 9", "x");
    // Loading a name that has no store leaves the current mapping as it is.
    Input::loadJoystickConfig("missing");
    EXPECT_TRUE(Input::_joyControlMap->has("0, 9"));
}

TEST_F(Gamepads, AMistypedStoreChangesNothingAndIsTraced) {
    Input::mapJoystickButton("0, 3", "jump");
    auto so = kit::SharedObject::getLocal("_jc-odd");
    so->data->set("_joyControlMap", Value(7));
    so->data->set("joySensitivity", Value(0.9));
    so->flush();
    rt::TraceCapture trace;
    Input::loadJoystickConfig("odd");
    // A mapping that is not a map is traced and stops the whole load, so the sensitivity of 0.9 in
    // the same store is not applied either.
    EXPECT_TRUE(trace.contains("gamepad settings \"odd\" are not a mapping"));
    EXPECT_TRUE(Input::_joyControlMap->has("0, 3"));
    EXPECT_EQ(Input::joySensitivity, 0.12);
}
