#pragma once
// Splitting of attribute texts the way the data files use them.

#include <string>
#include <string_view>
#include <vector>

namespace com::vennic::io {

// The pieces between separators: "" gives [""], "3,7," gives ["3", "7", ""].
std::vector<std::string> split(std::string_view text, char separator);
std::vector<std::string> split(std::string_view text, std::string_view separator);

// Comma-separated frame durations, each cut down to a whole multiple of 10 ms.
std::vector<int32_t> readDurations(std::string_view text);

// The largest list index a data file may address; larger ones are refused so that a bad number
// cannot make a reader allocate without bound.
constexpr int32_t MAX_LIST_INDEX = 65535;

}  // namespace com::vennic::io
