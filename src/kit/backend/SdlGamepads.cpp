/*
 * Turns SDL joystick and game-controller events into the kit's input records, keeping one Pad per
 * device in pads_, keyed by SDL's instance id. A device is opened when SDL reports it, through the
 * controller interface when SDL has a mapping and as a raw joystick otherwise. Each pad remembers
 * its held buttons, hat position and latest axis values, and every record it emits carries a copy
 * of those axes. A pad opened as a controller is heard only through controller events and a raw
 * joystick only through joystick events, so one press yields one record.
 */
#include "kit/backend/SdlGamepads.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace kit {

namespace {

// Indexes 0 to 5 are cast straight to SDL_GameControllerAxis, so the kit's axis order is SDL's
// own.
constexpr int kControllerAxes = 6;

// SDL axes run from -32768 to 32767, and dividing by 32767 would give about -1.00003 at the low
// end; the max pins it to -1, and 16384 gives about 0.5.
double stick(Sint16 v) {
    return std::max(-1.0, v / 32767.0);
}
// Clamping keeps any negative reading at 0: -100 gives 0 and 32767 gives 1.
double trigger(Sint16 v) {
    return std::clamp(v / 32767.0, 0.0, 1.0);
}

// The controller's axes in the kit's order: left x, left y, right x, right y, left and right
// trigger.
std::vector<double> controllerAxes(SDL_GameController* c) {
    std::vector<double> axes(kControllerAxes);
    for (int a = 0; a < kControllerAxes; ++a) {
        Sint16 v = SDL_GameControllerGetAxis(c, static_cast<SDL_GameControllerAxis>(a));
        // The two triggers follow the four stick axes in SDL's enumeration, so a >= TRIGGERLEFT
        // selects the 0 to 1 scaling.
        axes[a] = a >= SDL_CONTROLLER_AXIS_TRIGGERLEFT ? trigger(v) : stick(v);
    }
    return axes;
}

std::vector<double> joystickAxes(SDL_Joystick* j) {
    // A negative axis count, which SDL returns on error, gives an empty list instead of a huge
    // size_t.
    std::vector<double> axes(static_cast<size_t>(std::max(0, SDL_JoystickNumAxes(j))));
    for (size_t a = 0; a < axes.size(); ++a)
        axes[a] = stick(SDL_JoystickGetAxis(j, static_cast<int>(a)));
    return axes;
}

// translate reports these four buttons as a hat, not as buttons.
bool isDpad(int b) {
    return b == SDL_CONTROLLER_BUTTON_DPAD_UP || b == SDL_CONTROLLER_BUTTON_DPAD_DOWN ||
           b == SDL_CONTROLLER_BUTTON_DPAD_LEFT || b == SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
}

}  // namespace

void SdlGamepads::addMappings(const std::string& mappingsFile) {
    std::error_code ec;
    // A missing file is skipped without a message; the error_code overload keeps exists from
    // throwing on a path it cannot read.
    if (mappingsFile.empty() || !std::filesystem::exists(mappingsFile, ec)) return;
    SDL_GameControllerAddMappingsFromFile(mappingsFile.c_str());
}

SdlGamepads::Pad* SdlGamepads::find(SDL_JoystickID id) {
    auto it = pads_.find(id);
    return it == pads_.end() ? nullptr : &it->second;
}

