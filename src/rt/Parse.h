#pragma once
// Number parsing by prefix, as the data files and scripts use it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// Leading white space, an optional sign, then "0x"/"0X" and hexadecimal digits, or the longest run
// of decimal digits; whatever follows is ignored. No digit gives nullopt. Values wrap to 32 bits,
// so "0xFFFFFFFF" is -1 (colours are signed ARGB).
std::optional<int32_t> parseInt(std::string_view text);
// parseInt, with 0 when there is no digit.
int32_t leadingInt(std::string_view text);
// Leading white space, an optional sign and the longest decimal number with optional fraction and
// exponent; no number gives NaN. No hexadecimal, no "inf".
double parseFloat(std::string_view text);
// True only for exactly "true".
inline bool parseBool(std::string_view text) {
    return text == "true";
}

// The value of one hexadecimal digit (either case), or -1.
int hexDigit(char c);
// Every byte other than ASCII letters, digits and the bytes of `alsoPlain` as "%" and two
// upper-case hexadecimal digits.
std::string percentEncode(std::string_view text, std::string_view alsoPlain);
// Appends the UTF-8 bytes of a code point (at most 0x10FFFF; the caller rules out the rest).
void appendUtf8(std::string& out, uint32_t codePoint);

}  // namespace rt
