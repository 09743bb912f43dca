// The scripting functions of input: the controls' key state, the mouse buttons and position,
// simulated key presses, the mouse cursor and character codes.

#include <cmath>

#include "behavior/Script.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "kit/app/Lib.h"

namespace com::vennic::behavior {

// Reads Ctrl through the same named-control check that isKeyDown uses, with Engine::INTERNAL_CTRL
// as the control name, so no raw key code is involved.
bool Script::isCtrlDown() {
    return Input::checkControl(Engine::INTERNAL_CTRL);
}
// Shift works the same way as Ctrl, through the name Engine::INTERNAL_SHIFT.
bool Script::isShiftDown() {
    return Input::checkControl(Engine::INTERNAL_SHIFT);
}

// Press and release take the same control name that isKeyDown, isKeyPressed and isKeyReleased
// take, and hand it to Input unchanged.
void Script::simulateKeyPress(const std::string& abilityName) {
    Input::simulateKeyPress(abilityName);
}
void Script::simulateKeyRelease(const std::string& abilityName) {
    Input::simulateKeyRelease(abilityName);
}

// The three key queries differ only in which Input check they forward the control name to.
bool Script::isKeyDown(const std::string& abilityName) {
    return Input::checkControl(abilityName);
}
bool Script::isKeyPressed(const std::string& abilityName) {
    return Input::pressedControl(abilityName);
}
bool Script::isKeyReleased(const std::string& abilityName) {
    return Input::releasedControl(abilityName);
}

// The mouse flags are read straight from Input's statics with no engine check, so they answer even
// when there is no scene.
bool Script::isMouseDown() {
    return Input::mouseDown;
}
bool Script::isMousePressed() {
    return Input::mousePressed;
}
bool Script::isMouseReleased() {
    return Input::mouseReleased;
}

// Input's coordinate is divided by Engine::SCALE. For example, with SCALE 2 a mouseX of 300 reads
// as 150.
double Script::getMouseX() {
    return Input::mouseX / Engine::SCALE;
}
double Script::getMouseY() {
    return Input::mouseY / Engine::SCALE;
}

// The camera offsets are device pixels, 0 or negative as the view scrolls right and down; the
// scene position under the mouse is its screen position plus the view's left (top) edge.
double Script::getMouseWorldX() {
    // Example: getMouseX 100 and getScreenX 400 give a world x of 500.
    return getMouseX() + getScreenX();
}
double Script::getMouseWorldY() {
    return getMouseY() + getScreenY();
}

// The stored fields mpx, mpy, mrx and mry are returned as they are; none of these functions writes
// them.
double Script::getMousePressedX() {
    return mpx;
}
double Script::getMousePressedY() {
    return mpy;
}
double Script::getMouseReleasedX() {
    return mrx;
}
double Script::getMouseReleasedY() {
    return mry;
}

// Both cursor functions go through the one library call, with true to show and false to hide.
void Script::showCursor() {
    kit::Lib::showCursor(true);
}
void Script::hideCursor() {
    kit::Lib::showCursor(false);
}

std::string Script::charFromCharCode(int32_t code) {
    // Codes below 32, which includes every negative code, count as control codes, as do 127 to
    // 159.
    const bool control = code < 32 || (code >= 127 && code <= 159);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // Control codes, UTF-16 surrogate halves and anything above U+10FFFF give an empty string, so
    // tab (9) and newline (10) also give "".
    if (control || surrogate || code > 0x10FFFF) return {};
    std::string text;
    // The cast cannot wrap, because negative codes were already rejected. For example, 65 gives
    // "A", and 233 gives the two bytes 0xC3 0xA9.
    rt::appendUtf8(text, static_cast<uint32_t>(code));
    return text;
}

// Each function is registered as a static method under its C++ name, so the name a script calls
// must match the string here.
void Script::describeInputFunctions(rt::ClassBuilder<Script>& c) {
    c.staticMethod("isCtrlDown", &Script::isCtrlDown);
    c.staticMethod("isShiftDown", &Script::isShiftDown);
    c.staticMethod("simulateKeyPress", &Script::simulateKeyPress);
    c.staticMethod("simulateKeyRelease", &Script::simulateKeyRelease);
    c.staticMethod("isKeyDown", &Script::isKeyDown);
    c.staticMethod("isKeyPressed", &Script::isKeyPressed);
    c.staticMethod("isKeyReleased", &Script::isKeyReleased);
    c.staticMethod("isMouseDown", &Script::isMouseDown);
    c.staticMethod("isMousePressed", &Script::isMousePressed);
    c.staticMethod("isMouseReleased", &Script::isMouseReleased);
    c.staticMethod("getMouseX", &Script::getMouseX);
    c.staticMethod("getMouseY", &Script::getMouseY);
    c.staticMethod("getMouseWorldX", &Script::getMouseWorldX);
    c.staticMethod("getMouseWorldY", &Script::getMouseWorldY);
    c.staticMethod("getMousePressedX", &Script::getMousePressedX);
    c.staticMethod("getMousePressedY", &Script::getMousePressedY);
    c.staticMethod("getMouseReleasedX", &Script::getMouseReleasedX);
    c.staticMethod("getMouseReleasedY", &Script::getMouseReleasedY);
    c.staticMethod("showCursor", &Script::showCursor);
    c.staticMethod("hideCursor", &Script::hideCursor);
    c.staticMethod("charFromCharCode", &Script::charFromCharCode);
}

}  // namespace com::vennic::behavior