// Takes SDL's device index, not an instance id; the instance id is read from the opened joystick
// and used as the key from then on.
void SdlGamepads::add(int deviceIndex) {
    Pad pad;
    if (SDL_IsGameController(deviceIndex)) {
        pad.controller = SDL_GameControllerOpen(deviceIndex);
        if (pad.controller) pad.joystick = SDL_GameControllerGetJoystick(pad.controller);
    }
    // Reached when SDL has no controller mapping for the device or opening the controller failed.
    if (!pad.joystick) pad.joystick = SDL_JoystickOpen(deviceIndex);
    if (!pad.joystick) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(pad.joystick);
    if (pads_.count(id)) {  // already open (SDL reports some devices twice)
        if (pad.controller)
            SDL_GameControllerClose(pad.controller);
        else
            SDL_JoystickClose(pad.joystick);
        return;
    }
    // Counts up from the Pad's initial number past every number in use, so a plugged-in pad can
    // take a freed slot: starting at 0 with pads 0 and 2 open, the new pad gets 1.
    std::set<int32_t> used;
    for (const auto& [other, p] : pads_) used.insert(p.number);
    while (used.count(pad.number)) ++pad.number;
    // Axes are read at open so the first records already carry the current positions.
    pad.axes = pad.controller ? controllerAxes(pad.controller) : joystickAxes(pad.joystick);
    pads_.emplace(id, std::move(pad));
}

// The id means a button, axis, hat or ball index depending on the kind.
InputRecord SdlGamepads::record(const Pad& pad, InputRecord::Kind kind, int32_t id) const {
    InputRecord r;
    r.kind = kind;
    r.device = pad.number;
    r.id = id;
    r.axes = pad.axes;
    return r;
}

// held grows on demand because the button count is never queried; remove relies on it to release
// buttons.
void SdlGamepads::button(Pad& pad, int32_t number, bool down, std::vector<InputRecord>& out) {
    if (number < 0) return;
    if (pad.held.size() <= static_cast<size_t>(number))
        pad.held.resize(static_cast<size_t>(number) + 1, false);
    pad.held[static_cast<size_t>(number)] = down;
    out.push_back(record(
        pad, down ? InputRecord::Kind::JoyButtonDown : InputRecord::Kind::JoyButtonUp, number));
}

void SdlGamepads::hat(Pad& pad, int32_t x, int32_t y, std::vector<InputRecord>& out) {
    pad.hatX = x;
    pad.hatY = y;
    // The hat index is 0 here; the joystick path overwrites it afterwards.
    InputRecord r = record(pad, InputRecord::Kind::JoyHat, 0);
    r.x = x;
    r.y = y;
    out.push_back(std::move(r));
}

// Emits the releases before closing, so listeners never keep a button down for a device that is
// gone.
void SdlGamepads::remove(SDL_JoystickID id, std::vector<InputRecord>& out) {
    Pad* pad = find(id);
    if (!pad) return;
    // Everything the device held is let go before it disappears.
    for (size_t b = 0; b < pad->held.size(); ++b)
        if (pad->held[b]) button(*pad, static_cast<int32_t>(b), false, out);
    if (pad->hatX != 0 || pad->hatY != 0) hat(*pad, 0, 0, out);
    if (std::any_of(pad->axes.begin(), pad->axes.end(), [](double v) { return v != 0; })) {
        std::fill(pad->axes.begin(), pad->axes.end(), 0.0);
        // A single axis record with id 0 tells listeners that every axis is back at rest.
        out.push_back(record(*pad, InputRecord::Kind::JoyAxis, 0));
    }
    if (pad->controller)
        SDL_GameControllerClose(pad->controller);
    else
        SDL_JoystickClose(pad->joystick);
    // The Pad pointer is invalid after the erase.
    pads_.erase(id);
}

