#include "graphics/transitions/PixelizeTransition.h"

#include <algorithm>
#include <cmath>

#include "kit/display/Bitmap.h"
#include "kit/display/BitmapData.h"
#include "kit/display/Shape.h"
#include "kit/geom/Matrix.h"
#include "kit/geom/Rectangle.h"

namespace com::vennic::graphics::transitions {

PixelizeTransition::PixelizeTransition(double duration, int32_t beginPixelSize,
                                       int32_t endPixelSize)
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
    sampleBlocks(left, pixelRect->y, size);
    const int32_t srcW = srcImg->width(), srcH = srcImg->height();
    for (int32_t row = 0; row < r; ++row) {
        for (int32_t col = 0; col < c; ++col) {
            // The scene's pixel at the block's middle; none (0) off the scene.
            const int32_t x = rt::truncToInt(pixelRect->x + halfSize);
            const int32_t y = rt::truncToInt(pixelRect->y + halfSize);
            const int32_t argb =
                x >= 0 && y >= 0 && x < srcW && y < srcH ? samples->getPixel32(col, row) : 0;
            graphics->beginFill(argb & 0xFFFFFF, 1);
            graphics->drawRect(pixelRect->x, pixelRect->y, size, size);
            graphics->endFill();
            pixelRect->x += size;
        }
        pixelRect->x = left;
        pixelRect->y += size;
    }
}

void PixelizeTransition::sampleBlocks(double left, double top, double size) {
    if (!samples || samples->width() != c || samples->height() != r)
        samples = std::make_shared<kit::BitmapData>(c, r, true, 0);
    else
        samples->fillRect(kit::Rectangle(0, 0, c, r), 0);
    if (!sceneView) sceneView = std::make_shared<kit::Bitmap>();
    sceneView->bitmapData = srcImg;
    // The middles of the blocks of a row lie `size` apart from floor(left + halfSize), which is
    // never negative (the grid overhangs by less than a block); the block sizes are whole. Each
    // block's sample pixel maps onto the centre of its pixel of the samples, which nearest
    // sampling reads exactly.
    const double x0 = std::floor(left + halfSize), y0 = std::floor(top + halfSize);
    if (!toSamples) toSamples = std::make_shared<kit::Matrix>();
    toSamples->a = toSamples->d = 1 / size;
    toSamples->b = toSamples->c = 0;
    toSamples->tx = 0.5 - (x0 + 0.5) / size;
    toSamples->ty = 0.5 - (y0 + 0.5) / size;
    samples->draw(sceneView, toSamples, nullptr, "", nullptr, false);
}

void PixelizeTransition::cleanup() {
    removeShape(rect);
    samples = nullptr;
    sceneView = nullptr;
}

RT_DEFINE_CLASS(PixelizeTransition, "com.vennic.graphics.transitions.PixelizeTransition",
                Transition) {
    c.ctor<double, int32_t, int32_t>();
    c.field("pixelSize", &PixelizeTransition::pixelSize);
    c.field("beginPixelSize", &PixelizeTransition::beginPixelSize);
    c.field("endPixelSize", &PixelizeTransition::endPixelSize);
    c.field("rect", &PixelizeTransition::rect);
    c.field("graphics", &PixelizeTransition::graphics);
    c.field("srcImg", &PixelizeTransition::srcImg);
    c.field("c", &PixelizeTransition::c);
    c.field("r", &PixelizeTransition::r);
    c.field("xOverflow", &PixelizeTransition::xOverflow);
    c.field("yOverflow", &PixelizeTransition::yOverflow);
    c.field("pixelRect", &PixelizeTransition::pixelRect);
    c.field("halfSize", &PixelizeTransition::halfSize);
}

}  // namespace com::vennic::graphics::transitions
