#pragma once
// What the machine offers: the screen's resolution and pixel density.

#include <cstdint>

namespace kit {

class Capabilities {
public:
    static int32_t screenResolutionX();
    static int32_t screenResolutionY();
    static double screenDPI();
};

// Touch input support and mode.
class Multitouch {
public:
    static bool supportsTouchEvents();
    static constexpr int32_t NONE = 0;
    static constexpr int32_t GESTURE = 1;
    static constexpr int32_t TOUCH_POINT = 2;
    static inline int32_t inputMode = TOUCH_POINT;
};

// This machine reports no accelerometer; the reading stays at zero.
class Accelerometer {
public:
    static bool isSupported() { return false; }
    static inline double x = 0, y = 0, z = 0;
};

}  // namespace kit
