// Opens a window and shows what the kit draws: vector shapes (gradient, circle, rounded
// rectangle, outlined polygon), a bitmap fill, spinning bitmaps, a clipped sprite and a batch of
// tinted tiles with additive blending. Arrow keys move the tiles, Escape toggles full screen.
//
//   kit_demo [--frames N] [--screenshot file.png]
// With --frames the program ends after N frames; with --screenshot it then writes the window's
// last frame as a PNG.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>

#include "kit/app/Lib.h"
#include "kit/backend/Backend.h"
#include "kit/backend/GlDevice.h"
#include "kit/display/Bitmap.h"
#include "kit/display/Shape.h"
#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"
#include "kit/display/Tilesheet.h"
#include "kit/events/KeyboardEvent.h"
#include "kit/render/Renderer.h"

using namespace kit;

namespace {

constexpr int W = 640, H = 400;

// Makes a two-by-two checker of side 2 * size: the image is filled with a, then the top-right and
// bottom-left squares are painted b. For example, size 8 gives a 16 x 16 image of 8 x 8 squares.
BitmapDataRef checker(int size, uint32_t a, uint32_t b) {
    auto img = std::make_shared<BitmapData>(size * 2, size * 2, true, static_cast<int32_t>(a));
    img->fillRect(Rectangle(size, 0, size, size), static_cast<int32_t>(b));
    img->fillRect(Rectangle(0, size, size, size), static_cast<int32_t>(b));
    return img;
}

// Holds what update() changes every frame: the tile layer and its sheet, the spinning bitmaps, the
// tile data buffer refilled each frame, the arrow-key offset and the frame count.
struct Demo {
    SpriteRef tilesLayer;
    TilesheetRef sheet;
    std::vector<BitmapRef> spinners;
    std::vector<double> tileData;
    double dx = 0, dy = 0;
    int64_t frame = 0;

    void build() {
        auto root = Lib::current();
        // Background: a vertical gradient.
        auto bg = std::make_shared<Shape>();
        auto box = std::make_shared<Matrix>();
        // The angle of pi / 2 makes the gradient run from top to bottom across the whole W x H
        // box.
        box->createGradientBox(W, H, std::numbers::pi / 2);
        // Both colours are fully opaque and sit at the ratios 0 and 255, the two ends of the box.
        bg->graphics->beginGradientFill(Graphics::LINEAR, {0x203048, 0x6080A0}, {1, 1}, {0, 255},
                                        box);
        bg->graphics->drawRect(0, 0, W, H);
        root->addChild(bg);

        auto shapes = std::make_shared<Shape>();
        auto& g = *shapes->graphics;
        g.beginFill(0xF0C020);
        g.drawCircle(90, 90, 50);
        g.beginFill(0x30B070, 0.8);
        g.lineStyle(3, 0xFFFFFF, 1);
        g.drawRoundRect(170, 40, 140, 100, 30);
        g.lineStyle(4, 0xE04040, 1);
        // The fill's alpha is zero, so the polygon shows only its red outline. The last lineTo
        // returns to (350, 40) to close the outline.
        g.beginFill(0x000000, 0);
        g.moveTo(350, 40);
        g.lineTo(450, 60);
        g.lineTo(420, 140);
        g.lineTo(340, 120);
        g.lineTo(350, 40);
        g.endFill();
        // With no arguments the outline is turned off, so the bitmap-filled rectangle has no
        // border.
        g.lineStyle();
        // The 16 x 16 checker repeats across the 120 x 100 rectangle because repeat is true, and
        // it is drawn without smoothing.
        g.beginBitmapFill(checker(8, 0xFFFFFFFF, 0xFF4060C0), nullptr, true, false);
        g.drawRect(480, 40, 120, 100);
        g.endFill();
        root->addChild(shapes);

        // A sprite larger than its window, clipped by its scroll rectangle.
        auto clipped = std::make_shared<Sprite>();
        clipped->graphics->beginFill(0xC040C0);
        clipped->graphics->drawCircle(60, 60, 60);
        // Only the 80 x 80 square starting at (20, 20) of the circle's 120 x 120 bounds is shown.
        clipped->setScrollRect(std::make_shared<Rectangle>(20, 20, 80, 80));
        clipped->x = 40;
        clipped->y = 200;
        root->addChild(clipped);

        auto img = checker(16, 0xFFFF8040, 0xFF402010);
        for (int i = 0; i < 3; ++i) {
            auto holder = std::make_shared<Sprite>();
            auto bm = std::make_shared<Bitmap>(img, "auto", true);
            // The checker is 32 x 32, so this offset puts its centre on the holder's origin.
            // update() rotates the holder, so the bitmap spins about its centre.
            bm->x = -16;
            bm->y = -16;
            holder->addChild(bm);
            holder->x = 200 + i * 70;
            holder->y = 260;
            // The three holders get alphas of 1, 0.7 and 0.4.
            holder->alpha = 1.0 - i * 0.3;
            root->addChild(holder);
            spinners.push_back(bm);
        }

        // The sheet's only tile is a white dot on a transparent 16 x 16 image. It is registered as
        // index 0, with (8, 8) as its centre point.
        auto tileImage = std::make_shared<BitmapData>(16, 16, true, 0);
        auto dot = std::make_shared<Shape>();
        dot->graphics->beginFill(0xFFFFFF);
        dot->graphics->drawCircle(8, 8, 7);
        tileImage->draw(dot);
        sheet = std::make_shared<Tilesheet>(tileImage);
        sheet->addTileRect(Rectangle(0, 0, 16, 16), std::make_shared<Point>(8, 8));
        tilesLayer = std::make_shared<Sprite>();
        root->addChild(tilesLayer);

        // Key codes 37 to 40 are the arrow keys and 27 is Escape. Each arrow press shifts the tile
        // ring by 10 pixels. The listeners capture this, so the Demo in main must outlive the
        // stage.
        Lib::stage()->addEventListener(
            KeyboardEvent::KEY_DOWN, rt::fn([this](KeyboardEventRef e) {
                if (e->keyCode == 37) dx -= 10;
                if (e->keyCode == 39) dx += 10;
                if (e->keyCode == 38) dy -= 10;
                if (e->keyCode == 40) dy += 10;
                if (e->keyCode == 27) {
                    auto st = Lib::stage();
                    bool full = st->displayState() != StageDisplayState::NORMAL;
                    st->setDisplayState(full ? StageDisplayState::NORMAL
                                             : StageDisplayState::FULL_SCREEN_INTERACTIVE);
                }
            }));
        Lib::stage()->addEventListener(Event::ENTER_FRAME, rt::fn([this](EventRef) { update(); }));
        // This first call fills the tiles and rotations before any ENTER_FRAME arrives.
        update();
    }

