/*
 * Fixed integer key codes that KeyboardEvent.keyCode is compared against, collected as constants
 * in one struct so callers can write Keyboard::ENTER instead of a bare number.
 */
#pragma once
// The kit's key codes (the values KeyboardEvent.keyCode carries).

#include <cstdint>

namespace kit {

struct Keyboard {
    // BACKSPACE, TAB, ENTER, ESCAPE and SPACE have the same values as the ASCII control and space
    // characters (8, 9, 13, 27, 32).
    static constexpr int32_t BACKSPACE = 8;
    static constexpr int32_t TAB = 9;
    static constexpr int32_t ENTER = 13;
    static constexpr int32_t SHIFT = 16;
    static constexpr int32_t CONTROL = 17;
    static constexpr int32_t ALTERNATE = 18;
    static constexpr int32_t PAUSE = 19;
    static constexpr int32_t CAPS_LOCK = 20;
    static constexpr int32_t ESCAPE = 27;
    static constexpr int32_t SPACE = 32;
    static constexpr int32_t PAGE_UP = 33;
    static constexpr int32_t PAGE_DOWN = 34;
    static constexpr int32_t END = 35;
    static constexpr int32_t HOME = 36;
    static constexpr int32_t LEFT = 37;
    static constexpr int32_t UP = 38;
    static constexpr int32_t RIGHT = 39;
    static constexpr int32_t DOWN = 40;
    static constexpr int32_t INSERT = 45;
    static constexpr int32_t DELETE = 46;
    // Digits 0..9 are 48..57; letters A..Z are 65..90.
    static constexpr int32_t NUMBER_0 = 48;
    // Letter codes equal the ASCII upper-case codes, so the code for a letter is A plus its place
    // in the alphabet: C is 65 + 2 = 67, and Z is 65 + 25 = 90. A digit n is NUMBER_0 + n, and F5
    // is F1 + 4 = 116.
    static constexpr int32_t A = 65;
    static constexpr int32_t Z = 90;
    // Numeric keypad 0..9 are 96..105.
    static constexpr int32_t NUMPAD_0 = 96;
    // The keypad operator keys follow straight on from NUMPAD_0 + 9 = 105, taking 106..111.
    static constexpr int32_t NUMPAD_MULTIPLY = 106;
    static constexpr int32_t NUMPAD_ADD = 107;
    static constexpr int32_t NUMPAD_ENTER = 108;
    static constexpr int32_t NUMPAD_SUBTRACT = 109;
    static constexpr int32_t NUMPAD_DECIMAL = 110;
    static constexpr int32_t NUMPAD_DIVIDE = 111;
    // F1..F15 are 112..126.
    static constexpr int32_t F1 = 112;
    // Punctuation keys sit apart from the letters and digits, in 186..192 and 219..222.
    static constexpr int32_t SEMICOLON = 186;
    static constexpr int32_t EQUAL = 187;
    static constexpr int32_t COMMA = 188;
    static constexpr int32_t MINUS = 189;
    static constexpr int32_t PERIOD = 190;
    static constexpr int32_t SLASH = 191;
    static constexpr int32_t BACKQUOTE = 192;
    static constexpr int32_t LEFTBRACKET = 219;
    static constexpr int32_t BACKSLASH = 220;
    static constexpr int32_t RIGHTBRACKET = 221;
    static constexpr int32_t QUOTE = 222;
};

}  // namespace kit
