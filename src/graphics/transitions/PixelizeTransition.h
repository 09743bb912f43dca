#pragma once
// A transition that redraws the live scene as a grid of flat-coloured square blocks whose size
// is tweened from a begin size to an end size; each block takes the colour of the scene's pixel
// at its middle. At a block size of 1 nothing is redrawn.

#include <cstdint>

#include "graphics/transitions/Transition.h"

namespace kit {
class Bitmap;
class Graphics;
class Matrix;
class Rectangle;
}  // namespace kit

namespace com::vennic::graphics::transitions {

class PixelizeTransition : public Transition {
    RT_CLASS(PixelizeTransition)
public:
    // Block sizes below 1 are taken as 1.
    PixelizeTransition(double duration, int32_t beginPixelSize, int32_t endPixelSize);

    int32_t pixelSize;  // tweened in whole pixels
    int32_t beginPixelSize, endPixelSize;
    std::shared_ptr<kit::Shape> rect;
    std::shared_ptr<kit::Graphics> graphics;
    std::shared_ptr<kit::BitmapData> srcImg;  // the live scene
    int32_t c = 0, r = 0;                     // block columns and rows of the last frame
    int32_t xOverflow = 0, yOverflow = 0;     // how far the grid overhangs the screen
    std::shared_ptr<kit::Rectangle> pixelRect;
    int32_t halfSize = 0;

    void start() override;
    void draw(const rt::Value& target) override;
    void cleanup() override;

private:
    // The scene drawn one pixel per block (each the block's middle pixel), so that a device
    // holding the scene in its own texture reads back c x r pixels, not the whole screen.
    std::shared_ptr<kit::BitmapData> samples;
    std::shared_ptr<kit::Bitmap> sceneView;  // shows srcImg
    std::shared_ptr<kit::Matrix> toSamples;
    void sampleBlocks(double left, double top, double size);
};

}  // namespace com::vennic::graphics::transitions
