#pragma once
// The process's one input state: the control map (names bound to key codes), the held keys and
// the keys pressed and released since the last fixed step, the typed text, the mouse buttons and
// position, touches, swipes and the accelerometer. The display kit's event handlers write it
// between frames; the frame loop reads it in its fixed steps and ends each step with update().

#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "rt/Runtime.h"

namespace com::vennic {

class JoystickButton;

// A key event that Input hands to the engine, whose key-listener tables answer it: a key went
// down or up (`event`: the kit's keyboard event), a control's key was simulated (`name`: the
// control), or a gamepad input was pressed or released (`name`: the input's id).
struct KeyNotice {
    enum class Kind { Key, Control, Gamepad };
    Kind kind;
    bool down;
    const rt::Value& event;   // none but for a key
    const std::string& name;  // empty for a key
};

class Input : public rt::Object {
    RT_CLASS(Input)
public:
    // The gesture event that reports a swipe on the root sprite.
    static inline const std::string SWIPE_EVENT = "rox_gesture_swipe";

    // ---- key state ----
    // Control name -> the key-code list given to define (stored itself, not copied).
    static rt::StrMapRef _control;
    static std::vector<bool> _key;  // held keys by code
    static int32_t _keyNum;         // number of keys held
    static std::vector<int32_t> _press;
    static int32_t _pressNum;
    static std::vector<int32_t> _release;
    static int32_t _releaseNum;

    // ---- other state ----
    static bool _enabled;
    static int32_t lastKey;
    static std::string keyString;
    static int32_t kKeyStringMax;
    static bool mouseDown, mouseUp, mousePressed, mouseReleased;
    static bool rightMouseDown, rightMouseUp, rightMousePressed, rightMouseReleased;
    static bool middleMouseDown, middleMouseUp, middleMousePressed, middleMouseReleased;
    static double mouseX, mouseY;
    static bool mouseWheel;
    static int32_t mouseWheelDelta;
    static bool multiTouchEnabled;
    static rt::StrMapRef multiTouchPoints;  // touch id text -> latest touch event
    static int32_t numTouches;
    static int32_t swipeDirection;  // 0 left, 1 right, 2 up, 3 down, -1 none
    static bool swipedLeft, swipedRight, swipedUp, swipedDown;
    static double accelX, accelY, accelZ;

    // ---- controls ----
    static void define(const std::string& name, const rt::ListRef& keys);
    static rt::StrMapRef getControlMap() { return _control; }
    // A control name (text) or a key code (number); a negative code means any key.
    static bool check(const rt::Value& input);
    static bool pressed(const rt::Value& input);
    static bool released(const rt::Value& input);
    // The same queries by control name, without making a value.
    static bool checkControl(const std::string& name);
    static bool pressedControl(const std::string& name);
    static bool releasedControl(const std::string& name);
    static int32_t indexOf(const std::vector<int32_t>& array, int32_t value);
    // Act as if the control's first key (0 for an empty list) went down or up. A name without a
    // binding does nothing.
    static void simulateKeyPress(const std::string& name);
    static void simulateKeyRelease(const std::string& name);

    // ---- events ----
    // Installs the stage handlers once the engine's stage is known; later calls do nothing.
    static void enable();
    // The one receiver of key notices, set by the engine when it begins; none before. Like the
    // stage handlers, it stays through reset.
    using KeyHandler = void (*)(const KeyNotice& notice);
    static void setKeyHandler(KeyHandler handler) { keyHandler_ = handler; }
    // The display kit's event handlers.
    static void onKeyDown(const rt::Value& event);
    static void onKeyUp(const rt::Value& event);
    static void onMouseDown(const rt::Value& event) { buttonDown(0); }
    static void onMouseUp(const rt::Value& event) { buttonUp(0); }
    static void onRightMouseDown(const rt::Value& event) { buttonDown(1); }
    static void onRightMouseUp(const rt::Value& event) { buttonUp(1); }
    static void onMiddleMouseDown(const rt::Value& event) { buttonDown(2); }
    static void onMiddleMouseUp(const rt::Value& event) { buttonUp(2); }
    static void onMouseWheel(const rt::Value& event);
    static void onTouchBegin(const rt::Value& event);
    static void onTouchMove(const rt::Value& event);
    static void onTouchEnd(const rt::Value& event);
    // A swipe gesture event; its "extra" point decides the direction.
    static void onSwipe(const rt::Value& event);

