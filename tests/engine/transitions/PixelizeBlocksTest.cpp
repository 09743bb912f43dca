// The pixelize transition's frame against the plain way of drawing it: one rectangle per block,
// filled with the scene's pixel at the block's middle. An odd screen size makes the centred grid
// overhang by whole pixels for some block sizes and by half pixels for others, where the blocks'
// edges cut pixels. Checked on the software device (exactly) and through GL.

#include <gtest/gtest.h>

#include "SmallScreen.h"
#include "behavior/Script.h"
#include "graphics/transitions/PixelizeTransition.h"
#include "kit/display/Bitmap.h"
#include "kit/display/Shape.h"

namespace {

using namespace com::vennic::graphics::transitions;
using enginetest::Engine;
using transitiontest::Device;

constexpr int W = 101, H = 57;

class PixelizeBlocks : public transitiontest::SmallScreen {
protected:
    void SetUp() override {
        openScreen(W, H, "pixelize");
        if (!screenOpen()) return;
        scene = std::make_shared<kit::BitmapData>(W, H, true, 0);
        engine->master->addChild(std::make_shared<kit::Bitmap>(scene));
    }

    // A scene whose every pixel has its own colour, changed by `shift`.
    void paint(uint32_t shift) {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) scene->pixels()[y * W + x] = colourAt(x, y, shift);
        scene->markChanged();
    }
    static uint32_t colourAt(int x, int y, uint32_t shift) {
        return 0xFF000000u | uint32_t(x * 2 + shift) % 256 << 16 |
               uint32_t(y * 4 + shift * 3) % 256 << 8 | uint32_t(x * 7 + y * 3 + shift) % 256;
    }

    // The blocks drawn one rectangle each, each filled with the pixel of the scene's picture at
    // its middle.
    static std::shared_ptr<kit::Shape> plainBlocks(int32_t size, const kit::BitmapData& picture) {
        auto shape = std::make_shared<kit::Shape>();
        const int32_t c = (W + size - 1) / size, r = (H + size - 1) / size;
        const double left = -(c * size - W) * 0.5, top = -(r * size - H) * 0.5;
        const int32_t half = size / 2;
        for (int32_t row = 0; row < r; ++row)
            for (int32_t col = 0; col < c; ++col) {
                const double x = left + col * size, y = top + row * size;
                const int sx = int(x + half), sy = int(y + half);
                const uint32_t argb = sx < W && sy < H ? picture.pixel(sx, sy) : 0;
                shape->graphics->beginFill(static_cast<int32_t>(argb & 0xFFFFFF), 1);
                shape->graphics->drawRect(x, y, size, size);
                shape->graphics->endFill();
            }
        return shape;
    }

    void expectSame(const kit::BitmapData& got, const kit::BitmapData& want) {
        const int tolerance = GetParam() == Device::Software ? 0 : 2;
        int wrong = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const uint32_t g = got.pixel(x, y), w = want.pixel(x, y);
                bool near = true;
                for (int s : {24, 16, 8, 0})
                    near = near && std::abs(int(g >> s & 0xFF) - int(w >> s & 0xFF)) <= tolerance;
                if (!near && ++wrong <= 5)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << g
                                  << ", the plain blocks give " << w;
            }
        EXPECT_EQ(wrong, 0);
    }

    std::shared_ptr<kit::BitmapData> scene;
};

// Sizes 7 and 21 lay the grid on whole pixels (overhangs 4 x 6 and 4 x 6); 15 overhangs by 4 x 3
// and 10 by 9 x 3, so that block edges fall on pixel middles. Each size is drawn twice, the scene
// changing in between: the second frame shows the new scene's colours. The blocks are compared
// with the transition's own picture of the scene, so that on GL only the choice of pixels counts.
TEST_P(PixelizeBlocks, EachFrameShowsTheBlocksOfTheLiveScene) {
    for (int32_t size : {7, 21, 15, 10}) {
        SCOPED_TRACE("block size " + std::to_string(size));
        auto t = std::make_shared<PixelizeTransition>(1000.0, size, size);
        t->start();
        for (uint32_t shift : {0u, 40u}) {
            SCOPED_TRACE("scene " + std::to_string(shift));
            paint(shift);
            t->draw({});
            auto got = render();
            engine->transitionLayer->removeChildren();
            engine->transitionLayer->addChild(plainBlocks(size, *t->srcImg));
            auto want = render();
            engine->transitionLayer->removeChildren();
            engine->transitionLayer->addChild(t->rect);
            expectSame(*got, *want);
        }
        EXPECT_EQ(t->c, (W + size - 1) / size);
        EXPECT_EQ(t->r, (H + size - 1) / size);
        t->cleanup();
        kit::Tweener::stopAll();
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, PixelizeBlocks, ::testing::Values(Device::Software, Device::GL),
                         transitiontest::deviceName);

}  // namespace
