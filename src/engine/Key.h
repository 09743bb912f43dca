#pragma once
// Key-code constants offered to game code, and the display name of a key code.
//
// The letter constants are the lower-case character codes (97 to 122), so several constants share
// a value: A..I equal NUMPAD_1..NUMPAD_9, J..O the numpad operators and P..Z equal F1..F11.

#include <cstdint>
#include <string>

#include "rt/Runtime.h"

namespace com::vennic {

class Key : public rt::Object {
    RT_CLASS(Key)
public:
    static constexpr int32_t ANY = -1;
    static constexpr int32_t LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40;
    static constexpr int32_t ENTER = 13, CONTROL = 17, SPACE = 32, SHIFT = 16;
    static constexpr int32_t BACKSPACE = 8, CAPS_LOCK = 20, DELETE = 46, END = 35;
    static constexpr int32_t ESCAPE = 27, HOME = 36, INSERT = 45, TAB = 9;
    static constexpr int32_t PAGE_DOWN = 34, PAGE_UP = 33;
    static constexpr int32_t LEFT_SQUARE_BRACKET = 219, RIGHT_SQUARE_BRACKET = 221;
    static constexpr int32_t NUMPAD_ADD = 107, NUMPAD_DECIMAL = 110, NUMPAD_DIVIDE = 111;
    static constexpr int32_t NUMPAD_ENTER = 108, NUMPAD_MULTIPLY = 106, NUMPAD_SUBTRACT = 109;

    static constexpr int32_t A = 97, B = 98, C = 99, D = 100, E = 101, F = 102, G = 103, H = 104,
                             I = 105, J = 106, K = 107, L = 108, M = 109, N = 110, O = 111, P = 112,
                             Q = 113, R = 114, S = 115, T = 116, U = 117, V = 118, W = 119, X = 120,
                             Y = 121, Z = 122;

    static constexpr int32_t F1 = 112, F2 = 113, F3 = 114, F4 = 115, F5 = 116, F6 = 117, F7 = 118,
                             F8 = 119, F9 = 120, F10 = 121, F11 = 122, F12 = 123, F13 = 124,
                             F14 = 125, F15 = 126;

    static constexpr int32_t DIGIT_0 = 48, DIGIT_1 = 49, DIGIT_2 = 50, DIGIT_3 = 51, DIGIT_4 = 52,
                             DIGIT_5 = 53, DIGIT_6 = 54, DIGIT_7 = 55, DIGIT_8 = 56, DIGIT_9 = 57;

    static constexpr int32_t NUMPAD_0 = 96, NUMPAD_1 = 97, NUMPAD_2 = 98, NUMPAD_3 = 99,
                             NUMPAD_4 = 100, NUMPAD_5 = 101, NUMPAD_6 = 102, NUMPAD_7 = 103,
                             NUMPAD_8 = 104, NUMPAD_9 = 105;

    // The display name of a key code: lower-case letters for 97..122 (which also covers F1..F11
    // and the numpad digits 1..9), "F12".."F15", "NUMPAD 0", the named keys, and otherwise the
    // one-character text of the code.
    static std::string nameOfKey(int32_t code);
};

}  // namespace com::vennic
