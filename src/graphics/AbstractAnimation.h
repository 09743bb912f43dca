#pragma once
// What every animation display offers its owner: a frame timer advanced by the fixed step, the
// frame shown, redrawing when the frame changed, drawing through a drawing object, per-frame
// durations and the current frame as an image.

#include <cstdint>
#include <memory>
#include <vector>

#include "rt/ClassInfo.h"
#include "rt/List.h"

namespace kit {
class BitmapData;
}

namespace com::vennic::graphics {

class G;

class AbstractAnimation {
public:
    virtual ~AbstractAnimation() = default;

    // Advances the timer by elapsed milliseconds and at most one frame.
    virtual void update(double elapsedTime) = 0;
    virtual int32_t getCurrentFrame() const = 0;
    virtual int32_t getNumFrames() const = 0;
    // Jumps to a frame; a frame out of range becomes 0.
    virtual void setFrame(int32_t frame) = 0;
    virtual bool isFinished() const = 0;
    virtual void reset() = 0;
    virtual bool needsBitmapUpdate() const = 0;
    virtual void updateBitmap() = 0;
    virtual void draw(G& g, double x, double y, double angle, double alpha) = 0;
    virtual const std::vector<int32_t>& getFrameDurations() const = 0;
    virtual void setFrameDurations(int32_t duration) = 0;
    virtual void setFrameDuration(int32_t frame, int32_t duration) = 0;
    virtual std::shared_ptr<kit::BitmapData> getCurrentImage() = 0;
};

RT_BOXED(AbstractAnimation, AbstractAnimation)

// The interface's operations by name, described on the interface and on each display.
template <class Display>
void describeAnimationInterface(rt::ClassBuilder<Display>& c) {
    c.method("update", &Display::update);
    c.method("getCurrentFrame", &Display::getCurrentFrame);
    c.method("getNumFrames", &Display::getNumFrames);
    c.method("setFrame", &Display::setFrame);
    c.method("isFinished", &Display::isFinished);
    c.method("reset", &Display::reset);
    c.method("needsBitmapUpdate", &Display::needsBitmapUpdate);
    c.method("updateBitmap", &Display::updateBitmap);
    c.method(
        "draw", +[](Display& d, const std::shared_ptr<G>& g, double x, double y, double angle,
                    double alpha) {
            if (g) d.draw(*g, x, y, angle, alpha);
        });
    c.method("getFrameDurations", &Display::getFrameDurations);
    c.method("setFrameDurations", &Display::setFrameDurations);
    c.method("setFrameDuration", &Display::setFrameDuration);
    c.method("getCurrentImage", &Display::getCurrentImage);
}

}  // namespace com::vennic::graphics
