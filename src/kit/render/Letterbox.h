#pragma once
// Where a picture of a fixed size goes in a window of another size: scaled as large as fits with
// its aspect ratio kept, centred, the rest of the window left black. Window pixels count from the
// top-left corner, as the picture's do.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kit {

struct Letterbox {
    int32_t windowWidth = 0, windowHeight = 0;    // the drawable, in pixels
    int32_t x = 0, y = 0, width = 0, height = 0;  // the picture's area in the drawable
    double scale = 1;

    static Letterbox fit(int32_t pictureWidth, int32_t pictureHeight, int32_t windowWidth,
                         int32_t windowHeight) {
        Letterbox b;
        b.windowWidth = windowWidth;
        b.windowHeight = windowHeight;
        b.width = windowWidth;
        b.height = windowHeight;
        if (pictureWidth <= 0 || pictureHeight <= 0 || windowWidth <= 0 || windowHeight <= 0 ||
            (pictureWidth == windowWidth && pictureHeight == windowHeight))
            return b;
        b.scale =
            std::min(double(windowWidth) / pictureWidth, double(windowHeight) / pictureHeight);
        b.width = std::clamp(int32_t(std::lround(pictureWidth * b.scale)), 1, windowWidth);
        b.height = std::clamp(int32_t(std::lround(pictureHeight * b.scale)), 1, windowHeight);
        b.x = (windowWidth - b.width) / 2;
        b.y = (windowHeight - b.height) / 2;
        return b;
    }

    // Whether the picture fills the window one to one.
    bool identity() const {
        return x == 0 && y == 0 && width == windowWidth && height == windowHeight && scale == 1;
    }

    // A window position in picture coordinates.
    double toPictureX(double windowX) const { return (windowX - x) / scale; }
    double toPictureY(double windowY) const { return (windowY - y) / scale; }
};

}  // namespace kit
