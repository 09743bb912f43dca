#pragma once
// The screen-scale decision of the root sprite, apart from the display kit: from the size the
// game is shown at, the enabled asset scales and the configuration, it chooses the asset scale and
// how the root sprite is scaled and placed, and writes the start-up trace lines.

#include <cstdint>
#include <string>
#include <vector>

namespace com::vennic {

struct ScreenScale {
    // What the decision reads.
    bool full = false;      // the window was just switched to full screen
    double stageWidth = 0;  // the stage's own size
    double stageHeight = 0;
    double screenResolutionX = 0;  // the display's size
    double screenResolutionY = 0;
    double screenDPI = 0;
    std::vector<bool> scales;  // enabled flags of 1x, 1.5x, 2x, 3x, 4x, in that order

    // The root sprite's placement, read and written.
    double scaleX = 1, scaleY = 1, x = 0, y = 0;

    // What it decides besides the placement: the clip rectangle's size.
    int32_t clipWidth = 0, clipHeight = 0;

    // Runs the decision: writes Engine::SCALE, IMG_BASE and the device flags, rewrites the
    // configuration's stageWidth and stageHeight, sets the placement and the clip size, and traces
    // under the unit "Universal".
    void decide();
};

}  // namespace com::vennic
