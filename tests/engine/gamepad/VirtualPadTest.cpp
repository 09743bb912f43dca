// SDL's virtual game controller through the SDL backend (offscreen window) and the kit's stage
// into the engine's gamepad input: device numbers, mapped buttons, sticks, unplugging while held.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "kit/app/Lib.h"
#include "kit/display/Stage.h"

using com::vennic::Engine;
using com::vennic::Input;

namespace {

// Fixture that brings up the kit on the SDL backend, points Engine::stage at the kit's stage and
// readies Input with two controls: space as key code 32 and fire as key code 70. Device 0's button
// 0 holds space and its button 1 holds fire. TearDown undoes this in reverse order.
class VirtualPad : public ::testing::Test {
protected:
    void SetUp() override {
        // The offscreen window never has the focus, without which SDL drops pad events.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        kit::Lib::useBackend(
            nullptr);  // the SDL backend, on the offscreen video driver of the tests
        kit::Lib::open(320, 240, 60, 0, 0, "pad");
        Engine::stage = kit::Lib::stage();
        Input::reset();
        Input::enableJoystick();
        // The code lists are built before define so each control gets its own list; the strings
        // given to mapJoystickButton name the device number first, then the button.
        auto space = rt::List::make({rt::Value(32)});
        auto fire = rt::List::make({rt::Value(70)});
        Input::define("space", space);
        Input::define("fire", fire);
        Input::mapJoystickButton("0, 0", "space");
        Input::mapJoystickButton("0, 1", "fire");
    }
    void TearDown() override {
        // Handles are closed before the devices are detached. Detaching runs from the highest
        // index down because removing a device can move the indices above it.
        for (SDL_Joystick* j : opened) SDL_JoystickClose(j);
        for (int i = SDL_NumJoysticks() - 1; i >= 0; --i)
            if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
        // One pump lets Input see the removals before reset clears it and the kit shuts down.
        pump();
        Input::reset();
        Engine::stage = nullptr;
        kit::Lib::shutdown();
    }

    // Handles from plug that unplug has not yet closed; TearDown closes whatever is left here.
    std::vector<SDL_Joystick*> opened;

    // Plugs in a virtual controller; the handle sets its buttons and axes.
    SDL_Joystick* plug() {
        // A zeroed descriptor typed as a game controller with SDL's full axis and button counts,
        // so that SDL maps it as a controller; the first test asserts this for device 0.
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in
        // functions that return void.
        EXPECT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* j = SDL_JoystickOpen(index);
        EXPECT_TRUE(j) << SDL_GetError();
        opened.push_back(j);
        // Pumping here delivers the attach to Input before the caller sets any button.
        pump();
        return j;
    }
    void unplug(SDL_Joystick* j) {
        // The instance id is read before closing, because the handle can't be used afterwards and
        // the device index has to be found again by that id.
        const SDL_JoystickID id = SDL_JoystickInstanceID(j);
        SDL_JoystickClose(j);
        opened.erase(std::find(opened.begin(), opened.end(), j));
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        pump();
    }
    // A few passes of the kit's loop: SDL reads the devices, the records reach the stage.
    static void pump() {
        for (int i = 0; i < 3; ++i) {
            // Each pass polls the virtual devices' state and then runs one kit frame, which
            // delivers the resulting records to the stage and Input.
            SDL_JoystickUpdate();
            kit::Lib::runOnce();
        }
    }
};

}  // namespace

TEST_F(VirtualPad, ButtonsSticksAndUnpluggingReachTheControls) {
    SDL_Joystick* pad = plug();
    ASSERT_TRUE(SDL_IsGameController(0)) << "SDL maps the virtual pad as a controller";

    // SDL_CONTROLLER_BUTTON_A is controller button 0, which SetUp maps on device 0 to space.
    ASSERT_EQ(SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1), 0);
    pump();
    EXPECT_TRUE(Input::checkControl("space")) << "button 0 of device 0 holds space";
    EXPECT_TRUE(Input::pressedControl("space"));

    // 16384 is half of SDL's axis range (32768 in each direction), hence the expected pressure of
    // 0.5 and a state of 1 for the positive direction.
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 16384), 0);
    pump();
    ASSERT_EQ(Input::_joyAxisState[0].size(), 6u) << "sticks and triggers: six axes";
    EXPECT_EQ(Input::_joyAxisState[0][0], 1) << "0, +axis 0 pressed";
    EXPECT_NEAR(Input::_joyAxisPressure[0][0], 0.5, 0.001);

    // Advancing a frame first means the release after the unplug shows up as releasedControl, not
    // as a press and release in one frame.
    Input::update();
    unplug(pad);
    EXPECT_FALSE(Input::checkControl("space")) << "unplugging lets go of what the pad held";
    EXPECT_TRUE(Input::releasedControl("space"));
    EXPECT_EQ(Input::_joyAxisState[0][0], 0);

    SDL_Joystick* again = plug();
    // Button B is controller button 1, mapped on device 0 to fire.
    ASSERT_EQ(SDL_JoystickSetVirtualButton(again, SDL_CONTROLLER_BUTTON_B, 1), 0);
    pump();
    EXPECT_TRUE(Input::checkControl("fire")) << "plugged in again, the pad is device 0 again";
}

TEST_F(VirtualPad, TheDpadIsAHatAndTwoPadsGetTheirOwnNumbers) {
    SDL_Joystick* first = plug();
    SDL_Joystick* second = plug();
    // Maps up on device 1's hat. The mapping is added after both pads are plugged in.
    Input::mapJoystickButton("1, up hat", "space");
    ASSERT_EQ(SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_DPAD_UP, 1), 0);
    pump();
    EXPECT_TRUE(Input::checkControl("space")) << "the second pad is device 1; its d-pad is a hat";
    EXPECT_EQ(Input::_joyHatState[1][1], -1);
    EXPECT_TRUE(Input::_joyButtonState[1].empty()) << "d-pad presses are no buttons";

    // Unplugging the first pad frees number 0 while the second keeps number 1.
    unplug(first);
    SDL_Joystick* third = plug();
    ASSERT_EQ(SDL_JoystickSetVirtualButton(third, SDL_CONTROLLER_BUTTON_A, 1), 0);
    pump();
    EXPECT_TRUE(Input::checkControl("space")) << "the lowest free number, 0, goes to the new pad";
    EXPECT_TRUE(Input::_joyButtonState[0].size() > 0 && Input::_joyButtonState[0][0]);
}
