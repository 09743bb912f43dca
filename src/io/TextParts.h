#pragma once
// Splitting of attribute texts the way the data files use them.

#include <string>
#include <string_view>
#include <vector>

#include "kit/display/BitmapData.h"

namespace com::vennic::io {

// The pieces between separators: "" gives [""], "3,7," gives ["3", "7", ""].
std::vector<std::string> split(std::string_view text, char separator);
std::vector<std::string> split(std::string_view text, std::string_view separator);

// Comma-separated frame durations, each cut down to a whole multiple of 10 ms.
std::vector<int32_t> readDurations(std::string_view text);

// The largest list index a data file may address; larger ones are refused so that a bad number
// cannot make a reader allocate without bound.
constexpr int32_t MAX_LIST_INDEX = 65535;

// Bounds on the numbers the data files give as sizes and counts, far above what a game uses: a
// value beyond them is refused where it is read.
// A width, height or origin in pixels: the largest image side.
constexpr int32_t MAX_SIDE = kit::BitmapData::kMaxSide;
// An image's area, and the pixels of all frames of an animation together.
constexpr int64_t MAX_PIXELS = kit::BitmapData::kMaxPixels;
// Frames of an animation or background, and columns or rows of a sheet.
constexpr int32_t MAX_FRAMES = 4096;
// Layers of a scene.
constexpr int32_t MAX_LAYERS = 1024;

}  // namespace com::vennic::io
