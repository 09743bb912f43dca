/*
 * Answers screen and touch queries from whichever backend Lib::backend gives, the open one or the
 * one chosen before opening; with neither, the screen reads as a value-initialised ScreenInfo and
 * touch as unsupported.
 */
#include "kit/app/Capabilities.h"

#include "kit/app/Lib.h"
#include "kit/backend/Backend.h"

namespace kit {

namespace {
ScreenInfo screenNow() {
    Backend* b = Lib::backend();
    return b ? b->screen() : ScreenInfo{};
}
}  // namespace

int32_t Capabilities::screenResolutionX() {
    return screenNow().width;
}
int32_t Capabilities::screenResolutionY() {
    return screenNow().height;
}
double Capabilities::screenDPI() {
    return screenNow().dpi;
}

bool Multitouch::supportsTouchEvents() {
    Backend* b = Lib::backend();
    return b && b->supportsTouch();
}

}  // namespace kit
