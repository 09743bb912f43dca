#include "graphics/transitions/PixelizeTransition.h"

#include <algorithm>
#include <cmath>

#include "kit/display/BitmapData.h"
#include "kit/display/Shape.h"
#include "kit/geom/Rectangle.h"

namespace com::vennic::graphics::transitions {

PixelizeTransition::PixelizeTransition(double duration, int32_t beginPixelSize, int32_t endPixelSize)
    : Transition(duration),
      pixelSize(std::max(1, beginPixelSize)),
      beginPixelSize(std::max(1, beginPixelSize)),
      endPixelSize(std::max(1, endPixelSize)) {}

void PixelizeTransition::start() {
    active = true;
    rect = addShape();
    graphics = rect->graphics;
    srcImg = screenImage();
    pixelRect = std::make_shared<kit::Rectangle>(0, 0, 0, 0);
    tweenThenStop(shared_from_this(), {{"pixelSize", endPixelSize}});
}

void PixelizeTransition::draw(const rt::Value&) {
    // Blocks of one pixel would show the scene as it is: the shape keeps its last picture.
    if (!rect || pixelSize <= 1) return;
    graphics->clear();
    drawScene(*srcImg);
    const double W = screenW(), H = screenH();
    const double size = pixelSize;
    c = rt::truncToInt(std::ceil(W / size));
    r = rt::truncToInt(std::ceil(H / size));
    xOverflow = rt::truncToInt(size * c - W);
    yOverflow = rt::truncToInt(size * r - H);
    const double left = -xOverflow * 0.5;
    pixelRect->x = left;
    pixelRect->y = -yOverflow * 0.5;
    pixelRect->width = pixelRect->height = size;
    halfSize = rt::truncToInt(size * 0.5);
    for (int32_t row = 0; row < r; ++row) {
        for (int32_t col = 0; col < c; ++col) {
            int32_t argb = srcImg->getPixel32(rt::truncToInt(pixelRect->x + halfSize),
                                              rt::truncToInt(pixelRect->y + halfSize));
            graphics->beginFill(argb & 0xFFFFFF, 1);
            graphics->drawRect(pixelRect->x, pixelRect->y, size, size);
            graphics->endFill();
            pixelRect->x += size;
        }
        pixelRect->x = left;
        pixelRect->y += size;
    }
}

void PixelizeTransition::cleanup() { removeShape(rect); }

RT_DEFINE_CLASS(PixelizeTransition, "com.vennic.graphics.transitions.PixelizeTransition",
                Transition) {
    c.ctor<double, int32_t, int32_t>();
    c.field("pixelSize", &PixelizeTransition::pixelSize);
    c.field("beginPixelSize", &PixelizeTransition::beginPixelSize);
    c.field("endPixelSize", &PixelizeTransition::endPixelSize);
    c.field("rect", &PixelizeTransition::rect);
    c.field("srcImg", &PixelizeTransition::srcImg);
    c.field("c", &PixelizeTransition::c);
    c.field("r", &PixelizeTransition::r);
    c.field("xOverflow", &PixelizeTransition::xOverflow);
    c.field("yOverflow", &PixelizeTransition::yOverflow);
    c.field("pixelRect", &PixelizeTransition::pixelRect);
    c.field("halfSize", &PixelizeTransition::halfSize);
}

}  // namespace com::vennic::graphics::transitions
