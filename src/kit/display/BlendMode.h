#pragma once
// Blend modes are texts: the upper-case names below. The text form of a mode is its name.

#include <string>

namespace kit {

struct BlendMode {
    static inline const std::string ADD = "ADD";
    static inline const std::string ALPHA = "ALPHA";
    static inline const std::string DARKEN = "DARKEN";
    static inline const std::string DIFFERENCE = "DIFFERENCE";
    static inline const std::string ERASE = "ERASE";
    static inline const std::string HARDLIGHT = "HARDLIGHT";
    static inline const std::string INVERT = "INVERT";
    static inline const std::string LAYER = "LAYER";
    static inline const std::string LIGHTEN = "LIGHTEN";
    static inline const std::string MULTIPLY = "MULTIPLY";
    static inline const std::string NORMAL = "NORMAL";
    static inline const std::string OVERLAY = "OVERLAY";
    static inline const std::string SCREEN = "SCREEN";
    static inline const std::string SUBTRACT = "SUBTRACT";
};

// How the renderer combines colours. Modes the device cannot do exactly fall back to the
// nearest one it can (see the devices).
enum class Blend : unsigned char {
    Normal,
    Add,
    Multiply,
    Screen,
    Subtract,
    Erase,
    Lighten,
    Darken,
    Invert,
    Difference  // |destination - source|, per channel
};

// The blend of a mode's name; unknown names and the empty text blend normally.
Blend blendFromName(const std::string& name);

}  // namespace kit