// Returns true for every joystick and controller event, even one it ignores, so the backend does
// not translate it again; false for all other events.
bool SdlGamepads::translate(const SDL_Event& e, std::vector<InputRecord>& out) {
    using K = InputRecord::Kind;
    switch (e.type) {
        case SDL_JOYDEVICEADDED:
            add(e.jdevice.which);
            return true;
        case SDL_JOYDEVICEREMOVED:
            remove(e.jdevice.which, out);
            return true;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERDEVICEREMAPPED:
            return true;  // the joystick events above carry the same news
        case SDL_CONTROLLERAXISMOTION: {
            Pad* pad = find(e.caxis.which);
            if (!pad || !pad->controller) return true;
            const int a = e.caxis.axis;
            // Guards the fixed six-entry axes vector against any axis index SDL may add.
            if (a < 0 || a >= kControllerAxes) return true;
            pad->axes[static_cast<size_t>(a)] = a >= SDL_CONTROLLER_AXIS_TRIGGERLEFT
                                                    ? trigger(e.caxis.value)
                                                    : stick(e.caxis.value);
            InputRecord r = record(*pad, K::JoyAxis, a);
            r.x = pad->axes[static_cast<size_t>(a)];
            out.push_back(std::move(r));
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            Pad* pad = find(e.cbutton.which);
            if (!pad || !pad->controller) return true;
            const int b = e.cbutton.button;
            // The d-pad state is read back from the controller, not from the event, so both halves
            // of a diagonal are reported together, and a record is emitted only when the combined
            // position changes: holding right then pressing up gives (1, 0), then (1, -1).
            if (isDpad(b)) {
                auto held = [&](SDL_GameControllerButton d) {
                    return SDL_GameControllerGetButton(pad->controller, d) != 0;
                };
                // When opposite directions are both held, right wins over left and down over up.
                const int32_t x = held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)  ? 1
                                  : held(SDL_CONTROLLER_BUTTON_DPAD_LEFT) ? -1
                                                                          : 0;
                const int32_t y = held(SDL_CONTROLLER_BUTTON_DPAD_DOWN) ? 1
                                  : held(SDL_CONTROLLER_BUTTON_DPAD_UP) ? -1
                                                                        : 0;
                if (x != pad->hatX || y != pad->hatY) hat(*pad, x, y, out);
            } else {
                button(*pad, b, e.type == SDL_CONTROLLERBUTTONDOWN, out);
            }
            return true;
        }
        case SDL_JOYAXISMOTION: {
            Pad* pad = find(e.jaxis.which);
            if (!pad || pad->controller)
                return true;  // a controller reports through its own events
            const auto a = static_cast<size_t>(e.jaxis.axis);
            // The vector grows to fit, so an axis beyond the count read at open still gets a slot.
            if (pad->axes.size() <= a) pad->axes.resize(a + 1, 0.0);
            pad->axes[a] = stick(e.jaxis.value);
            InputRecord r = record(*pad, K::JoyAxis, e.jaxis.axis);
            r.x = pad->axes[a];
            out.push_back(std::move(r));
            return true;
        }
        case SDL_JOYBALLMOTION: {
            Pad* pad = find(e.jball.which);
            if (!pad || pad->controller) return true;
            InputRecord r = record(*pad, K::JoyBall, e.jball.ball);
            r.x = e.jball.xrel;
            r.y = e.jball.yrel;
            out.push_back(std::move(r));
            return true;
        }
        case SDL_JOYHATMOTION: {
            Pad* pad = find(e.jhat.which);
            if (!pad || pad->controller) return true;
            const int32_t x = (e.jhat.value & SDL_HAT_RIGHT)  ? 1
                              : (e.jhat.value & SDL_HAT_LEFT) ? -1
                                                              : 0;
            const int32_t y = (e.jhat.value & SDL_HAT_DOWN) ? 1
                              : (e.jhat.value & SDL_HAT_UP) ? -1
                                                            : 0;
            hat(*pad, x, y, out);
            // hat() stamps id 0; the hat index replaces it so that a joystick's several hats can
            // be told apart.
            out.back().id = e.jhat.hat;
            return true;
        }
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP: {
            Pad* pad = find(e.jbutton.which);
            if (!pad || pad->controller) return true;
            button(*pad, e.jbutton.button, e.type == SDL_JOYBUTTONDOWN, out);
            return true;
        }
        default:
            return false;
    }
}

// Unlike remove, closes every device without emitting any release records.
void SdlGamepads::close() {
    for (auto& [id, pad] : pads_) {
        if (pad.controller)
            SDL_GameControllerClose(pad.controller);
        else
            SDL_JoystickClose(pad.joystick);
    }
    pads_.clear();
}

}  // namespace kit
