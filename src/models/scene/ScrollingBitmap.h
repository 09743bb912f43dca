#pragma once
// The display object of a repeating or scrolling background: one bitmap with, when it repeats,
// eight copies around it in a 3 x 3 block, moved every step by the camera (parallax) and by its
// own velocity (scrolling).

#include <array>

#include "kit/display/Bitmap.h"
#include "kit/display/Sprite.h"

namespace com::vennic::models::scene {

class ScrollingBitmap : public kit::Sprite {
    RT_CLASS(ScrollingBitmap)
public:
    // Velocities are logical pixels per 10 steps; parallax factors are shares of the camera offset.
    static std::shared_ptr<ScrollingBitmap> create(const kit::BitmapDataRef& image,
                                                   double xVelocity, double yVelocity,
                                                   double parallaxX = 0, double parallaxY = 0,
                                                   int32_t backgroundID = 0, bool repeats = true);
    // The bitmap with its images placed but not yet added as children (create adds them once the
    // bitmap is shared).
    ScrollingBitmap(const kit::BitmapDataRef& image, double xVelocity, double yVelocity,
                    double parallaxX = 0, double parallaxY = 0, int32_t backgroundID = 0,
                    bool repeats = true);

    // images[0] is the middle one; with repeats, images[1..8] are left, right, top-left, top,
    // top-right, bottom-left, bottom, bottom-right.
    std::array<kit::BitmapRef, 9> images;
    double speed = 0;  // declared; not used
    double curStep = 0;
    bool running = true;
    bool parallax = false;   // a parallax factor is not 0
    bool scrolling = false;  // a velocity is not 0
    double cacheWidth = 0, cacheHeight = 0;
    double xP = 0, yP = 0;      // accumulated scroll offset
    double xPos = 0, yPos = 0;  // position of the middle image
    double xVelocity = 0, yVelocity = 0;
    double parallaxX = 0, parallaxY = 0;
    int32_t backgroundID = 0;
    bool repeats = true;

    // One step: x, y are the camera offsets, elapsed the step in milliseconds.
    virtual void update(double x, double y, double elapsed);
    // Places the images at (xPos, yPos), wrapping a repeating image that went a whole width or
    // height past its start.
    virtual void resetPositions();
    virtual void start() { running = true; }
    virtual void stop() { running = false; }

    // The velocities and parallax factors, with the flags that update consults set to match.
    void setVelocity(double x, double y);
    void setParallax(double x, double y);

    const kit::BitmapRef& image1() const { return images[0]; }
};

using ScrollingBitmapRef = std::shared_ptr<ScrollingBitmap>;

}  // namespace com::vennic::models::scene
