#include "engine/Key.h"

namespace com::vennic {

std::string Key::nameOfKey(int32_t code) {
    if (code >= 97 && code <= 122) return std::string(1, static_cast<char>(code));
    if (code >= 123 && code <= 126) return "F" + std::to_string(code - 111);
    switch (code) {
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
    rt::appendUtf8(s, code < 0 || code > 0x10FFFF ? 0xFFFD : static_cast<uint32_t>(code));
    return s;
}

RT_DEFINE_CLASS(Key, "com.vennic.Key", rt::Object) {
    c.staticMethod("nameOfKey", &Key::nameOfKey);
}

}  // namespace com::vennic
