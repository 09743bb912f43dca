#pragma once
// The top of the display list: the window's drawing area. Input events and the per-frame events
// are dispatched to it.

#include <functional>

#include "kit/display/DisplayObjectContainer.h"

namespace kit {

struct StageAlign {
    static inline const std::string TOP_LEFT = "TL";
    static inline const std::string TOP = "T";
    static inline const std::string TOP_RIGHT = "TR";
    static inline const std::string LEFT = "L";
    static inline const std::string RIGHT = "R";
    static inline const std::string BOTTOM_LEFT = "BL";
    static inline const std::string BOTTOM = "B";
    static inline const std::string BOTTOM_RIGHT = "BR";
};

struct StageScaleMode {
    static inline const std::string EXACT_FIT = "exactFit";
    static inline const std::string NO_BORDER = "noBorder";
    static inline const std::string NO_SCALE = "noScale";
    static inline const std::string SHOW_ALL = "showAll";
};

struct StageDisplayState {
    static inline const std::string NORMAL = "normal";
    static inline const std::string FULL_SCREEN = "fullScreen";
    static inline const std::string FULL_SCREEN_INTERACTIVE = "fullScreenInteractive";
};

class Stage : public DisplayObjectContainer {
    RT_CLASS(Stage)
public:
    Stage(int32_t width = 0, int32_t height = 0);

    std::string align = StageAlign::TOP_LEFT;
    std::string scaleMode = StageScaleMode::NO_SCALE;
    double frameRate = 60;
    // Background colour 0xRRGGBB.
    int32_t color = 0;
    // Pointer position in stage coordinates, updated by mouse input.
    double mouseX = 0;
    double mouseY = 0;

    int32_t stageWidth() const { return width_; }
    int32_t stageHeight() const { return height_; }
    // Called by the application when the window's drawing area changes size; sends "resize".
    void setSize(int32_t width, int32_t height);

    const std::string& displayState() const { return displayState_; }
    // Asks the window to enter or leave full screen (through the hook the application sets).
    void setDisplayState(const std::string& state);
    // Set by the application: applies full screen (true) or a window (false).
    std::function<void(bool fullScreen)> onDisplayStateChange;

private:
    int32_t width_;
    int32_t height_;
    std::string displayState_ = StageDisplayState::NORMAL;
};

using StageRef = std::shared_ptr<Stage>;

}  // namespace kit
