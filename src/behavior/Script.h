#pragma once
// Base of every behaviour script and home of the scripting API. What stands here so far are the
// statics that the engine writes and reads, and the registration of key listeners.

#include <cstdint>
#include <string>

#include "rt/Runtime.h"

namespace com::vennic {
class Engine;
}

namespace com::vennic::behavior {

class Script : public rt::Object {
    RT_CLASS(Script)
public:
    Script() = default;

    // The engine, set by the engine's constructor before anything can use it.
    static Engine* engine;
    // Number of sound channels the engine creates.
    static constexpr int32_t CHANNELS = 32;
    // The top, middle and bottom interactive layer where a layer is asked for by position.
    static constexpr int32_t FRONT = 0, MIDDLE = 1, BACK = 2;
    // Mouse position in game pixels at the last press and the last release seen by a step.
    static double mpx, mpy, mrx, mry;
    static rt::Value lastCreatedActor, lastCreatedJoint, lastCreatedRegion,
        lastCreatedTerrainRegion;

    // Scene x of the view's left edge (y of its top edge) in game pixels.
    static double getScreenX();
    static double getScreenY();

    // Adds func to the engine's key listeners of the control named key; each such listener is
    // called with (pressed, released) in every step in which the control was pressed or released.
    void addKeyStateListener(const std::string& key, const rt::FunctionRef& func);

    static void resetStatics();
};

}  // namespace com::vennic::behavior
