/*
 * Keeps the process's input as statics that the display kit's handlers write and the game's fixed
 * steps read. enable installs those handlers once the stage exists: key and mouse handlers feed
 * keyDown, keyUp, buttonDown and buttonUp, which set the held keys and push codes onto the press
 * and release queues, and touch and swipe handlers record points and a direction. check reads the
 * held keys, while pressed and released look in the queues, either for a code or for every code a
 * control name is bound to. update must close each fixed step: it turns the recorded swipe into
 * one-step flags, samples the devices and empties the queues, so a press is seen by exactly one
 * step. Key activity also goes to the engine as notices through the one key handler, and the class
 * description at the end exposes the state to scripts.
 */
#include "engine/Input.h"

#include <cmath>

#include "engine/Engine.h"
#include "kit/app/Capabilities.h"
#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"
#include "kit/events/KeyboardEvent.h"
#include "kit/events/MouseEvent.h"
#include "kit/events/TouchEvent.h"
#include "kit/geom/Point.h"
#include "kit/gesture/RoxGestureAgent.h"
#include "kit/gesture/RoxGestureEvent.h"

namespace com::vennic {

// The control map starts empty, so every control query is false until define binds a name.
rt::StrMapRef Input::_control = rt::StrMap::make();
std::vector<bool> Input::_key;
int32_t Input::_keyNum = 0;
std::vector<int32_t> Input::_press;
int32_t Input::_pressNum = 0;
std::vector<int32_t> Input::_release;
int32_t Input::_releaseNum = 0;

bool Input::_enabled = false;
int32_t Input::lastKey = 0;
std::string Input::keyString;
int32_t Input::kKeyStringMax = 100;
bool Input::mouseDown = false, Input::mouseUp = false, Input::mousePressed = false,
     Input::mouseReleased = false;
bool Input::rightMouseDown = false, Input::rightMouseUp = false, Input::rightMousePressed = false,
     Input::rightMouseReleased = false;
bool Input::middleMouseDown = false, Input::middleMouseUp = false,
     Input::middleMousePressed = false, Input::middleMouseReleased = false;
double Input::mouseX = 0, Input::mouseY = 0;
bool Input::mouseWheel = false;
int32_t Input::mouseWheelDelta = 0;
bool Input::multiTouchEnabled = false;
rt::StrMapRef Input::multiTouchPoints;
int32_t Input::numTouches = 0;
int32_t Input::swipeDirection = -1;
bool Input::swipedLeft = false, Input::swipedRight = false, Input::swipedUp = false,
     Input::swipedDown = false;
double Input::accelX = 0, Input::accelY = 0, Input::accelZ = 0;
// No key handler until the engine sets one, so notices before then go nowhere.
Input::KeyHandler Input::keyHandler_ = nullptr;

// Key codes above this are dropped whole by the key handlers.
static constexpr int32_t kMaxKeyCode = 7000;

// Also clears _enabled, so the next enable runs its setup again.
void Input::reset() {
    _control = rt::StrMap::make();
    _key.clear();
    _keyNum = 0;
    _press.clear();
    _pressNum = 0;
    _release.clear();
    _releaseNum = 0;
    _enabled = false;
    lastKey = 0;
    keyString.clear();
    kKeyStringMax = 100;
    mouseDown = mouseUp = mousePressed = mouseReleased = false;
    rightMouseDown = rightMouseUp = rightMousePressed = rightMouseReleased = false;
    middleMouseDown = middleMouseUp = middleMousePressed = middleMouseReleased = false;
    mouseX = mouseY = 0;
    mouseWheel = false;
    mouseWheelDelta = 0;
    multiTouchEnabled = false;
    // Stays null until enable finds touch support; the touch handlers check it before writing.
    multiTouchPoints = nullptr;
    numTouches = 0;
    swipeDirection = -1;
    swipedLeft = swipedRight = swipedUp = swipedDown = false;
    accelX = accelY = accelZ = 0;
    resetGamepads();
}

// ---- controls ------------------------------------------------------------------------------

void Input::define(const std::string& name, const rt::ListRef& keys) {
    // The list is stored, not copied: later changes to it change the control.
    _control->set(name, rt::Value(keys));
}

// Linear search for the first match; -1 when the value is absent.
int32_t Input::indexOf(const std::vector<int32_t>& array, int32_t value) {
    for (size_t i = 0; i < array.size(); ++i)
        if (array[i] == value) return static_cast<int32_t>(i);
    return -1;
}

bool Input::codeHeld(int32_t code) {
    // Negative codes and codes past the array have never been held.
    return code >= 0 && static_cast<size_t>(code) < _key.size() && _key[code];
}

bool Input::queued(const std::vector<int32_t>& queue, int32_t num, int32_t code) {
    // A negative code means any key: true when the queue holds at least one code this step.
    if (code < 0) return num != 0;
    return indexOf(queue, code) >= 0;
}

// Goes from the last key to the first and stops at the first hit; a negative entry matches when
// any key is held.
bool Input::checkList(const rt::List& keys) {
    for (int i = keys.size() - 1; i >= 0; --i) {
        int32_t code = rt::Conv<int32_t>::from(keys.at(i));
        if (code < 0) {
            if (_keyNum > 0) return true;
        } else if (codeHeld(code)) {
            return true;
        }
    }
    return false;
}

// Same scan against a queue and its count, with the same any-key meaning for negative entries.
bool Input::queueList(const rt::List& keys, const std::vector<int32_t>& queue, int32_t num) {
    for (int i = keys.size() - 1; i >= 0; --i)
        if (queued(queue, num, rt::Conv<int32_t>::from(keys.at(i)))) return true;
    return false;
}

bool Input::checkControl(const std::string& name) {
    // An unknown name or a value that is not a list reads as not held.
    const rt::Value* v = _control->find(name);
    const rt::List* keys = v ? v->ptr<rt::List>() : nullptr;
    return keys && checkList(*keys);
}

bool Input::pressedControl(const std::string& name) {
    const rt::Value* v = _control->find(name);
    const rt::List* keys = v ? v->ptr<rt::List>() : nullptr;
    return keys && queueList(*keys, _press, _pressNum);
}

bool Input::releasedControl(const std::string& name) {
    const rt::Value* v = _control->find(name);
    const rt::List* keys = v ? v->ptr<rt::List>() : nullptr;
    return keys && queueList(*keys, _release, _releaseNum);
}

bool Input::check(const rt::Value& input) {
    // Text is a control name; anything else is turned into a key code.
    if (input.isText()) return checkControl(input.asText());
    int32_t code = rt::Conv<int32_t>::from(input);
    if (code < 0) return _keyNum > 0;
    return codeHeld(code);
}

bool Input::pressed(const rt::Value& input) {
    if (input.isText()) return pressedControl(input.asText());
    return queued(_press, _pressNum, rt::Conv<int32_t>::from(input));
}

bool Input::released(const rt::Value& input) {
    if (input.isText()) return releasedControl(input.asText());
    return queued(_release, _releaseNum, rt::Conv<int32_t>::from(input));
}

void Input::simulate(const std::string& name, bool down) {
    const rt::Value* v = _control->find(name);
    const rt::List* keys = v ? v->ptr<rt::List>() : nullptr;
    if (!keys) return;  // an unbound control has no key to simulate
    // Only the first bound key goes down or up; an empty list uses code 0.
    int32_t code = keys->empty() ? 0 : rt::Conv<int32_t>::from(keys->at(0));
    // A real keyboard event, so key listeners cannot tell it from a typed key.
    rt::Value event = makeKeyEvent(down, code);
    if (down)
        keyDown(code, event);
    else
        keyUp(code, event);
    // After the key notice sent by keyDown or keyUp, a second notice names the control, with no
    // event.
    tell(KeyNotice::Kind::Control, down, rt::Value(), name);
}

void Input::simulateKeyPress(const std::string& name) {
    simulate(name, true);
}
void Input::simulateKeyRelease(const std::string& name) {
    simulate(name, false);
}

// ---- key events ----------------------------------------------------------------------------

void Input::tell(KeyNotice::Kind kind, bool down, const rt::Value& event, const std::string& name) {
    if (keyHandler_) keyHandler_(KeyNotice{kind, down, event, name});
}

namespace {
// KeyNotice holds references, so the empty name for key notices must outlive every notice; a
// static does.
const std::string kNoName;
}

void Input::keyDown(int32_t code, const rt::Value& event) {
    // Recorded even for codes above the limit, which change nothing else.
    lastKey = code;
    if (code > kMaxKeyCode) return;
    // Typed text: backspace deletes, digits, upper-case letters and the blank are appended.
    if (code == 8) {
        if (!keyString.empty()) keyString.pop_back();
    } else if ((code >= 48 && code <= 57) || (code >= 65 && code <= 90) || code == 32) {
        // Once the text is longer than kKeyStringMax the oldest character goes before the new one:
        // with 100 it holds at most 101 characters.
        if (static_cast<int32_t>(keyString.size()) > kKeyStringMax) keyString.erase(0, 1);
        keyString += static_cast<char>(code);
    }
    // A repeat down while the key is held, as from key repeat, neither counts nor queues again;
    // negative codes only reach the text and the notice.
    if (code >= 0 && !codeHeld(code)) {
        // Grows the array to fit the code: code 90 makes it 91 long.
        if (static_cast<size_t>(code) >= _key.size()) _key.resize(static_cast<size_t>(code) + 1);
        _key[code] = true;
        ++_keyNum;
        // The queue grows by one cell when full; cells past _pressNum hold -1 once update has run.
        if (static_cast<size_t>(_pressNum) >= _press.size()) _press.resize(_pressNum + 1, -1);
        _press[_pressNum++] = code;
    }
    // Every key down under the limit is told, held already or not.
    tell(KeyNotice::Kind::Key, true, event, kNoName);
}

void Input::keyUp(int32_t code, const rt::Value& event) {
    if (code > kMaxKeyCode) return;
    // An up for a key not held queues no release but is still told.
    if (codeHeld(code)) {
        _key[code] = false;
        --_keyNum;
        if (static_cast<size_t>(_releaseNum) >= _release.size())
            _release.resize(_releaseNum + 1, -1);
        _release[_releaseNum++] = code;
    }
    tell(KeyNotice::Kind::Key, false, event, kNoName);
}

// ---- mouse, touch, swipe ---------------------------------------------------------------------

namespace {
// The four flags of one mouse button, reached through pointers so one routine serves all three
// buttons.
struct Button {
    bool *down, *up, *pressed, *released;
};
// Any value but 1 or 2 means the left button.
Button button(int which) {
    switch (which) {
        case 1:
            return {&Input::rightMouseDown, &Input::rightMouseUp, &Input::rightMousePressed,
                    &Input::rightMouseReleased};
        case 2:
            return {&Input::middleMouseDown, &Input::middleMouseUp, &Input::middleMousePressed,
                    &Input::middleMouseReleased};
        default:
            return {&Input::mouseDown, &Input::mouseUp, &Input::mousePressed,
                    &Input::mouseReleased};
    }
}
}  // namespace

void Input::buttonDown(int which) {
    Button b = button(which);
    // A second down while held is ignored, so pressed is set once per press.
    if (*b.down) return;
    *b.down = true;
    *b.up = false;
    *b.pressed = true;
}

// Unlike buttonDown, this sets released even when the button was not down.
void Input::buttonUp(int which) {
    Button b = button(which);
    *b.down = false;
    *b.up = true;
    *b.released = true;
}

void Input::wheel(int32_t delta) {
    // mouseWheel stays true from the first scroll on; update clears only the delta.
    mouseWheel = true;
    mouseWheelDelta = delta;
}

// The start listeners run before the point is recorded or counted.
void Input::touchBegin(int32_t id, const rt::Value& event) {
    if (Engine::engine) rt::callListeners(Engine::engine->whenMTStartListeners, event);
    if (multiTouchPoints) multiTouchPoints->set(std::to_string(id), event);
    // Counted whether or not there is a point map.
    ++numTouches;
}

void Input::touchMove(int32_t id, const rt::Value& event) {
    if (Engine::engine) rt::callListeners(Engine::engine->whenMTDragListeners, event);
    if (multiTouchPoints) multiTouchPoints->set(std::to_string(id), event);
}

void Input::touchEnd(int32_t id, const rt::Value& event) {
    if (Engine::engine) rt::callListeners(Engine::engine->whenMTEndListeners, event);
    if (multiTouchPoints) multiTouchPoints->remove(std::to_string(id));
    // Every end lowers the count, recorded start or not.
    --numTouches;
}

void Input::swipe(double x, double y) {
    // Vertical wins ties: (10, -30) is up (2) and (0, 0) is up too; otherwise x of 0 or less is
    // left (0) and more is right (1).
    if (std::fabs(y) >= std::fabs(x))
        swipeDirection = y <= 0 ? 2 : 3;
    else
        swipeDirection = x <= 0 ? 0 : 1;
}

// ---- the display kit's events ------------------------------------------------------------

void Input::listen(std::initializer_list<StageHandler> handlers, int priority) {
    // Each handler is wrapped in a runtime function and added without capture at the given
    // priority.
    for (const auto& h : handlers)
        Engine::stage->addEventListener(h.type, rt::fn([f = h.fn](rt::Value e) { f(e); }), false,
                                        priority);
}

void Input::enable() {
    // Without a stage it returns before setting _enabled, so a later call can try again.
    if (_enabled || !Engine::stage) return;
    // Keys and mouse buttons at priority 2, so input state is written before the game's own
    // stage listeners run.
    listen(
        {
            {kit::KeyboardEvent::KEY_DOWN, &Input::onKeyDown},
            {kit::KeyboardEvent::KEY_UP, &Input::onKeyUp},
            {kit::MouseEvent::MOUSE_DOWN, &Input::onMouseDown},
            {kit::MouseEvent::MOUSE_UP, &Input::onMouseUp},
            {kit::MouseEvent::MOUSE_WHEEL, &Input::onMouseWheel},
            {kit::MouseEvent::RIGHT_MOUSE_DOWN, &Input::onRightMouseDown},
            {kit::MouseEvent::RIGHT_MOUSE_UP, &Input::onRightMouseUp},
            {kit::MouseEvent::MIDDLE_MOUSE_DOWN, &Input::onMiddleMouseDown},
            {kit::MouseEvent::MIDDLE_MOUSE_UP, &Input::onMiddleMouseUp},
        },
        2);
    // Touch handlers go in only on devices that report touch support, at priority 0, after the key
    // and mouse handlers.
    multiTouchEnabled = kit::Multitouch::supportsTouchEvents();
    if (multiTouchEnabled) {
        multiTouchPoints = rt::StrMap::make();
        kit::Multitouch::inputMode = kit::Multitouch::TOUCH_POINT;
        listen(
            {
                {kit::TouchEvent::TOUCH_BEGIN, &Input::onTouchBegin},
                {kit::TouchEvent::TOUCH_MOVE, &Input::onTouchMove},
                {kit::TouchEvent::TOUCH_END, &Input::onTouchEnd},
            },
            0);
    }
    // A gesture agent on the root sprite turns touches into swipe events, whose "extra" point
    // gives the motion; this runs whether or not the device reports touch support.
    if (Engine::engine && Engine::engine->root) {
        kit::RoxGestureAgent agent(Engine::engine->root, kit::RoxGestureAgent::GESTURE);
        Engine::engine->root->addEventListener(SWIPE_EVENT,
                                               rt::fn([](rt::Value e) { onSwipe(e); }));
    }
    // Starting values are cleared after the handlers are in, before the first step reads them.
    mouseX = mouseY = 0;
    accelX = accelY = accelZ = 0;
    swipeDirection = -1;
    swipedLeft = swipedRight = swipedUp = swipedDown = false;
    numTouches = 0;
    // Set last, so a call that returned early above leaves the setup to be done.
    _enabled = true;
}

void Input::onKeyDown(const rt::Value& event) {
    // Events that are not keyboard events are ignored, as in the other handlers here.
    if (auto e = event.as<kit::KeyboardEvent>()) keyDown(e->keyCode, event);
}

void Input::onKeyUp(const rt::Value& event) {
    if (auto e = event.as<kit::KeyboardEvent>()) keyUp(e->keyCode, event);
}

void Input::onMouseWheel(const rt::Value& event) {
    if (auto e = event.as<kit::MouseEvent>()) wheel(e->delta);
}

void Input::onTouchBegin(const rt::Value& event) {
    if (auto e = event.as<kit::TouchEvent>()) touchBegin(e->touchPointID, event);
}

void Input::onTouchMove(const rt::Value& event) {
    if (auto e = event.as<kit::TouchEvent>()) touchMove(e->touchPointID, event);
}

void Input::onTouchEnd(const rt::Value& event) {
    if (auto e = event.as<kit::TouchEvent>()) touchEnd(e->touchPointID, event);
}

void Input::onSwipe(const rt::Value& event) {
    auto e = event.as<kit::RoxGestureEvent>();
    if (!e) return;
    // A swipe without a point in extra is ignored.
    if (auto extra = e->extra.as<kit::Point>()) swipe(extra->x, extra->y);
}

rt::Value Input::makeKeyEvent(bool down, int32_t code) {
    return rt::Value(std::make_shared<kit::KeyboardEvent>(
        down ? kit::KeyboardEvent::KEY_DOWN : kit::KeyboardEvent::KEY_UP, true, false, code, code));
}

void Input::sampleDevices() {
    // Without an accelerometer the last values stay, 0 after enable.
    if (kit::Accelerometer::isSupported()) {
        accelX = kit::Accelerometer::x;
        accelY = kit::Accelerometer::y;
        accelZ = kit::Accelerometer::z;
    }
    if (Engine::stage) {
        // Converts to game pixels: stage x 300, offset 60 and scale 2 give 120.
        mouseX = (Engine::stage->mouseX - Engine::screenOffsetX) / Engine::screenScaleX;
        mouseY = (Engine::stage->mouseY - Engine::screenOffsetY) / Engine::screenScaleY;
    }
}

// ---- end of a step ---------------------------------------------------------------------------

void Input::update() {
    // The flags last one step: cleared here, then set from the direction recorded since the last
    // update.
    swipedLeft = swipedRight = swipedUp = swipedDown = false;
    if (swipeDirection >= 0) {
        switch (swipeDirection) {
            case 0:
                swipedLeft = true;
                break;
            case 1:
                swipedRight = true;
                break;
            case 2:
                swipedUp = true;
                break;
            default:
                swipedDown = true;
                break;
        }
        // Swipe listeners run once per swipe, after the flag is set.
        if (Engine::engine) rt::callListeners(Engine::engine->whenSwipedListeners);
        // Consumed, so the next step sees no swipe unless a new one arrives.
        swipeDirection = -1;
    }
    // Sampled after the swipe flags and before the queues are cleared.
    sampleDevices();
    // Used cells are overwritten with -1 so queued finds nothing stale; the capacity is kept.
    for (int32_t i = _pressNum - 1; i >= 0; --i) _press[i] = -1;
    _pressNum = 0;
    for (int32_t i = _releaseNum - 1; i >= 0; --i) _release[i] = -1;
    _releaseNum = 0;
    mousePressed = mouseReleased = false;
    rightMousePressed = rightMouseReleased = false;
    middleMousePressed = middleMouseReleased = false;
    // Only the delta is cleared; mouseWheel stays as it is.
    mouseWheelDelta = 0;
}

}  // namespace com::vennic

