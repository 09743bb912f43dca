/*
 * Holds the stage size and display state, announces size changes with a resize event, and passes
 * full-screen requests to the application's hook.
 */
#include "kit/display/Stage.h"

namespace kit {

Stage::Stage(int32_t width, int32_t height) : width_(width), height_(height) {}

void Stage::setSize(int32_t width, int32_t height) {
    // An unchanged size sends no event, so repeated calls with the same size do not wake resize
    // listeners.
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    dispatchEvent(std::make_shared<Event>(Event::RESIZE));
}

void Stage::setDisplayState(const std::string& state) {
    // Any other string, including an unknown one, is stored as normal.
    bool full = state == StageDisplayState::FULL_SCREEN ||
                state == StageDisplayState::FULL_SCREEN_INTERACTIVE;
    displayState_ = full ? state : StageDisplayState::NORMAL;
    // Without a hook only the stored state changes and the window stays as it is.
    if (onDisplayStateChange) onDisplayStateChange(full);
}

namespace {
int32_t stageWidthOf(Stage& s) {
    return s.stageWidth();
}
int32_t stageHeightOf(Stage& s) {
    return s.stageHeight();
}
std::string displayStateOf(Stage& s) {
    return s.displayState();
}
void setDisplayStateOf(Stage& s, std::string v) {
    s.setDisplayState(v);
}
}  // namespace

RT_DEFINE_CLASS(Stage, "kit.Stage", DisplayObjectContainer) {
    c.field("align", &Stage::align);
    c.field("scaleMode", &Stage::scaleMode);
    c.field("frameRate", &Stage::frameRate);
    c.field("color", &Stage::color);
    c.field("mouseX", &Stage::mouseX);
    c.field("mouseY", &Stage::mouseY);
    // Width and height have getters only, so scripts cannot change the stage size.
    c.method("get_stageWidth", &stageWidthOf);
    c.method("get_stageHeight", &stageHeightOf);
    c.method("get_displayState", &displayStateOf);
    c.method("set_displayState", &setDisplayStateOf);
}

}  // namespace kit
