/*
 * Drives a background's 3 x 3 block of bitmaps. The constructor makes the middle bitmap and, for a
 * repeating background, eight copies offset by one image width or height; create then adds each
 * bitmap made as a child. Each step, update sets the middle position from the camera (parallax),
 * from zero, or from the held scroll offset, advances that offset by the velocity while running,
 * and calls resetPositions, which wraps a repeating image and lays the copies out around the
 * middle one.
 */
#include "models/scene/ScrollingBitmap.h"

#include <cmath>

#include "models/EngineLink.h"

namespace com::vennic::models::scene {

namespace {
// Offsets of the eight copies around the middle image, in widths and heights.
constexpr int OFFSETS[8][2] = {{-1, 0}, {1, 0},  {-1, -1}, {0, -1},
                               {1, -1}, {-1, 1}, {0, 1},   {1, 1}};
}  // namespace

ScrollingBitmap::ScrollingBitmap(const kit::BitmapDataRef& image, double xVelocity,
                                 double yVelocity, double parallaxX, double parallaxY,
                                 int32_t backgroundID, bool repeats)
    : repeats(repeats) {
    // Smoothing for every bitmap made here follows the engine's antialias setting.
    const bool smooth = engine_link::antialias();
    images[0] = std::make_shared<kit::Bitmap>(image, "auto", smooth);
    // The middle bitmap's size spaces the copies; resetPositions rereads it each time it runs.
    cacheWidth = images[0]->getWidth();
    cacheHeight = images[0]->getHeight();
    // Without repeats, images[1..8] stay null; create checks for that, and resetPositions skips
    // them.
    if (repeats) {
        for (int i = 0; i < 8; ++i) {
            images[i + 1] = std::make_shared<kit::Bitmap>(image, "auto", smooth);
            images[i + 1]->x = OFFSETS[i][0] * cacheWidth;
            images[i + 1]->y = OFFSETS[i][1] * cacheHeight;
        }
    }
    // Going through the setters sets the scrolling and parallax flags that update tests.
    setVelocity(xVelocity, yVelocity);
    setParallax(parallaxX, parallaxY);
    this->backgroundID = backgroundID;
}

std::shared_ptr<ScrollingBitmap> ScrollingBitmap::create(const kit::BitmapDataRef& image,
                                                         double xVelocity, double yVelocity,
                                                         double parallaxX, double parallaxY,
                                                         int32_t backgroundID, bool repeats) {
    auto bitmap = std::make_shared<ScrollingBitmap>(image, xVelocity, yVelocity, parallaxX,
                                                    parallaxY, backgroundID, repeats);
    // Null slots of a non-repeating background are skipped.
    for (const kit::BitmapRef& b : bitmap->images)
        if (b) bitmap->addChild(b);
    return bitmap;
}

void ScrollingBitmap::setVelocity(double x, double y) {
    xVelocity = x;
    yVelocity = y;
    scrolling = x != 0 || y != 0;
}

void ScrollingBitmap::setParallax(double x, double y) {
    parallaxX = x;
    parallaxY = y;
    parallax = x != 0 || y != 0;
}

void ScrollingBitmap::update(double x, double y, double /*elapsed*/) {
    bool changed = false;
    // Parallax takes precedence: parallaxX 0.5 with camera x 101 gives xPos 50, and the move is
    // flagged for layout. Without parallax, a running background starts from 0 and a stopped one
    // sits at its held offset xP, yP.
    if (parallax) {
        xPos = std::trunc(parallaxX * x);
        yPos = std::trunc(parallaxY * y);
        changed = true;
    } else if (running) {
        xPos = 0;
        yPos = 0;
    } else {
        xPos = xP;
        yPos = yP;
    }
    // The offset advances only while running; with repeats it snaps back to 0 once it passes a
    // whole width or height either way.
    if (scrolling && running) {
        const double scale = engine_link::scale();
        // Example: xVelocity 5 at scale 2 adds 1 pixel per step, so xP is 10 after 10 steps.
        xP += xVelocity / 10 * scale;
        yP += yVelocity / 10 * scale;
        if (repeats) {
            if (xP < -cacheWidth || xP > cacheWidth) xP = 0;
            if (yP < -cacheHeight || yP > cacheHeight) yP = 0;
        }
        // Flooring keeps the images on whole pixels: xP 2.6 moves them by 2, and xP -0.4 moves
        // them by -1.
        xPos += std::floor(xP);
        yPos += std::floor(yP);
        // Starting from curStep 0, each step adds 1 and takes it back off, so layout runs every
        // step; only a fractional part carries over.
        curStep += 1;
        if (curStep >= 1) {
            curStep -= std::trunc(curStep);
            resetPositions();
        }
    } else if (changed) {
        resetPositions();
    }
}

void ScrollingBitmap::resetPositions() {
    cacheWidth = images[0]->getWidth();
    cacheHeight = images[0]->getHeight();
    if (repeats) {
        // fmod keeps the sign, so with width 100 an xPos of -250 becomes -50; an overshoot to the
        // right is left as it is.
        if (xPos < -cacheWidth) xPos = std::fmod(xPos, cacheWidth);
        if (yPos < -cacheHeight) yPos = std::fmod(yPos, cacheHeight);
    }
    images[0]->x = xPos;
    images[0]->y = yPos;
    if (repeats) {
        for (int i = 0; i < 8; ++i) {
            // The copies follow the middle image at the same offsets the constructor used.
            images[i + 1]->x = xPos + OFFSETS[i][0] * cacheWidth;
            images[i + 1]->y = yPos + OFFSETS[i][1] * cacheHeight;
        }
    }
}

namespace {
// The nine bitmaps are the sprite's children, placed by the constructor and moved every step:
// read-only by name.
template <size_t I>
rt::Value imageOf(ScrollingBitmap& s) {
    return rt::Value(s.images[I]);
}
}  // namespace

// The image slots are read-only by name, while the state update uses can be written directly;
// writing a velocity or parallax factor this way leaves its flag as it was.
RT_DEFINE_CLASS(ScrollingBitmap, "com.vennic.models.scene.ScrollingBitmap", kit::Sprite) {
    c.ctor<kit::BitmapDataRef, double, double, double, double, int32_t, bool>();
    c.field("image1", &imageOf<0>, nullptr);
    c.field("image2", &imageOf<1>, nullptr);
    c.field("image3", &imageOf<2>, nullptr);
    c.field("image4", &imageOf<3>, nullptr);
    c.field("image5", &imageOf<4>, nullptr);
    c.field("image6", &imageOf<5>, nullptr);
    c.field("image7", &imageOf<6>, nullptr);
    c.field("image8", &imageOf<7>, nullptr);
    c.field("image9", &imageOf<8>, nullptr);
    c.field("speed", &ScrollingBitmap::speed);
    c.field("curStep", &ScrollingBitmap::curStep);
    c.field("running", &ScrollingBitmap::running);
    c.field("parallax", &ScrollingBitmap::parallax);
    c.field("scrolling", &ScrollingBitmap::scrolling);
    c.field("xP", &ScrollingBitmap::xP);
    c.field("yP", &ScrollingBitmap::yP);
    c.field("cacheWidth", &ScrollingBitmap::cacheWidth);
    c.field("cacheHeight", &ScrollingBitmap::cacheHeight);
    c.field("xPos", &ScrollingBitmap::xPos);
    c.field("yPos", &ScrollingBitmap::yPos);
    c.field("xVelocity", &ScrollingBitmap::xVelocity);
    c.field("yVelocity", &ScrollingBitmap::yVelocity);
    c.field("parallaxX", &ScrollingBitmap::parallaxX);
    c.field("parallaxY", &ScrollingBitmap::parallaxY);
    c.field("backgroundID", &ScrollingBitmap::backgroundID);
    c.field("repeats", &ScrollingBitmap::repeats);
    c.method("update", &ScrollingBitmap::update);
    c.method("resetPositions", &ScrollingBitmap::resetPositions);
    c.method("start", &ScrollingBitmap::start);
    c.method("stop", &ScrollingBitmap::stop);
}

}  // namespace com::vennic::models::scene