namespace com::vennic {

void Input::traceNotAMap() {
    rt::trace("Input", 0, "Only a map can replace an input map: the write is ignored");
}

void Input::replaceControlMap(rt::StrMapRef map) {
    // A null map is traced and the old map kept, so the queries always have a map.
    if (map)
        _control = std::move(map);
    else
        traceNotAMap();
}

// Names the statics and methods that scripts can reach.
RT_DEFINE_CLASS(Input, "com.vennic.Input", rt::Object) {
    c.staticMethod("enable", &Input::enable);
    Input::describeGamepadFunctions(c);
    // The key state. The control map is the live map; the held keys and the two queues read as
    // copies and are not written by name: each count goes with its array (the keys held, the
    // queued cells before the cleared ones), which only the key handlers keep together.
    c.staticProperty(
        "_control", [] { return Input::_control; }, &Input::replaceControlMap);
    // Read only: scripts get a copy and cannot change the held keys.
    c.staticProperty("_key", [] { return Input::_key; });
    c.staticProperty("_keyNum", [] { return Input::_keyNum; });
    c.staticProperty("_press", [] { return Input::_press; });
    c.staticProperty("_pressNum", [] { return Input::_pressNum; });
    c.staticProperty("_release", [] { return Input::_release; });
    c.staticProperty("_releaseNum", [] { return Input::_releaseNum; });
    // Set once by enable: clearing it would install every handler a second time.
    c.staticProperty("_enabled", [] { return Input::_enabled; });
    // Fields are read and written directly by scripts.
    c.staticField("kKeyStringMax", &Input::kKeyStringMax);
    c.staticField("mouseUp", &Input::mouseUp);
    c.staticField("rightMouseDown", &Input::rightMouseDown);
    c.staticField("rightMouseUp", &Input::rightMouseUp);
    c.staticField("rightMousePressed", &Input::rightMousePressed);
    c.staticField("rightMouseReleased", &Input::rightMouseReleased);
    c.staticField("middleMouseDown", &Input::middleMouseDown);
    c.staticField("middleMouseUp", &Input::middleMouseUp);
    c.staticField("middleMousePressed", &Input::middleMousePressed);
    c.staticField("middleMouseReleased", &Input::middleMouseReleased);
    c.staticField("multiTouchEnabled", &Input::multiTouchEnabled);
    c.staticField("multiTouchPoints", &Input::multiTouchPoints);
    c.staticField("swipeDirection", &Input::swipeDirection);
    c.staticMethod("update", &Input::update);
    c.staticMethod("define", &Input::define);
    c.staticMethod("getControlMap", &Input::getControlMap);
    c.staticMethod("check", &Input::check);
    c.staticMethod("pressed", &Input::pressed);
    c.staticMethod("released", &Input::released);
    c.staticMethod("simulateKeyPress", &Input::simulateKeyPress);
    c.staticMethod("simulateKeyRelease", &Input::simulateKeyRelease);
    c.staticMethod("onKeyDown", &Input::onKeyDown);
    c.staticMethod("onKeyUp", &Input::onKeyUp);
    c.staticField("lastKey", &Input::lastKey);
    c.staticField("keyString", &Input::keyString);
    c.staticField("mouseDown", &Input::mouseDown);
    c.staticField("mousePressed", &Input::mousePressed);
    c.staticField("mouseReleased", &Input::mouseReleased);
    c.staticField("mouseX", &Input::mouseX);
    c.staticField("mouseY", &Input::mouseY);
    c.staticField("mouseWheel", &Input::mouseWheel);
    c.staticField("mouseWheelDelta", &Input::mouseWheelDelta);
    c.staticField("numTouches", &Input::numTouches);
    c.staticField("swipedLeft", &Input::swipedLeft);
    c.staticField("swipedRight", &Input::swipedRight);
    c.staticField("swipedUp", &Input::swipedUp);
    c.staticField("swipedDown", &Input::swipedDown);
    c.staticField("accelX", &Input::accelX);
    c.staticField("accelY", &Input::accelY);
    c.staticField("accelZ", &Input::accelZ);
}

}  // namespace com::vennic
