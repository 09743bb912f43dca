/*
 * Parses numbers by prefix, percent-encodes bytes and writes UTF-8. parseInt adds up digits in an
 * unsigned 32-bit value so that overflow wraps, and leadingInt only turns its no-digit result into
 * 0. parseFloat scans the longest number itself and passes only that span to std::from_chars, so
 * any text after it is ignored.
 */
#include "rt/Parse.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace rt {

namespace {
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
}  // namespace

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string percentEncode(std::string_view text, std::string_view alsoPlain) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Reading each byte as unsigned char keeps c >> 4 within 0..15 for bytes of 0x80 and above; a
    // space (0x20) becomes "%20".
    for (unsigned char c : text) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     alsoPlain.find(static_cast<char>(c)) != std::string_view::npos;
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::optional<int32_t> parseInt(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && isSpace(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    uint32_t acc = 0;
    bool any = false;
    // The hexadecimal branch needs a hex digit after the prefix: for "0xZ" the decimal loop reads
    // the '0', stops at 'x' and gives 0.
    if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X') &&
        i + 2 < s.size() && hexDigit(s[i + 2]) >= 0) {
        for (i += 2; i < s.size() && hexDigit(s[i]) >= 0; ++i) {
            acc = acc * 16u + static_cast<uint32_t>(hexDigit(s[i]));
            any = true;
        }
    } else {
        for (; i < s.size() && isDigit(s[i]); ++i) {
            acc = acc * 10u + static_cast<uint32_t>(s[i] - '0');
            any = true;
        }
    }
    if (!any) return std::nullopt;
    // Negating in unsigned arithmetic wraps: "-1" leaves acc at 1, 0u - 1 is 0xFFFFFFFF, and the
    // cast gives -1.
    if (negative) acc = 0u - acc;
    return static_cast<int32_t>(acc);
}

int32_t leadingInt(std::string_view text) {
    return parseInt(text).value_or(0);
}

double parseFloat(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && isSpace(s[i])) ++i;
    size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    }
    // A sign or dot with no digit, such as "+" or "-.", gives NaN.
    if (digits == 0) return std::numeric_limits<double>::quiet_NaN();
    size_t end = i;
    // An exponent counts only when a digit follows its optional sign; for "1e+" the number ends
    // before the 'e'.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && isDigit(s[j])) {
            while (j < s.size() && isDigit(s[j])) ++j;
            end = j;
        }
    }
    std::string_view num = s.substr(start, end - start);
    if (!num.empty() && num[0] == '+') num.remove_prefix(1);
    double d = 0;
    auto res = std::from_chars(num.data(), num.data() + num.size(), d);
    if (res.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: infinity or zero with the number's sign.
        bool neg = !num.empty() && num[0] == '-';
        size_t e = num.find_first_of("eE");
        // A '-' after the exponent marker means the result underflowed: "1e-999" gives 0, while
        // "-1e999" has its '-' before the marker and gives -infinity.
        bool tiny = e != std::string_view::npos && num.find('-', e) != std::string_view::npos;
        d = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        if (neg) d = -d;
    }
    return d;
}

// Picks the byte count by range (one, two, three or four), and each continuation byte carries six
// bits under 0x80: 0xE9 gives 0xC3 0xA9.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace rt
