#pragma once
// A transition over a jittered grid of circles that all grow from nothing until they cover
// their cells: with "in" the screen is covered with a colour and the circles open onto the live
// scene; with "out" the circles are painted in the colour until they hide the scene. Bubble
// positions are drawn from the game's one random generator.

#include <cstdint>
#include <optional>
#include <vector>

#include "graphics/transitions/Transition.h"

namespace kit {
class Graphics;
class Point;
class Rectangle;
}  // namespace kit

namespace com::vennic::graphics::transitions {

class BubblesTransition : public Transition {
    RT_CLASS(BubblesTransition)
public:
    // The colour is ARGB, opaque black when omitted. A direction other than "in" and "out"
    // traces "Invalid transition direction: " and completes at once.
    BubblesTransition(const std::string& direction, double duration,
                      std::optional<int32_t> numBubbles = std::nullopt,
                      std::optional<int32_t> color = std::nullopt);

    int32_t color;
    int32_t numBubbles;
    double radius = 0, beginRadius = 0, endRadius = 0;  // radius is tweened
    std::shared_ptr<kit::Shape> rect;
    std::shared_ptr<kit::Graphics> graphics;
    std::shared_ptr<kit::BitmapData> drawBitmap;  // the live scene
    std::vector<std::shared_ptr<kit::Point>> bubblePositions;
    std::shared_ptr<kit::Rectangle> bubbleRect;  // the grid cursor while laying out
    int32_t screenWidth = 0, screenHeight = 0;   // the screen in whole device pixels

    void start() override;
    void draw(const rt::Value& target) override;
    void cleanup() override;

    // The grid laid out by start: rows and columns of cells of `cell` pixels, the first cell's
    // corner at (xStart, yStart).
    struct Grid {
        int32_t rows = 0, cols = 0;
        double cell = 0, xStart = 0, yStart = 0;
    };
    Grid grid;
};

}  // namespace com::vennic::graphics::transitions
