#pragma once
// Gamepads and joysticks for the SDL backend. A device SDL knows as a game controller is opened
// as one and reported in SDL's controller layout: buttons by SDL's controller button numbers (the
// d-pad apart), the sticks as axes 0 to 3 (-1 to 1), the triggers as axes 4 and 5 (0 to 1) and
// the d-pad as a hat; its duplicate raw joystick events are dropped. Other devices are reported
// raw. Devices are numbered with the lowest number free when they are plugged in, kept while
// plugged; every record carries all of the device's axis values; a device unplugged first
// releases all it held.

#include <SDL.h>

#include <map>
#include <string>
#include <vector>

#include "kit/backend/Backend.h"

namespace kit {

class SdlGamepads {
public:
    // Adds the mappings of `mappingsFile` when it exists (SDL's own database and the
    // SDL_GAMECONTROLLERCONFIG variable are read by SDL itself).
    void addMappings(const std::string& mappingsFile);
    // Turns a joystick or controller event into records; false for any other event.
    bool translate(const SDL_Event& e, std::vector<InputRecord>& out);
    // Closes every device.
    void close();

private:
    struct Pad {
        SDL_GameController* controller = nullptr;  // set for a game controller
        SDL_Joystick* joystick = nullptr;          // the device (owned only when raw)
        int32_t number = 0;
        std::vector<double> axes;
        std::vector<bool> held;  // buttons by number
        int32_t hatX = 0, hatY = 0;
    };

    void add(int deviceIndex);
    void remove(SDL_JoystickID id, std::vector<InputRecord>& out);
    Pad* find(SDL_JoystickID id);
    InputRecord record(const Pad& pad, InputRecord::Kind kind, int32_t id) const;
    void button(Pad& pad, int32_t number, bool down, std::vector<InputRecord>& out);
    void hat(Pad& pad, int32_t x, int32_t y, std::vector<InputRecord>& out);

    std::map<SDL_JoystickID, Pad> pads_;
};

}  // namespace kit
