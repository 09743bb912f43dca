#pragma once
// The frame timer both animation displays share: the frame index, its timer and the durations,
// advanced one frame at most per call, or copied from a synchronised strip's shared timer. It
// answers the timer's half of the animation interface; each display draws its frames.

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/AbstractAnimation.h"
#include "rt/ClassInfo.h"

namespace com::vennic::models::actor {
class Animation;
}

namespace com::vennic::graphics {

class FrameClock : public AbstractAnimation {
public:
    int32_t frameIndex = 0;
    bool looping = false;
    double timer = 0;
    bool finished = false;
    bool needsUpdate = false;
    // Milliseconds per frame: the strip's own list until this display changes one, then a copy of
    // its own (ownDurations), so the strip's list is never written.
    std::shared_ptr<const std::vector<int32_t>> durations;
    std::shared_ptr<std::vector<int32_t>> ownDurations;
    bool individualDurations = false;
    int32_t numFrames = 0;
    std::shared_ptr<models::actor::Animation> model;

    // Adds elapsed ms; a looping display with a model copies the model's timer and frame instead.
    void update(double elapsedTime) override;
    // A frame out of range becomes 0; the timer restarts and the model follows.
    void setFrame(int32_t frame) override;
    void reset() override;
    int32_t getCurrentFrame() const override { return frameIndex; }
    int32_t getNumFrames() const override { return numFrames; }
    bool isFinished() const override { return finished; }
    bool needsBitmapUpdate() const override { return needsUpdate; }
    const std::vector<int32_t>& getFrameDurations() const override { return frameDurations(); }
    // The durations, or an empty list when there are none.
    const std::vector<int32_t>& frameDurations() const;
    // Gives every frame the same duration in a list of this display's own.
    void setFrameDurations(int32_t duration) override;
    // Changes one frame's duration in this display's own copy of the list.
    void setFrameDuration(int32_t frame, int32_t duration) override;
};

// The timer's fields and the animation interface by name, described on each display class that
// keeps this timer. Durations written by name become the display's own list, never the strip's.
template <class Display>
void describeFrameClock(rt::ClassBuilder<Display>& c) {
    c.field("model", &FrameClock::model);
    c.field("frameIndex", &FrameClock::frameIndex);
    c.field("looping", &FrameClock::looping);
    c.field("timer", &FrameClock::timer);
    c.field(
        "durations",
        +[](Display& d) { return rt::Conv<std::vector<int32_t>>::to(d.frameDurations()); },
        +[](Display& d, const rt::Value& v) {
            d.ownDurations =
                std::make_shared<std::vector<int32_t>>(rt::Conv<std::vector<int32_t>>::from(v));
            d.durations = d.ownDurations;
            d.individualDurations = true;
        });
    c.field("individualDurations", &FrameClock::individualDurations);
    c.field("numFrames", &FrameClock::numFrames);
    c.field("finished", &FrameClock::finished);
    c.field("needsUpdate", &FrameClock::needsUpdate);
    describeAnimationInterface(c);
}

}  // namespace com::vennic::graphics
