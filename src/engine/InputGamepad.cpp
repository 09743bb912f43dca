// Gamepads: the display kit's joystick events become presses and releases of text ids, mapped
// ids simulate their control's first key, and the mapping is saved in the local store.
#include <cmath>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/JoystickButton.h"
#include "kit/display/Stage.h"
#include "kit/events/JoystickEvent.h"
#include "utils/Utils.h"

namespace com::vennic {

// Set by enableJoystick and cleared only by resetGamepads; while it is true, enableJoystick does
// not listen a second time.
bool Input::_joystickEnabled = false;
// Dead zone for axes: a value must be strictly beyond this magnitude to count as a direction, so
// with 0.12 an axis at exactly 0.12 still reads as 0. resetGamepads and clearJoystickConfig
// restore 0.12.
double Input::joySensitivity = 0.12;
// Only the presence of a device's key is tested, never the stored value; the key is added by the
// device's first event.
std::map<int32_t, bool> Input::_joyControllerReady;
// For each device, the last direction of each axis as -1, 0 or +1.
std::map<int32_t, std::vector<int32_t>> Input::_joyAxisState;
// For each device, the raw axis values of its last axis event, read by getButtonPressure.
std::map<int32_t, std::vector<double>> Input::_joyAxisPressure;
std::map<int32_t, std::array<int32_t, 2>> Input::_joyHatState;
// Held flags by button number; the list grows as higher numbers arrive.
std::map<int32_t, std::vector<bool>> Input::_joyButtonState;
// Gamepad id to control name. _controlButtonMap is derived from this and must be rebuilt or
// updated whenever it changes.
rt::StrMapRef Input::_joyControlMap = rt::StrMap::make();
std::map<std::string, std::vector<std::shared_ptr<JoystickButton>>> Input::_controlButtonMap;

namespace {

// Prefixed to every store name, so a file name "pad" is stored as "_jc-pad".
const std::string STORE_PREFIX = "_jc-";
const std::string MAP_FIELD = "_joyControlMap";
const std::string SENSITIVITY_FIELD = "joySensitivity";

// For example, axisId(0, 3, -1) gives "0, -axis 3", the form JoystickButton::fromID decodes back
// to device 0, axis 3, sign -1.
std::string axisId(int32_t device, int32_t axis, int32_t sign) {
    return std::to_string(device) + (sign < 0 ? ", -axis " : ", +axis ") + std::to_string(axis);
}
// For example, hatId(1, "up") gives "1, up hat".
std::string hatId(int32_t device, const char* direction) {
    return std::to_string(device) + ", " + direction + " hat";
}

// The joystick event behind a value, made ready on its first event.
const kit::JoystickEvent* readyEvent(const rt::Value& event) {
    const auto* e = event.ptr<kit::JoystickEvent>();
    if (e && !Input::_joyControllerReady.count(e->device)) Input::initJoyController(event);
    return e;
}

}  // namespace

// Besides the defaults, clearing _joystickEnabled lets a later enableJoystick listen again.
void Input::resetGamepads() {
    _joystickEnabled = false;
    joySensitivity = 0.12;
    _joyControllerReady.clear();
    _joyAxisState.clear();
    _joyAxisPressure.clear();
    _joyHatState.clear();
    _joyButtonState.clear();
    _joyControlMap = rt::StrMap::make();
    _controlButtonMap.clear();
}

void Input::enableJoystick() {
    // Without a stage the flag stays false, so a later call can still succeed.
    if (_joystickEnabled || !Engine::stage) return;
    _joystickEnabled = true;
    listen(
        {
            {kit::JoystickEvent::AXIS_MOVE, &Input::onJoyAxisMove},
            {kit::JoystickEvent::BALL_MOVE, &Input::onJoyBallMove},
            {kit::JoystickEvent::HAT_MOVE, &Input::onJoyHatMove},
            {kit::JoystickEvent::BUTTON_DOWN, &Input::onJoyButtonDown},
            {kit::JoystickEvent::BUTTON_UP, &Input::onJoyButtonUp},
        },
        2);
}

// Zero-fills the axis directions to the event's axis count and clears hat and buttons; the raw
// pressures are left as they were.
void Input::initJoyController(const rt::Value& event) {
    const auto* e = event.ptr<kit::JoystickEvent>();
    if (!e) return;
    _joyControllerReady[e->device] = true;
    _joyAxisState[e->device].assign(e->axis.size(), 0);
    _joyHatState[e->device] = {0, 0};
    _joyButtonState[e->device].clear();
}

void Input::joyButton(const rt::Value& event, bool held) {
    const auto* e = readyEvent(event);
    // A negative button number would index before the list, so such events are dropped.
    if (!e || e->id < 0) return;
    auto& buttons = _joyButtonState[e->device];
    // For example, a list of 2 flags and button 5 grows to 6 flags, the new ones false.
    if (buttons.size() <= static_cast<size_t>(e->id))
        buttons.resize(static_cast<size_t>(e->id) + 1, false);
    buttons[static_cast<size_t>(e->id)] = held;
    // Button ids are "device, number", such as "0, 3".
    const std::string id = std::to_string(e->device) + ", " + std::to_string(e->id);
    if (held)
        joyPress(id);
    else
        joyRelease(id);
}

void Input::onJoyButtonDown(const rt::Value& event) {
    joyButton(event, true);
}

void Input::onJoyButtonUp(const rt::Value& event) {
    joyButton(event, false);
}

void Input::onJoyAxisMove(const rt::Value& event) {
    const auto* e = readyEvent(event);
    if (!e) return;
    const int32_t device = e->device;
    for (size_t i = 0; i < e->axis.size(); ++i) {
        const double v = e->axis[i];
        // For example, with sensitivity 0.12, -0.3 gives -1, 0.05 gives 0 and 0.5 gives +1.
        const int32_t now = v < -joySensitivity ? -1 : v > joySensitivity ? 1 : 0;
        auto& state = _joyAxisState[device];
        // An axis beyond the stored list counts as centred, as when a device reports more axes
        // than its first event did.
        const int32_t old = i < state.size() ? state[i] : 0;
        const auto axis = static_cast<int32_t>(i);
        // The old direction is released before the new one is pressed: an axis going from 0.5 to
        // -0.3 releases "0, +axis 1" and then presses "0, -axis 1".
        if (now != old) {
            if (old != 0) joyRelease(axisId(device, axis, old));
            if (now != 0) joyPress(axisId(device, axis, now));
        }
        // A listener may have reset the input state: look the device's array up again.
        auto& after = _joyAxisState[device];
        if (after.size() <= i) after.resize(i + 1, 0);
        after[i] = now;
    }
    // A copy: the event's values may be reused by whoever sent it.
    _joyAxisPressure[device] = e->axis;
}

void Input::onJoyHatMove(const rt::Value& event) {
    const auto* e = readyEvent(event);
    if (!e) return;
    const int32_t device = e->device;
    // The pair is copied, so the old values survive if a listener resets the hat state during the
    // calls below.
    const auto [ox, oy] = _joyHatState[device];
    // The cast truncates toward zero, so only values of exactly 1 or beyond count as a direction.
    const auto x = static_cast<int32_t>(e->x), y = static_cast<int32_t>(e->y);
    // Each direction is handled on its own: x going from -1 to 1 releases "left" and then presses
    // "right". Values other than -1, 0 and 1 press nothing but are still stored.
    if (x != ox) {
        if (ox == -1)
            joyRelease(hatId(device, "left"));
        else if (ox == 1)
            joyRelease(hatId(device, "right"));
        if (x == -1)
            joyPress(hatId(device, "left"));
        else if (x == 1)
            joyPress(hatId(device, "right"));
    }
    if (y != oy) {
        if (oy == -1)
            joyRelease(hatId(device, "up"));
        else if (oy == 1)
            joyRelease(hatId(device, "down"));
        if (y == -1)
            joyPress(hatId(device, "up"));
        else if (y == 1)
            joyPress(hatId(device, "down"));
    }
    // Stored after the presses and releases, so listeners called above still see the previous
    // state here.
    _joyHatState[device] = {x, y};
}

// A mapped id first simulates its control's key; the notice with the id is sent whether or not the
// id is mapped.
void Input::joyPress(const std::string& id) {
    if (const rt::Value* control = _joyControlMap->find(id))
        simulateKeyPress(rt::Conv<std::string>::from(*control));
    tell(KeyNotice::Kind::Gamepad, true, rt::Value(), id);
}

void Input::joyRelease(const std::string& id) {
    if (const rt::Value* control = _joyControlMap->find(id))
        simulateKeyRelease(rt::Conv<std::string>::from(*control));
    tell(KeyNotice::Kind::Gamepad, false, rt::Value(), id);
}

// An id belongs to at most one control: its decoded button is removed from the old control's list
// before it is added to the new one, with matching done by id text. Remapping an id to the same
// control therefore leaves one entry, not two.
void Input::mapJoystickButton(const std::string& id, const std::string& control) {
    auto button = JoystickButton::fromID(id);
    if (const rt::Value* old = _joyControlMap->find(id)) {
        auto it = _controlButtonMap.find(rt::Conv<std::string>::from(*old));
        if (it != _controlButtonMap.end())
            std::erase_if(it->second, [&](const auto& b) { return b->equals(button); });
    }
    _controlButtonMap[control].push_back(button);
    _joyControlMap->set(id, rt::Value(control));
}

// A matching button or hat returns 1 at once. Matching axes give the largest absolute raw value,
// so "0, -axis 1" at direction -1 and raw -0.6 gives 0.6. With no mapping or nothing active, the
// result falls back to checkControl as 1 or 0.
double Input::getButtonPressure(const std::string& control) {
    auto it = _controlButtonMap.find(control);
    if (it == _controlButtonMap.end()) return checkControl(control) ? 1 : 0;
    double best = 0;
    for (const auto& button : it->second) {
        const auto& a = button->a;
        // The ready check keeps the lookups below from adding empty state for devices that have
        // sent no event.
        if (a.size() < 3 || !_joyControllerReady.count(a[JoystickButton::DEVICE])) continue;
        const int32_t device = a[JoystickButton::DEVICE];
        switch (a[JoystickButton::TYPE]) {
            case JoystickButton::BUTTON: {
                const auto& held = _joyButtonState[device];
                if (a[2] >= 0 && static_cast<size_t>(a[2]) < held.size() &&
                    held[static_cast<size_t>(a[2])])
                    return 1;
                break;
            }
            case JoystickButton::HAT:
                // Index 0 compares against the hat's x and index 1 against its y; a[3] is the
                // wanted -1 or +1.
                if (a.size() > 3 && (a[2] == 0 || a[2] == 1) &&
                    _joyHatState[device][static_cast<size_t>(a[2])] == a[3])
                    return 1;
                break;
            case JoystickButton::AXIS: {
                if (a.size() < 4 || a[2] < 0) break;
                const auto i = static_cast<size_t>(a[2]);
                const auto& state = _joyAxisState[device];
                const auto& raw = _joyAxisPressure[device];
                // The direction test makes the raw value lie beyond the dead zone, so a match
                // always gives a nonzero best.
                if (i < state.size() && state[i] == a[3] && i < raw.size())
                    best = std::max(best, std::fabs(raw[i]));
                break;
            }
            default:
                break;
        }
    }
    if (best != 0) return best;
    return checkControl(control) ? 1 : 0;
}

// Only the mapping and sensitivity are reset; devices' held state and readiness stay.
void Input::clearJoystickConfig() {
    _joyControlMap = rt::StrMap::make();
    _controlButtonMap.clear();
    joySensitivity = 0.12;
}

void Input::saveJoystickConfig(const std::string& fileName) {
    auto joyData = rt::StrMap::make();
    // The stored value holds the current mapping object, not a copy made here.
    joyData->set(MAP_FIELD, rt::Value(_joyControlMap));
    joyData->set(SENSITIVITY_FIELD, rt::Value(joySensitivity));
    utils::Utils::saveMap(joyData, STORE_PREFIX + fileName, nullptr);
}

void Input::loadJoystickConfig(const std::string& fileName) {
    auto joyData = rt::StrMap::make();
    bool readable = true;
    // The callback's flag decides below whether the store could be read.
    utils::Utils::loadMap(joyData, STORE_PREFIX + fileName,
                          rt::fn([&readable](bool ok) { readable = ok; }));
    if (!readable) {
        rt::trace(
            "Input", 0,
            "Could not read the gamepad settings \"" + fileName + "\": kept the current ones");
        return;
    }
    // An empty result changes nothing and traces nothing.
    if (joyData->size() == 0) return;
    // Only a well-formed store replaces the mapping: a damaged one must not leave half of it.
    const rt::Value* map = joyData->find(MAP_FIELD);
    const rt::StrMap* ids = map ? map->ptr<rt::StrMap>() : nullptr;
    const rt::Value* sensitivity = joyData->find(SENSITIVITY_FIELD);
    // Well formed means: a mapping field that is a string map, a sensitivity that is absent or a
    // number, and text for every control.
    bool wellFormed = ids != nullptr && (!sensitivity || sensitivity->isNumber());
    if (ids)
        for (const auto& [id, control] : ids->entries())
            wellFormed = wellFormed && control.isText();
    if (!wellFormed) {
        rt::trace(
            "Input", 0,
            "The gamepad settings \"" + fileName + "\" are not a mapping: kept the current ones");
        return;
    }
    // Replacing the mapping rebuilds the decoded buttons, so both maps stay in step.
    replaceJoystickMapping(map->as<rt::StrMap>());
    // A store without a sensitivity keeps the current one.
    if (sensitivity) joySensitivity = rt::Conv<double>::from(*sensitivity);
}

// A null mapping is traced and leaves the current one; otherwise every id is decoded again, so
// {"0, 3": "jump", "1, up hat": "jump"} gives "jump" two buttons.
void Input::replaceJoystickMapping(rt::StrMapRef ids) {
    if (!ids) {
        traceNotAMap();
        return;
    }
    _joyControlMap = std::move(ids);
    _controlButtonMap.clear();
    for (const auto& [id, control] : _joyControlMap->entries())
        _controlButtonMap[rt::Conv<std::string>::from(control)].push_back(
            JoystickButton::fromID(id));
}

// Registers the gamepad state and functions so that game code can read and call them by name.
void Input::describeGamepadFunctions(rt::ClassBuilder<Input>& c) {
    c.staticField("joySensitivity", &Input::joySensitivity);
    c.staticField("_joystickEnabled", &Input::_joystickEnabled);
    c.staticField("_joyControllerReady", &Input::_joyControllerReady);
    c.staticField("_joyAxisState", &Input::_joyAxisState);
    c.staticField("_joyAxisPressure", &Input::_joyAxisPressure);
    c.staticField("_joyButtonState", &Input::_joyButtonState);
    // A hat state reads as the list [x, y]; a written list gives x and y (0 where it is short).
    c.staticProperty(
        "_joyHatState",
        [] {
            std::map<int32_t, std::vector<int32_t>> hats;
            for (const auto& [device, hat] : Input::_joyHatState) hats[device] = {hat[0], hat[1]};
            return hats;
        },
        +[](std::map<int32_t, std::vector<int32_t>> hats) {
            // Devices missing from the written map lose their hat state.
            Input::_joyHatState.clear();
            for (const auto& [device, xy] : hats)
                Input::_joyHatState[device] = {xy.size() > 0 ? xy[0] : 0,
                                               xy.size() > 1 ? xy[1] : 0};
        });
    // Writing the mapping goes through replaceJoystickMapping, so its decoded buttons are rebuilt
    // with it.
    c.staticProperty(
        "_joyControlMap", [] { return Input::_joyControlMap; }, &Input::replaceJoystickMapping);
    // The decoded buttons read as a copy and are not written by name: they are made from the
    // mapping, with which mapJoystickButton and every replacement of the mapping keep them.
    c.staticProperty("_controlButtonMap", [] { return Input::_controlButtonMap; });
    c.staticMethod("enableJoystick", &Input::enableJoystick);
    c.staticMethod("onJoyAxisMove", &Input::onJoyAxisMove);
    c.staticMethod("onJoyBallMove", &Input::onJoyBallMove);
    c.staticMethod("onJoyHatMove", &Input::onJoyHatMove);
    c.staticMethod("onJoyButtonDown", &Input::onJoyButtonDown);
    c.staticMethod("onJoyButtonUp", &Input::onJoyButtonUp);
    c.staticMethod("initJoyController", &Input::initJoyController);
    c.staticMethod("joyPress", &Input::joyPress);
    c.staticMethod("joyRelease", &Input::joyRelease);
    c.staticMethod("mapJoystickButton", &Input::mapJoystickButton);
    c.staticMethod("getButtonPressure", &Input::getButtonPressure);
    c.staticMethod("setJoySensitivity", &Input::setJoySensitivity);
    c.staticMethod("clearJoystickConfig", &Input::clearJoystickConfig);
    c.staticMethod("saveJoystickConfig", &Input::saveJoystickConfig);
    c.staticMethod("loadJoystickConfig", &Input::loadJoystickConfig);
}

}  // namespace com::vennic
