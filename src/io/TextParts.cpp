/*
 * Splits text on a separator and reads frame durations rounded down to tens.
 */
#include "io/TextParts.h"

#include <cmath>
#include <cstdint>

#include "rt/Runtime.h"

namespace com::vennic::io {

std::vector<std::string> split(std::string_view text, std::string_view separator) {
    std::vector<std::string> out;
    if (separator.empty()) {
        out.emplace_back(text);
        return out;
    }
    // A non-empty separator always yields at least one piece, and adjacent separators give empty
    // ones: "a,,b" splits into "a", "", "b".
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            out.emplace_back(text.substr(start));
            return out;
        }
        out.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

std::vector<std::string> split(std::string_view text, char separator) {
    return split(text, std::string_view(&separator, 1));
}

std::vector<int32_t> readDurations(std::string_view text) {
    std::vector<int32_t> out;
    for (const std::string& piece : split(text, ',')) {
        int32_t v = rt::leadingInt(piece);
        // Rounds toward negative infinity to a multiple of 10: 47 gives 40 and -3 gives -10;
        // values within ten of INT32_MIN floor below the 32-bit range.
        int64_t cut = static_cast<int64_t>(std::floor(v / 10.0)) * 10;
        if (cut < INT32_MIN) cut += 10;  // the lowest multiple of 10 that fits
        out.push_back(static_cast<int32_t>(cut));
    }
    return out;
}

}  // namespace com::vennic::io
