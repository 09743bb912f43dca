/*
 * Turns a key code into the text shown for it, and registers Key's constants and nameOfKey with
 * the runtime. nameOfKey checks two ranges first, then a switch of named keys, and otherwise gives
 * the code's own character.
 */
#include "engine/Key.h"

namespace com::vennic {

std::string Key::nameOfKey(int32_t code) {
    // This range is checked before the switch, so codes 97 to 122 always give a letter, even when
    // they equal a numpad or function-key constant.
    if (code >= 97 && code <= 122) return std::string(1, static_cast<char>(code));
    if (code >= 123 && code <= 126) {
        std::string name = "F";
        // For example, 123 gives "F12" and 126 gives "F15".
        name += std::to_string(code - 111);
        return name;
    }
    switch (code) {
        // 96 is the one numpad code not covered by the letter range above.
        case 96:
            return "NUMPAD 0";
        case 8:
            return "BACKSPACE";
        case 9:
            return "TAB";
        case 13:
            return "ENTER";
        case 16:
            return "SHIFT";
        case 17:
            return "CONTROL";
        case 20:
            return "CAPS LOCK";
        case 27:
            return "ESCAPE";
        case 32:
            return "SPACE";
        case 33:
            return "PAGE UP";
        case 34:
            return "PAGE DOWN";
        case 35:
            return "END";
        case 36:
            return "HOME";
        case 37:
            return "LEFT";
        case 38:
            return "UP";
        case 39:
            return "RIGHT";
        case 40:
            return "DOWN";
        case 45:
            return "INSERT";
        case 46:
            return "DELETE";
        // The bracket keys' codes are not their characters' codes; they are named by the
        // characters they type.
        case 219:
            return "[";
        case 221:
            return "]";
        default:
            break;
    }
    // The character of the code; codes outside one byte become the UTF-8 text of that code point.
    if (code >= 0 && code < 0x80) return std::string(1, static_cast<char>(code));
    std::string s;
    // Negative codes, such as Key::ANY, and codes beyond the last code point give the replacement
    // character U+FFFD.
    rt::appendUtf8(s, code < 0 || code > 0x10FFFF ? 0xFFFD : static_cast<uint32_t>(code));
    return s;
}

// Registers each constant from Key.h under its own name, with the underscore forms matching the
// header's names, plus nameOfKey.
RT_DEFINE_CLASS(Key, "com.vennic.Key", rt::Object) {
    // The key codes, read-only by name.
    c.staticField("ANY", &Key::ANY);
    c.staticField("LEFT", &Key::LEFT);
    c.staticField("UP", &Key::UP);
    c.staticField("RIGHT", &Key::RIGHT);
    c.staticField("DOWN", &Key::DOWN);
    c.staticField("ENTER", &Key::ENTER);
    c.staticField("CONTROL", &Key::CONTROL);
    c.staticField("SPACE", &Key::SPACE);
    c.staticField("SHIFT", &Key::SHIFT);
    c.staticField("BACKSPACE", &Key::BACKSPACE);
    c.staticField("CAPS_LOCK", &Key::CAPS_LOCK);
    c.staticField("DELETE", &Key::DELETE);
    c.staticField("END", &Key::END);
    c.staticField("ESCAPE", &Key::ESCAPE);
    c.staticField("HOME", &Key::HOME);
    c.staticField("INSERT", &Key::INSERT);
    c.staticField("TAB", &Key::TAB);
    c.staticField("PAGE_DOWN", &Key::PAGE_DOWN);
    c.staticField("PAGE_UP", &Key::PAGE_UP);
    c.staticField("LEFT_SQUARE_BRACKET", &Key::LEFT_SQUARE_BRACKET);
    c.staticField("RIGHT_SQUARE_BRACKET", &Key::RIGHT_SQUARE_BRACKET);
    c.staticField("NUMPAD_ADD", &Key::NUMPAD_ADD);
    c.staticField("NUMPAD_DECIMAL", &Key::NUMPAD_DECIMAL);
    c.staticField("NUMPAD_DIVIDE", &Key::NUMPAD_DIVIDE);
    c.staticField("NUMPAD_ENTER", &Key::NUMPAD_ENTER);
    c.staticField("NUMPAD_MULTIPLY", &Key::NUMPAD_MULTIPLY);
    c.staticField("NUMPAD_SUBTRACT", &Key::NUMPAD_SUBTRACT);
    c.staticField("A", &Key::A);
    c.staticField("B", &Key::B);
    c.staticField("C", &Key::C);
    c.staticField("D", &Key::D);
    c.staticField("E", &Key::E);
    c.staticField("F", &Key::F);
    c.staticField("G", &Key::G);
    c.staticField("H", &Key::H);
    c.staticField("I", &Key::I);
    c.staticField("J", &Key::J);
    c.staticField("K", &Key::K);
    c.staticField("L", &Key::L);
    c.staticField("M", &Key::M);
    c.staticField("N", &Key::N);
    c.staticField("O", &Key::O);
    c.staticField("P", &Key::P);
    c.staticField("Q", &Key::Q);
    c.staticField("R", &Key::R);
    c.staticField("S", &Key::S);
    c.staticField("T", &Key::T);
    c.staticField("U", &Key::U);
    c.staticField("V", &Key::V);
    c.staticField("W", &Key::W);
    c.staticField("X", &Key::X);
    c.staticField("Y", &Key::Y);
    c.staticField("Z", &Key::Z);
    c.staticField("F1", &Key::F1);
    c.staticField("F2", &Key::F2);
    c.staticField("F3", &Key::F3);
    c.staticField("F4", &Key::F4);
    c.staticField("F5", &Key::F5);
    c.staticField("F6", &Key::F6);
    c.staticField("F7", &Key::F7);
    c.staticField("F8", &Key::F8);
    c.staticField("F9", &Key::F9);
    c.staticField("F10", &Key::F10);
    c.staticField("F11", &Key::F11);
    c.staticField("F12", &Key::F12);
    c.staticField("F13", &Key::F13);
    c.staticField("F14", &Key::F14);
    c.staticField("F15", &Key::F15);
    c.staticField("DIGIT_0", &Key::DIGIT_0);
    c.staticField("DIGIT_1", &Key::DIGIT_1);
    c.staticField("DIGIT_2", &Key::DIGIT_2);
    c.staticField("DIGIT_3", &Key::DIGIT_3);
    c.staticField("DIGIT_4", &Key::DIGIT_4);
    c.staticField("DIGIT_5", &Key::DIGIT_5);
    c.staticField("DIGIT_6", &Key::DIGIT_6);
    c.staticField("DIGIT_7", &Key::DIGIT_7);
    c.staticField("DIGIT_8", &Key::DIGIT_8);
    c.staticField("DIGIT_9", &Key::DIGIT_9);
    c.staticField("NUMPAD_0", &Key::NUMPAD_0);
    c.staticField("NUMPAD_1", &Key::NUMPAD_1);
    c.staticField("NUMPAD_2", &Key::NUMPAD_2);
    c.staticField("NUMPAD_3", &Key::NUMPAD_3);
    c.staticField("NUMPAD_4", &Key::NUMPAD_4);
    c.staticField("NUMPAD_5", &Key::NUMPAD_5);
    c.staticField("NUMPAD_6", &Key::NUMPAD_6);
    c.staticField("NUMPAD_7", &Key::NUMPAD_7);
    c.staticField("NUMPAD_8", &Key::NUMPAD_8);
    c.staticField("NUMPAD_9", &Key::NUMPAD_9);
    c.staticMethod("nameOfKey", &Key::nameOfKey);
}

}  // namespace com::vennic