    // The key handlers take the key code and the event value handed to the any-key listeners.
    static void keyDown(int32_t code, const rt::Value& event);
    static void keyUp(int32_t code, const rt::Value& event);
    static void buttonDown(int button);  // 0 left, 1 right, 2 middle
    static void buttonUp(int button);
    static void wheel(int32_t delta);
    static void touchBegin(int32_t id, const rt::Value& event);
    static void touchMove(int32_t id, const rt::Value& event);
    static void touchEnd(int32_t id, const rt::Value& event);
    static void swipe(double x, double y);

    // ---- gamepads ----
    // Every gamepad input has a text id (see JoystickButton); the game maps ids to controls, and
    // pressing or releasing a mapped input simulates its control's first key. Devices become
    // ready on their first event and keep their state for the life of the process.
    static bool _joystickEnabled;
    static double joySensitivity;  // dead zone of the analogue axes
    static std::map<int32_t, bool> _joyControllerReady;
    static std::map<int32_t, std::vector<int32_t>> _joyAxisState;  // -1, 0 or +1 per axis
    static std::map<int32_t, std::vector<double>>
        _joyAxisPressure;  // raw values of the last axis event
    static std::map<int32_t, std::array<int32_t, 2>> _joyHatState;  // x, y
    static std::map<int32_t, std::vector<bool>> _joyButtonState;
    static rt::StrMapRef _joyControlMap;  // id -> control name (saved as it is)
    static std::map<std::string, std::vector<std::shared_ptr<JoystickButton>>> _controlButtonMap;

    static void enableJoystick();
    static void onJoyAxisMove(const rt::Value& event);
    static void onJoyBallMove(const rt::Value& event) {}
    static void onJoyHatMove(const rt::Value& event);
    static void onJoyButtonDown(const rt::Value& event);
    static void onJoyButtonUp(const rt::Value& event);
    static void initJoyController(const rt::Value& event);
    static void joyPress(const std::string& id);
    static void joyRelease(const std::string& id);
    static void mapJoystickButton(const std::string& id, const std::string& control);
    // 0 to 1: how far the control is pressed (an axis by its deflection, anything else 0 or 1).
    static double getButtonPressure(const std::string& control);
    static void setJoySensitivity(double value) { joySensitivity = value; }
    static void clearJoystickConfig();
    // The mapping and the sensitivity, in the local store named "_jc-" + fileName.
    static void saveJoystickConfig(const std::string& fileName);
    static void loadJoystickConfig(const std::string& fileName);
    static void describeGamepadFunctions(rt::ClassBuilder<Input>& c);
    static void resetGamepads();

    // By-name writes of the maps the queries look into: a map replaces the control map, or the
    // gamepad mapping (whose decoded buttons per control are then made anew from it, as a load
    // makes them); anything else is traced and leaves the map as it is, so that the queries
    // always have a map to read.
    static void replaceControlMap(rt::StrMapRef map);
    static void replaceJoystickMapping(rt::StrMapRef ids);

    // Ends a fixed step: swipe flags, accelerometer and mouse position sampled, the press and
    // release queues and the one-step mouse flags cleared.
    static void update();

    // Back to the state at process start (handlers stay as they are). For tests and restarts.
    static void reset();

private:
    static KeyHandler keyHandler_;
    static void traceNotAMap();
    // Hands a notice to the key handler, when there is one.
    static void tell(KeyNotice::Kind kind, bool down, const rt::Value& event,
                     const std::string& name);
    // A display-kit event type and the handler the stage calls for it.
    struct StageHandler {
        const std::string& type;
        void (*fn)(const rt::Value&);
    };
    // Adds each handler to the engine's stage at the given priority.
    static void listen(std::initializer_list<StageHandler> handlers, int priority);
    // A gamepad button event: the device's button state set to held, then its id pressed or
    // released.
    static void joyButton(const rt::Value& event, bool held);
    static bool codeHeld(int32_t code);
    static bool queued(const std::vector<int32_t>& queue, int32_t num, int32_t code);
    static bool checkList(const rt::List& keys);
    static bool queueList(const rt::List& keys, const std::vector<int32_t>& queue, int32_t num);
    static void simulate(const std::string& name, bool down);
    // A display-kit keyboard event of type "keyDown" or "keyUp" whose char and key codes are code.
    static rt::Value makeKeyEvent(bool down, int32_t code);
    // Reads the accelerometer and the stage's mouse position into the game-screen statics.
    static void sampleDevices();
};

}  // namespace com::vennic
