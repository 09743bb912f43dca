/*
 * Lays out and draws the bubbles transition on a shape added over the screen. start takes the
 * screen image into drawBitmap, builds a grid of cells with one random point per cell, and tweens
 * radius from 0 to a value that covers a cell. Each draw then repaints every circle at the current
 * radius, and cleanup removes the shape.
 */
#include "graphics/transitions/BubblesTransition.h"

#include <cmath>

#include "kit/display/BitmapData.h"
#include "kit/display/Shape.h"
#include "kit/geom/Point.h"
#include "kit/geom/Rectangle.h"
#include "utils/Random.h"

namespace com::vennic::graphics::transitions {

BubblesTransition::BubblesTransition(const std::string& direction, double duration,
                                     std::optional<int32_t> numBubbles,
                                     std::optional<int32_t> color)
    : Transition(duration),
      color(color.value_or(static_cast<int32_t>(0xFF000000u))),
      numBubbles(numBubbles.value_or(50)) {
    this->direction = direction;
    if (direction != IN && direction != OUT) rejectDirection("BubblesTransition");
}

void BubblesTransition::start() {
    active = true;
    // Truncated to whole device pixels for the grid arithmetic and the covering rectangles.
    screenWidth = rt::truncToInt(screenW());
    screenHeight = rt::truncToInt(screenH());
    rect = addShape();
    graphics = rect->graphics;
    if (direction == IN) {
        graphics->beginFill(color & 0xFFFFFF, 1);
        graphics->drawRect(0, 0, screenWidth, screenHeight);
        graphics->endFill();
    }
    drawBitmap = screenImage();

    // A grid of about numBubbles cells of the screen's aspect, centred on the screen; each
    // bubble sits at a random place in its cell (x drawn before y).
    const double aspect = double(screenWidth) / double(screenHeight);
    // For a 1280×720 screen and 50 bubbles: the aspect is 1.78, rows = trunc(sqrt(28.1)) = 5, cols
    // = trunc(8.89) = 8 and cell = 144. The grid is then 1152 wide, so xStart = 64 and yStart = 0,
    // which gives 40 bubbles.
    grid.rows = rt::truncToInt(std::sqrt(numBubbles / aspect));
    grid.cols = rt::truncToInt(grid.rows * aspect);
    grid.cell = double(screenHeight) / grid.rows;
    grid.xStart = -rt::truncToInt(grid.cols * grid.cell - screenWidth) / 2.0;
    grid.yStart = -rt::truncToInt(grid.rows * grid.cell - screenHeight) / 2.0;
    bubblePositions.clear();
    bubbleRect = std::make_shared<kit::Rectangle>(grid.xStart, grid.yStart, grid.cell, grid.cell);
    for (int32_t row = 0; row < grid.rows; ++row) {
        for (int32_t col = 0; col < grid.cols; ++col) {
            // The offset within the cell is floor(next × (cell + 1)); with cell 144 a draw of 0.5
            // gives 72.
            double x = bubbleRect->x + std::floor(utils::Random::next() * (grid.cell + 1));
            double y = bubbleRect->y + std::floor(utils::Random::next() * (grid.cell + 1));
            bubblePositions.push_back(std::make_shared<kit::Point>(x, y));
            bubbleRect->x += grid.cell;
        }
        // The cursor moves one cell right per column, then returns to xStart and moves one cell
        // down for the next row.
        bubbleRect->x = grid.xStart;
        bubbleRect->y += grid.cell;
    }
    beginRadius = 0;
    // A circle of this radius centred anywhere in its cell covers the whole cell.
    endRadius = std::ceil(std::hypot(grid.cell, grid.cell));
    radius = 0;
    tweenThenStop(shared_from_this(), {{"radius", endRadius}});
}

void BubblesTransition::draw(const rt::Value&) {
    // Does nothing until start has added the shape.
    if (!rect) return;
    graphics->clear();
    if (direction == IN) {
        // For "in" the colour covers the screen and each circle is then filled from drawBitmap, so
        // the circles show the scene through the cover.
        drawScene(*drawBitmap);
        graphics->beginFill(color & 0xFFFFFF, 1);
        graphics->drawRect(0, 0, screenWidth, screenHeight);
        for (const auto& p : bubblePositions) {
            graphics->beginBitmapFill(drawBitmap, nullptr, true, true);
            graphics->drawCircle(p->x, p->y, radius);
            graphics->endFill();
        }
    } else if (direction == OUT) {
        // For "out" only the circles are painted, so the scene stays visible between them until
        // they overlap.
        for (const auto& p : bubblePositions) {
            graphics->beginFill(color & 0xFFFFFF, 1);
            graphics->drawCircle(p->x, p->y, radius);
            graphics->endFill();
        }
    }
}

void BubblesTransition::cleanup() {
    removeShape(rect);
}

RT_DEFINE_CLASS(BubblesTransition, "com.vennic.graphics.transitions.BubblesTransition",
                Transition) {
    c.ctor<std::string, double, std::optional<int32_t>, std::optional<int32_t>>();
    c.field("color", &BubblesTransition::color);
    c.field("numBubbles", &BubblesTransition::numBubbles);
    c.field("radius", &BubblesTransition::radius);
    c.field("beginRadius", &BubblesTransition::beginRadius);
    c.field("endRadius", &BubblesTransition::endRadius);
    c.field("rect", &BubblesTransition::rect);
    c.field("drawBitmap", &BubblesTransition::drawBitmap);
    c.field("bubbleRect", &BubblesTransition::bubbleRect);
    c.field("screenWidth", &BubblesTransition::screenWidth);
    c.field("screenHeight", &BubblesTransition::screenHeight);
}

}  // namespace com::vennic::graphics::transitions
