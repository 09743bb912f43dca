// The scripting functions of input on the headless engine with the game's controls: key state by
// control name, simulated presses, the mouse in screen and scene pixels, the cursor and
// character codes.

#include "ApiHarness.h"

using namespace apitest;
using rt::Value;

namespace {

// Fixture with nothing of its own; engine, frame, key and byName come from the harness.
class InputFunctions : public ApiHarness {};

TEST_F(InputFunctions, CharacterCodesGiveOneUtf8CharacterOrNothing) {
    struct Case {
        Value code;
        std::string text;
    };
    // Null, control codes below 32, 127 through 159, the range 0xD800 to 0xDFFF, anything past
    // 0x10FFFF and negatives all give empty text. Other codes from 0x80 up come back as two, three
    // or four UTF-8 bytes, and 65.9 is cut to 65.
    const Case cases[] = {
        {Value(), ""},
        {Value(9), ""},
        {Value(31), ""},
        {Value(32), " "},
        {Value(65), "A"},
        {Value(126), "~"},
        {Value(127), ""},
        {Value(159), ""},
        {Value(160), "\xC2\xA0"},
        {Value(0xE9), "\xC3\xA9"},
        {Value(0x20AC), "\xE2\x82\xAC"},
        {Value(0x1F600), "\xF0\x9F\x98\x80"},
        {Value(0xD800), ""},
        {Value(0xDFFF), ""},
        {Value(0x10FFFF), "\xF4\x8F\xBF\xBF"},
        {Value(0x110000), ""},
        {Value(-5), ""},
        {Value(65.9), "A"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(byName("charFromCharCode", {c.code}).asText(), c.text) << rt::toText(c.code);
    // The direct call agrees with the by-name path on a code that takes three bytes.
    EXPECT_EQ(Script::charFromCharCode(0x263A), "\xE2\x98\xBA");
}

TEST_F(InputFunctions, ASimulatedPressIsPressedForOneStepAndDownUntilReleased) {
    EXPECT_FALSE(Script::isKeyDown("space"));
    // A simulated press makes the control down and pressed at once. Pressed lasts only until the
    // next fixed step, while down lasts until the release.
    byName("simulateKeyPress", {Value("space")});
    EXPECT_TRUE(Script::isKeyDown("space"));
    EXPECT_TRUE(Script::isKeyPressed("space"));
    EXPECT_FALSE(Script::isKeyDown("up"));
    frame(15);  // one fixed step ends
    EXPECT_TRUE(Script::isKeyDown("space"));
    EXPECT_FALSE(Script::isKeyPressed("space"));
    frame(15);
    EXPECT_TRUE(byName("isKeyDown", {Value("space")}).asBool());
    // Release clears down at once and sets released, which the next step then clears.
    Script::simulateKeyRelease("space");
    EXPECT_FALSE(Script::isKeyDown("space"));
    EXPECT_TRUE(Script::isKeyReleased("space"));
    frame(15);
    EXPECT_FALSE(Script::isKeyReleased("space"));
    // A name that no control bears is never down, and simulating it does nothing.
    Script::simulateKeyPress("no such control");
    EXPECT_FALSE(Script::isKeyDown("no such control"));
}

TEST_F(InputFunctions, ShiftAndCtrlAreTheEnginesOwnControls) {
    EXPECT_FALSE(Script::isShiftDown());
    // Key codes 16 and 17 drive the shift and ctrl checks separately, so releasing 16 turns shift
    // off while ctrl stays down.
    key(true, 16);
    EXPECT_TRUE(Script::isShiftDown());
    EXPECT_FALSE(Script::isCtrlDown());
    key(true, 17);
    EXPECT_TRUE(byName("isCtrlDown").asBool());
    key(false, 16);
    EXPECT_FALSE(Script::isShiftDown());
}

TEST_F(InputFunctions, TheMouseInScreenAndScenePixels) {
    struct Case {
        double scale, mouseX, mouseY, cameraX, cameraY;
        double x, y, worldX, worldY;
    };
    // Screen pixels are the mouse position divided by SCALE. Scene pixels are (mouse − camera) /
    // SCALE, so the last case gives (100 + 360) / 2 = 230 and (10 + 40) / 2 = 25.
    const Case cases[] = {
        {2, 200, 100, 0, 0, 100, 50, 100, 50},
        {1, 100, 10, -360, -40, 100, 10, 460, 50},  // the view scrolled 360 right, 40 down
        {2, 100, 10, -360, -40, 50, 5, 230, 25},
    };
    for (const Case& c : cases) {
        Engine::SCALE = c.scale;
        Input::mouseX = c.mouseX;
        Input::mouseY = c.mouseY;
        Engine::cameraX = c.cameraX;
        Engine::cameraY = c.cameraY;
        EXPECT_DOUBLE_EQ(Script::getMouseX(), c.x);
        EXPECT_DOUBLE_EQ(Script::getMouseY(), c.y);
        EXPECT_DOUBLE_EQ(Script::getMouseWorldX(), c.worldX);
        EXPECT_DOUBLE_EQ(byName("getMouseWorldY").asFloat(), c.worldY);
    }
}

TEST_F(InputFunctions, ButtonsAndTheLastPressAndReleaseSurviveASceneChange) {
    Input::mouseX = 24;
    Input::mouseY = 68;
    // With the mouse at (24, 68), pressing button 0 makes it down and pressed at once.
    Input::buttonDown(0);
    EXPECT_TRUE(Script::isMouseDown());
    EXPECT_TRUE(Script::isMousePressed());
    frame(15);  // the step notes where the press was
    EXPECT_FALSE(Script::isMousePressed());
    Input::buttonUp(0);
    EXPECT_TRUE(Script::isMouseReleased());
    EXPECT_FALSE(Script::isMouseDown());
    frame(15);
    // The positions are read after both the press and the release have gone through a step. They
    // are compared again after the switch to scene 2 has also been stepped.
    const double px = Script::getMousePressedX(), rx = Script::getMouseReleasedX();
    engine->switchScene(2);
    frame(15);
    ASSERT_EQ(engine->scene->ID, 2);
    EXPECT_EQ(Script::getMousePressedX(), px);
    EXPECT_EQ(Script::getMouseReleasedX(), rx);
    // The Y getters return the statics mpy and mry as they stand.
    EXPECT_EQ(Script::getMousePressedY(), Script::mpy);
    EXPECT_EQ(Script::getMouseReleasedY(), Script::mry);
}

TEST_F(InputFunctions, TheCursorIsShownAndHidden) {
    // The backend records whether the cursor is shown, and that record is what these checks read.
    Script::hideCursor();
    EXPECT_FALSE(backend->cursorShown());
    byName("showCursor");
    EXPECT_TRUE(backend->cursorShown());
}

}  // namespace
