/*
 * Advances the frame index from elapsed time. It raises needsUpdate whenever the frame changes;
 * the displays read that flag and nothing here clears it. The duration setters copy the strip's
 * list before writing.
 */
#include "graphics/FrameClock.h"

#include "models/actor/Animation.h"

namespace com::vennic::graphics {

// With durations [100, 100], frame 0 and timer 90, an update of 30 makes the timer 120. That
// passes 100, so the result is frame 1 with timer 20. At most one frame passes per call. A frame
// without a listed duration counts as 0.
void FrameClock::update(double elapsedTime) {
    int32_t before = frameIndex;
    if (model && looping) {
        timer = model->sharedTimer;
        frameIndex = model->sharedFrameIndex;
    } else {
        timer += elapsedTime;
        if (numFrames < 1) return;
        double d = 0;
        if (durations && frameIndex >= 0 && frameIndex < static_cast<int32_t>(durations->size()))
            d = (*durations)[static_cast<size_t>(frameIndex)];
        if (timer > d) {
            timer -= d;
            ++frameIndex;
            if (frameIndex >= numFrames) {
                if (looping) {
                    frameIndex = 0;
                } else {
                    frameIndex = numFrames - 1;
                    finished = true;
                }
            }
        }
    }
    if (frameIndex != before) needsUpdate = true;
}

// The timer and finished flag restart even when the frame is unchanged, and the model gets the
// corrected frame.
void FrameClock::setFrame(int32_t frame) {
    if (frame < 0 || frame >= numFrames) frame = 0;
    if (frame != frameIndex) {
        frameIndex = frame;
        needsUpdate = true;
    }
    timer = 0;
    finished = false;
    if (model) model->sharedFrameIndex = frame;
}

// needsUpdate is set even when the frame was already 0, which forces a redraw. The model is not
// touched.
void FrameClock::reset() {
    timer = 0;
    frameIndex = 0;
    finished = false;
    needsUpdate = true;
}

const std::vector<int32_t>& FrameClock::frameDurations() const {
    static const std::vector<int32_t> none;
    return durations ? *durations : none;
}

void FrameClock::setFrameDurations(int32_t duration) {
    if (!durations) return;
    ownDurations = std::make_shared<std::vector<int32_t>>(durations->size(), duration);
    durations = ownDurations;
    individualDurations = true;
}

// The first call copies the current list, and later calls write into that copy. An out-of-range
// frame changes nothing, but the copy is still made.
void FrameClock::setFrameDuration(int32_t frame, int32_t duration) {
    if (!individualDurations || !ownDurations) {
        ownDurations = durations ? std::make_shared<std::vector<int32_t>>(*durations)
                                 : std::make_shared<std::vector<int32_t>>();
        durations = ownDurations;
        individualDurations = true;
    }
    if (frame >= 0 && frame < static_cast<int32_t>(ownDurations->size()))
        (*ownDurations)[static_cast<size_t>(frame)] = duration;
}

}  // namespace com::vennic::graphics