    void update() {
        ++frame;
        for (size_t i = 0; i < spinners.size(); ++i)
            if (auto* p = spinners[i]->parent()) p->rotation = double(frame) * (2.0 + double(i));
        tileData.clear();
        // Each tile takes six values: x, y, tile index 0, then red, green and blue (blue fixed at
        // 0.8). The 24 tiles lie 0.26 radians apart on an 80 x 60 ellipse around (480 + dx, 290 +
        // dy).
        for (int i = 0; i < 24; ++i) {
            double t = double(frame) * 0.03 + i * 0.26;
            tileData.insert(tileData.end(),
                            {480 + dx + std::cos(t) * 80, 290 + dy + std::sin(t) * 60, 0,
                             0.5 + 0.5 * std::cos(t), 0.5 + 0.5 * std::sin(t), 0.8});
        }
        // The previous frame's tiles are cleared before this frame's are drawn with additive
        // blending.
        tilesLayer->graphics->clear();
        sheet->drawTiles(*tilesLayer->graphics, tileData, true,
                         Tilesheet::TILE_RGB | Tilesheet::TILE_BLEND_ADD);
    }
};

}  // namespace

int main(int argc, char** argv) {
    int64_t frames = -1;
    std::string shot;
    for (int i = 1; i < argc; ++i) {
        // A flag without a following value is ignored. A value that is not a number gives 0
        // frames.
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
            frames = std::atoll(argv[++i]);
        else if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc)
            shot = argv[++i];
    }
    Demo demo;
    try {
        // Without --frames, Lib::create runs the app with vsync and returns only when it ends.
        if (frames < 0) {
            Lib::create([&] { demo.build(); }, W, H, 60, 0x000000, Lib::HARDWARE | Lib::VSYNC,
                        "Kit demo");
            return 0;
        }
        Lib::open(W, H, 60, 0x000000, Lib::HARDWARE, "Kit demo");
        demo.build();
        // The loop stops after the requested frames, or earlier when runOnce reports false.
        while (Lib::frameCount() < frames && Lib::runOnce()) {
        }
        if (!shot.empty()) {
            // Draw the last frame again and read it back before it is shown.
            Backend* b = Lib::backend();
            Renderer r;
            int32_t w = W, h = H;
            // The drawable size can differ from W x H (for example on high-DPI displays), so
            // rendering and readback use it.
            b->drawableSize(w, h);
            r.renderStage(*Lib::stage(), *b->device(), w, h);
            static_cast<GlDevice*>(b->device())->readPixels(w, h)->savePng(shot);
            std::printf("wrote %s (%d x %d)\n", shot.c_str(), w, h);
        }
        Lib::shutdown();
    } catch (const std::exception& e) {
        Lib::showFatalError(e.what());
        return 1;
    }
    return 0;
}
