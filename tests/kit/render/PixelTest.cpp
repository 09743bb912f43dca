// Renders small scenes through the software device and through GL (SDL's offscreen driver with
// Mesa's llvmpipe) and probes pixels of the result.

#include <gtest/gtest.h>

#include <cstdlib>
#include <numbers>

#include "GlWindow.h"
#include "kit/app/Lib.h"
#include "kit/backend/GL.h"
#include "kit/backend/GlDevice.h"
#include "kit/backend/HeadlessBackend.h"
#include "kit/backend/SdlBackend.h"
#include "kit/display/Bitmap.h"
#include "kit/display/OpenGLView.h"
#include "kit/display/Shape.h"
#include "kit/display/Sprite.h"
#include "kit/display/Tilesheet.h"
#include "kit/render/Renderer.h"
#include "kit/render/SoftwareDevice.h"

using namespace kit;

namespace {

constexpr int W = 64, H = 48;

enum class Device { Software, GL };

// Renders the stage's content on the chosen device and returns the pixels.
class PixelTest : public ::testing::TestWithParam<Device> {
protected:
    void SetUp() override {
        if (GetParam() == Device::Software) {
            Lib::useBackend(std::make_shared<HeadlessBackend>(&soft));
            Lib::open(W, H, 60, 0x000000, 0, "pixels");
        } else {
            Lib::useBackend(makeSdlBackend());
            OPEN_GL_WINDOW_OR_SKIP(W, H, 60, 0x000000, 0, "pixels");
        }
        root = std::make_shared<Sprite>();
        Lib::current()->addChild(root);
    }
    void TearDown() override { Lib::shutdown(); }

    std::shared_ptr<BitmapData> frame() {
        Backend* b = Lib::backend();
        renderer.renderStage(*Lib::stage(), *b->device(), W, H);
        if (GetParam() == Device::Software) return soft.screen();
        return static_cast<GlDevice*>(b->device())->readPixels(W, H);
    }

    // Expects the pixel to be within 2 per channel of the RGB.
    static void expectRgb(const BitmapData& f, int x, int y, uint32_t rgb) {
        uint32_t p = static_cast<uint32_t>(f.getPixel32(x, y));
        for (int s : {16, 8, 0}) {
            int got = int(p >> s & 0xFF), want = int(rgb >> s & 0xFF);
            EXPECT_LE(std::abs(got - want), 2)
                << "pixel (" << x << ", " << y << ") is " << std::hex << p << ", expected " << rgb;
        }
    }

    // A white edge over black: the cut pixel (x, y) has a grey level in lo..hi, its inner
    // neighbour at (x + dx, y + dy) is white and its outer one at (x - dx, y - dy) black.
    struct EdgeProbe {
        int x, y, dx, dy;
        uint32_t lo, hi;
    };
    static void expectEdges(const BitmapData& f, std::initializer_list<EdgeProbe> probes) {
        for (const EdgeProbe& p : probes) {
            SCOPED_TRACE("pixel (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")");
            uint32_t edge = static_cast<uint32_t>(f.getPixel32(p.x, p.y)) & 0xFF;
            EXPECT_GE(edge, p.lo);
            EXPECT_LE(edge, p.hi);
            expectRgb(f, p.x + p.dx, p.y + p.dy, 0xFFFFFF);
            expectRgb(f, p.x - p.dx, p.y - p.dy, 0x000000);
        }
    }

    static BitmapDataRef solid(int w, int h, uint32_t argb) {
        return std::make_shared<BitmapData>(w, h, true, static_cast<int32_t>(argb));
    }

    SoftwareDevice soft;
    // One renderer for all frames of a test, as the game has: it keeps its caches between them.
    Renderer renderer;
    SpriteRef root;
};

TEST_P(PixelTest, TintedTile) {
    auto sheet = std::make_shared<Tilesheet>(solid(8, 8, 0xFFFFFFFF));
    sheet->addTileRect(Rectangle(0, 0, 8, 8));
    std::vector<double> data = {4, 4, 0, 1.0, 0.5, 0.25};
    sheet->drawTiles(*root->graphics, data, false, Tilesheet::TILE_RGB);
    auto f = frame();
    expectRgb(*f, 8, 8, 0xFF8040);
    expectRgb(*f, 3, 3, 0x000000);
    expectRgb(*f, 12, 12, 0x000000);
}

TEST_P(PixelTest, TileBlendModes) {
    Lib::stage()->color = 0x808080;
    auto sheet = std::make_shared<Tilesheet>(solid(4, 4, 0xFF404040));
    sheet->addTileRect(Rectangle(0, 0, 4, 4));
    struct Case {
        int32_t flag;
        double x;
        uint32_t expect;
    };
    const Case cases[] = {{0, 0, 0x404040},
                          {Tilesheet::TILE_BLEND_ADD, 8, 0xC0C0C0},
                          {Tilesheet::TILE_BLEND_MULTIPLY, 16, 0x202020},
                          {Tilesheet::TILE_BLEND_SCREEN, 24, 0xA0A0A0}};
    for (const Case& c : cases) {
        std::vector<double> data = {c.x, 0, 0};
        sheet->drawTiles(*root->graphics, data, false, c.flag);
    }
    auto f = frame();
    for (const Case& c : cases) expectRgb(*f, int(c.x) + 2, 2, c.expect);
    expectRgb(*f, 40, 2, 0x808080);
}

TEST_P(PixelTest, LightenDarkenAndDifferenceCombineWithWhatIsBelow) {
    // Each mode draws one square over a backdrop whose channels lie on both sides of the
    // square's; the square is opaque, so each result channel is min, max or |d - s|.
    root->graphics->beginFill(0x4080C0);
    root->graphics->drawRect(0, 0, W, H);
    struct Case {
        const std::string& mode;
        double x;
        uint32_t expect;
    };
    const Case cases[] = {{BlendMode::LIGHTEN, 0, 0x8080C0},
                          {BlendMode::DARKEN, 16, 0x4060A0},
                          {BlendMode::DIFFERENCE, 32, 0x402020}};
    for (const Case& c : cases) {
        auto square = std::make_shared<Shape>();
        square->blendMode = c.mode;
        square->graphics->beginFill(0x8060A0);
        square->graphics->drawRect(c.x, 0, 12, 12);
        root->addChild(square);
    }
    auto f = frame();
    for (const Case& c : cases) expectRgb(*f, int(c.x) + 6, 6, c.expect);
    expectRgb(*f, 6, 20, 0x4080C0);
}

TEST_P(PixelTest, RotatedAndScaledTileTurnsAboutItsCentrePoint) {
    auto sheet = std::make_shared<Tilesheet>(solid(10, 4, 0xFF00FF00));
    sheet->addTileRect(Rectangle(0, 0, 10, 4), std::make_shared<Point>(0, 0));
    // Scale 2 and a quarter turn clockwise about the top-left corner at (20, 10): the tile
    // covers x 12..20, y 10..30.
    std::vector<double> data = {20, 10, 0, 2, std::numbers::pi / 2};
    sheet->drawTiles(*root->graphics, data, false,
                     Tilesheet::TILE_SCALE | Tilesheet::TILE_ROTATION);
    auto f = frame();
    expectRgb(*f, 13, 11, 0x00FF00);
    expectRgb(*f, 19, 29, 0x00FF00);
    expectRgb(*f, 21, 12, 0x000000);
    expectRgb(*f, 11, 20, 0x000000);
    expectRgb(*f, 15, 31, 0x000000);
}

TEST_P(PixelTest, TileAlphaAndSpriteAlphaMultiply) {
    auto sheet = std::make_shared<Tilesheet>(solid(4, 4, 0xFFFFFFFF));
    sheet->addTileRect(Rectangle(0, 0, 4, 4));
    std::vector<double> data = {0, 0, 0, 0.5};
    sheet->drawTiles(*root->graphics, data, false, Tilesheet::TILE_ALPHA);
    auto half = std::make_shared<Shape>();
    half->graphics->beginFill(0xFFFFFF);
    half->graphics->drawRect(10, 0, 4, 4);
    half->alpha = 0.5;
    root->addChild(half);
    root->alpha = 0.5;
    auto f = frame();
    expectRgb(*f, 1, 1, 0x404040);
    expectRgb(*f, 11, 1, 0x404040);
}

TEST_P(PixelTest, ScrollRectClipsAndMovesTheContent) {
    auto s = std::make_shared<Sprite>();
    s->graphics->beginFill(0xFF0000);
    s->graphics->drawRect(0, 0, 40, 40);
    s->graphics->beginFill(0x0000FF);
    s->graphics->drawRect(5, 5, 2, 2);
    s->setScrollRect(std::make_shared<Rectangle>(5, 5, 10, 10));
    s->x = 30;
    s->y = 20;
    root->addChild(s);
    auto f = frame();
    expectRgb(*f, 30, 20, 0x0000FF);  // content point (5, 5) is at the origin
    expectRgb(*f, 35, 25, 0xFF0000);
    expectRgb(*f, 39, 29, 0xFF0000);
    expectRgb(*f, 40, 25, 0x000000);
    expectRgb(*f, 29, 25, 0x000000);
    expectRgb(*f, 35, 30, 0x000000);
}

TEST_P(PixelTest, CircleAndRoundedRectangle) {
    auto g = root->graphics;
    g->beginFill(0xFFFF00);
    g->drawCircle(40, 24, 10);
    g->beginFill(0x00FFFF);
    g->drawRoundRect(2, 2, 20, 20, 12, 12);
    g->endFill();
    auto f = frame();
    expectRgb(*f, 40, 24, 0xFFFF00);
    expectRgb(*f, 48, 24, 0xFFFF00);
    expectRgb(*f, 31, 15, 0x000000);  // bounding-box corner outside the circle
    expectRgb(*f, 47, 31, 0x000000);
    expectRgb(*f, 2, 2, 0x000000);  // rounded corner
    expectRgb(*f, 12, 2, 0x00FFFF);
    expectRgb(*f, 2, 12, 0x00FFFF);
    expectRgb(*f, 21, 21, 0x000000);
}

TEST_P(PixelTest, OutlinesOfOneFillCutHolesByTheEvenOddRule) {
    auto g = root->graphics;
    g->beginFill(0xFFFF00);
    g->drawCircle(16, 24, 14);
    g->drawCircle(16, 24, 6);  // inside the first: a ring
    g->drawRect(34, 4, 20, 20);
    g->drawRect(44, 14, 20, 20);  // overlapping the first: the overlap is outside
    g->endFill();
    g->beginFill(0x00FFFF);
    g->drawRect(0, 44, 8, 4);  // a fill of its own is not cut by the others
    g->endFill();
    auto f = frame();
    expectRgb(*f, 16, 24, 0x000000);  // the hole
    expectRgb(*f, 16, 14, 0xFFFF00);  // the ring
    expectRgb(*f, 6, 24, 0xFFFF00);
    expectRgb(*f, 16, 3, 0x000000);  // outside it
    expectRgb(*f, 38, 8, 0xFFFF00);
    expectRgb(*f, 48, 18, 0x000000);
    expectRgb(*f, 58, 30, 0xFFFF00);
    expectRgb(*f, 4, 46, 0x00FFFF);
}

TEST_P(PixelTest, EdgePixelsArePartlyCovered) {
    // White shapes on black. Straight edges a quarter pixel from a pixel's centre on the shape's
    // outside cover a quarter of that pixel: it is drawn a quarter, its inner neighbour fully and
    // its outer one not at all (three quarters a quarter pixel inside). An edge on a pixel
    // boundary leaves whole pixels on both sides.
    auto g = root->graphics;
    g->beginFill(0xFFFFFF);
    g->drawRect(9.75, 2, 10, 6);  // left edge: pixel 9 (centre 9.5)
    g->drawCircle(40, 12, 10);
    g->drawRect(36.25, 8, 7, 8);  // a hole, its left edge a quarter pixel left of (36, 12)
    g->endFill();
    // Four times the size: the fringe is still one target pixel wide.
    auto scaled = std::make_shared<Shape>();
    scaled->graphics->beginFill(0xFFFFFF);
    scaled->graphics->drawRect(2.4375, 7, 3, 4);  // left edge at 9.75 on screen
    scaled->scaleX = scaled->scaleY = 4;
    root->addChild(scaled);
    // A stroke's edge: a two-pixel line centred at y = 43.75 covers 42.75..44.75.
    g->lineStyle(2, 0xFFFFFF, 1);
    g->moveTo(26, 43.75);
    g->lineTo(60, 43.75);
    auto f = frame();
    expectEdges(*f,
                {
                    {9, 4, 1, 0, 0x3C, 0x44},
                    {36, 12, -1, 0, 0x3C, 0x44},
                    {9, 36, 1, 0, 0x3C, 0x44},
                    {40, 42, 0, 1, 0x3C, 0x44},
                    {19, 4, -1, 0, 0xBB, 0xC3},  // right edge: three quarters
                    {12, 2, 0, 1, 0xFD, 0xFF},   // the top edge on a pixel boundary: whole pixels
                    // The circle's edge crosses the pixel (47, 5) diagonally near its centre (9.92
                    // from the circle's centre, its outline a polygon up to a fifth of a pixel
                    // inside the curve).
                    {47, 5, -1, 1, 0x50, 0xB0},
                });
}

// Circles and ellipses in the places where covering them per pixel (as GL does) could differ
// from their outlines: under a rotation and an unequal scale, filled with an image, with a
// colour offset that must not reach past the edge, with a stroke drawn over the fill, and partly
// off the screen.
TEST_P(PixelTest, CirclesAndEllipsesUnderTransformsFillsAndTheScreenEdge) {
    // 12 wide and 6 high, turned upright and stretched twice along its length: 6 wide and 24
    // high about (14, 24).
    auto turned = std::make_shared<Shape>();
    turned->graphics->beginFill(0xFFFFFF);
    turned->graphics->drawEllipse(-6, -3, 12, 6);
    turned->x = 14;
    turned->y = 24;
    turned->rotation = 90;
    turned->scaleX = 2;
    root->addChild(turned);
    // An image red left of x = 44 and green from there, lined up with the screen.
    auto image = solid(W, H, 0xFFFF0000);
    image->fillRect(Rectangle(44, 0, W - 44, H), static_cast<int32_t>(0xFF00FF00u));
    auto g = root->graphics;
    g->beginBitmapFill(image, nullptr, true, true);
    g->drawCircle(44, 12, 8);
    g->endFill();
    g->lineStyle(2, 0x00FF00, 1);
    g->beginFill(0xFFFF00);
    g->drawCircle(26, 8, 5);
    g->endFill();
    g->lineStyle();
    g->beginFill(0xFFFFFF);
    g->drawCircle(-4, 40, 10);
    g->endFill();
    // White made red by a colour offset, which counts only where the circle is drawn.
    auto tinted = std::make_shared<Shape>();
    tinted->graphics->beginFill(0xFFFFFF);
    tinted->graphics->drawCircle(52, 38, 6);
    tinted->colorTransform = std::make_shared<ColorTransform>(0, 0, 0, 1, 255, 0, 0, 0);
    root->addChild(tinted);
    auto f = frame();
    const struct {
        int x, y;
        uint32_t rgb;
    } probes[] = {
        {14, 24, 0xFFFFFF}, {14, 14, 0xFFFFFF}, {14, 34, 0xFFFFFF},  // along the turned length
        {19, 24, 0x000000}, {8, 24, 0x000000},  {14, 37, 0x000000},  // past its sides and end
        {40, 12, 0xFF0000}, {47, 12, 0x00FF00},                      // the image under the circle
        {37, 5, 0x000000},  {44, 21, 0x000000},                      // outside the circle
        {26, 8, 0xFFFF00},  {30, 8, 0x00FF00},  {33, 8, 0x000000},   // fill, stroke, outside
        {0, 40, 0xFFFFFF},  {4, 40, 0xFFFFFF},  {7, 40, 0x000000},  {0, 29, 0x000000},
        {52, 38, 0xFF0000}, {57, 33, 0x000000}, {58, 44, 0x000000},  // tinted: inside only
    };
    for (const auto& p : probes) expectRgb(*f, p.x, p.y, p.rgb);
}

// A circle alone in its fill (drawn by GL as a quad) has the edge of tessellated shapes: a pixel
// whose centre lies on the curve is drawn half, its neighbours across the edge fully and not at
// all.
TEST_P(PixelTest, LoneCircleEdgePixelsArePartlyCovered) {
    auto g = root->graphics;
    g->beginFill(0xFFFFFF);
    g->drawCircle(20.5, 24.5, 10);
    g->endFill();
    auto f = frame();
    expectEdges(*f, {
                        {30, 24, -1, 0, 0x70, 0x90},
                        // Where a tessellated outline's chord runs up to a quarter pixel inside the
                        // curve: on the curve at the top, 0.1 inside it on the diagonal.
                        {20, 14, 0, 1, 0x50, 0xB0},
                        {27, 31, -1, -1, 0x50, 0xB0},
                    });
}

// A circle far smaller than a pixel, centred in one or off its centre, draws the pixel under it
// and leaves its neighbours as they were.
TEST_P(PixelTest, TinyCircleDrawsOnlyThePixelUnderIt) {
    auto g = root->graphics;
    g->beginFill(0xFFFFFF);
    g->drawCircle(20.5, 20.5, 0.3);
    g->drawCircle(40.25, 20.75, 0.3);
    g->endFill();
    auto f = frame();
    for (int x : {20, 40}) {
        SCOPED_TRACE("circle in pixel (" + std::to_string(x) + ", 20)");
        EXPECT_GE(static_cast<uint32_t>(f->getPixel32(x, 20)) & 0xFF, 0x40u);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx || dy) {
                    EXPECT_LE(static_cast<uint32_t>(f->getPixel32(x + dx, 20 + dy)) & 0xFF, 4u)
                        << "neighbour (" << x + dx << ", " << 20 + dy << ")";
                }
    }
}

TEST_P(PixelTest, RadialGradientIsExactAtEveryPixel) {
    // Black at the focal point to white at the circle (radius 16), one circle centred on the
    // pixel centre (15.5, 23.5) with its focal point there, one centred on (47.5, 23.5) with its
    // focal point half way to the right-hand edge, at (55.5, 23.5). From a focal point f on the
    // axis, a point on the axis at g (in radii) is (g - f) / (1 - f) of the way to the circle on
    // the right and (f - g) / (1 + f) on the left.
    auto g = root->graphics;
    for (double focal : {0.0, 0.5}) {
        const double cx = focal == 0 ? 15.5 : 47.5;
        auto m = std::make_shared<Matrix>(32 / 1638.4, 0, 0, 32 / 1638.4, cx, 23.5);
        g->beginGradientFill(Graphics::RADIAL, {0x000000, 0xFFFFFF}, {1, 1}, {0, 255}, m, "pad",
                             focal);
        g->drawRect(cx - 16, 7.5, 32, 32);
        g->endFill();
    }
    struct Probe {
        int x, y;
        double t;
    };
    const Probe probes[] = {
        {15, 23, 0}, {19, 23, 0.25}, {27, 23, 0.75},    {15, 15, 0.5},     {21, 31, 0.625},
        {0, 8, 1},  // beyond the circle: the last colour
        {55, 23, 0}, {59, 23, 0.5},  {47, 23, 1 / 3.0}, {39, 23, 2 / 3.0}, {33, 23, 11 / 12.0},
    };
    auto f = frame();
    for (const Probe& p : probes) {
        const uint32_t v = uint32_t(std::lround(p.t * 255));
        expectRgb(*f, p.x, p.y, v << 16 | v << 8 | v);
    }
}

TEST_P(PixelTest, OutlinedRectangleAndPolygonPath) {
    auto g = root->graphics;
    g->lineStyle(2, 0xFFFFFF, 1);
    g->drawRect(10, 10, 20, 10);
    g->lineStyle();
    g->beginFill(0xFF00FF);
    g->moveTo(40, 10);
    g->lineTo(60, 10);
    g->lineTo(40, 30);
    g->lineTo(40, 10);
    g->endFill();
    auto f = frame();
    expectRgb(*f, 10, 10, 0xFFFFFF);  // corner closed by the caps
    expectRgb(*f, 20, 10, 0xFFFFFF);
    expectRgb(*f, 20, 15, 0x000000);  // no fill inside the outline
    expectRgb(*f, 42, 12, 0xFF00FF);
    expectRgb(*f, 57, 27, 0x000000);  // beyond the diagonal edge
}

TEST_P(PixelTest, BitmapFillRepeatsTheImage) {
    auto checker = solid(2, 2, 0xFFFF0000);
    checker->setPixel32(1, 0, static_cast<int32_t>(0xFF00FF00u));
    checker->setPixel32(0, 1, static_cast<int32_t>(0xFF00FF00u));
    auto m = std::make_shared<Matrix>();
    m->scale(2, 2);
    root->graphics->beginBitmapFill(checker, m, true, false);
    root->graphics->drawRect(0, 0, 16, 8);
    auto f = frame();
    expectRgb(*f, 0, 0, 0xFF0000);
    expectRgb(*f, 1, 1, 0xFF0000);
    expectRgb(*f, 2, 0, 0x00FF00);
    expectRgb(*f, 4, 0, 0xFF0000);  // repeated
    expectRgb(*f, 14, 6, 0xFF0000);
    expectRgb(*f, 17, 0, 0x000000);
}

TEST_P(PixelTest, BitmapWithColourTransformAndColourMatrixFilter) {
    auto bmp = std::make_shared<Bitmap>(solid(4, 4, 0xFF204080));
    bmp->colorTransform = std::make_shared<ColorTransform>(1, 1, 1, 1, 16, 0, -64, 0);
    root->addChild(bmp);
    auto grey = std::make_shared<Bitmap>(solid(4, 4, 0xFFFF0000));
    grey->x = 8;
    // Every channel takes the red input.
    grey->filters.push_back(std::make_shared<ColorMatrixFilter>(
        std::vector<double>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0}));
    root->addChild(grey);
    auto f = frame();
    expectRgb(*f, 1, 1, 0x304040);
    expectRgb(*f, 9, 1, 0xFFFFFF);
}

TEST_P(PixelTest, GlViewDrawsInTreeOrderWithTheViewport) {
    auto below = std::make_shared<Shape>();
    below->graphics->beginFill(0xFF0000);
    below->graphics->drawRect(0, 0, 8, 8);
    root->addChild(below);
    auto view = std::make_shared<OpenGLView>();
    std::shared_ptr<Rectangle> viewport;
    view->render = rt::fn([&](std::shared_ptr<Rectangle> r) {
        viewport = r;
        GL::clearColor(0, 0, 1, 1);
        GL::clear(GL::COLOR_BUFFER_BIT);
    });
    root->addChild(view);
    auto above = std::make_shared<Shape>();
    above->graphics->beginFill(0x00FF00);
    above->graphics->drawRect(16, 0, 8, 8);
    root->addChild(above);
    auto f = frame();
    expectRgb(*f, 18, 2, 0x00FF00);
    if (GetParam() == Device::Software) {
        EXPECT_FALSE(viewport);  // no GL: the view is left out
        expectRgb(*f, 2, 2, 0xFF0000);
        return;
    }
    ASSERT_TRUE(viewport);
    EXPECT_EQ(viewport->width, W);
    EXPECT_EQ(viewport->height, H);
    expectRgb(*f, 2, 2, 0x0000FF);  // the view cleared what was below it
    expectRgb(*f, 40, 40, 0x0000FF);
}

// Surfaces drawn with BitmapData::draw. On GL the drawing lands in the surface's texture and the
// pixels come back to memory only when the CPU reads or writes them.
class SurfacePixelTest : public PixelTest {
protected:
    // Surfaces read back so far (0 on the software device, which never needs to).
    int64_t readBacks() {
        if (GetParam() == Device::Software) return 0;
        return static_cast<GlDevice*>(Lib::backend()->device())->readBacks();
    }
    static std::shared_ptr<Shape> square(int32_t rgb, double x, double y, double size) {
        auto s = std::make_shared<Shape>();
        s->graphics->beginFill(rgb);
        s->graphics->drawRect(x, y, size, size);
        s->graphics->endFill();
        return s;
    }
};

TEST_P(SurfacePixelTest, DrawnSurfaceShowsOnScreenAndIsReadBackOnlyWhenTheCpuAsks) {
    auto surface = solid(32, 32, 0x00000000);
    surface->draw(square(0xFF0000, 0, 0, 16), nullptr, nullptr, "", nullptr, true);
    // A second surface made from the first, moved: both stay on the device.
    auto moved = solid(32, 32, 0x00000000);
    auto m = std::make_shared<Matrix>();
    m->translate(16, 16);
    moved->draw(surface, m, nullptr, "", nullptr, true);
    root->addChild(std::make_shared<Bitmap>(surface));
    auto shifted = std::make_shared<Bitmap>(moved);
    shifted->x = 32;
    root->addChild(shifted);
    auto f = frame();
    expectRgb(*f, 4, 4, 0xFF0000);
    expectRgb(*f, 20, 20, 0x000000);
    expectRgb(*f, 32 + 20, 20, 0xFF0000);
    expectRgb(*f, 32 + 4, 4, 0x000000);
    EXPECT_EQ(readBacks(), 0);
    EXPECT_EQ(static_cast<uint32_t>(surface->getPixel32(4, 4)), 0xFFFF0000u);
    EXPECT_EQ(static_cast<uint32_t>(surface->getPixel32(20, 20)), 0u);
    EXPECT_EQ(static_cast<uint32_t>(moved->getPixel32(20, 20)), 0xFFFF0000u);
    if (GetParam() == Device::GL) {
        EXPECT_EQ(readBacks(), 2);
    }
}

TEST_P(SurfacePixelTest, FillsStayOnTheDeviceAndCpuWritesReachTheScreen) {
    auto surface = solid(32, 32, 0xFF0000FF);
    surface->draw(square(0xFF0000, 0, 0, 32));
    surface->fillRect(Rectangle(0, 0, 8, 8), static_cast<int32_t>(0xFF00FF00u));
    root->addChild(std::make_shared<Bitmap>(surface));
    auto f = frame();
    expectRgb(*f, 2, 2, 0x00FF00);
    expectRgb(*f, 12, 12, 0xFF0000);
    EXPECT_EQ(readBacks(), 0);
    // A CPU write reads the pixels back once, then goes up with the next frame.
    surface->setPixel32(20, 20, static_cast<int32_t>(0xFFFFFFFFu));
    f = frame();
    expectRgb(*f, 20, 20, 0xFFFFFF);
    expectRgb(*f, 2, 2, 0x00FF00);
    expectRgb(*f, 12, 12, 0xFF0000);
    if (GetParam() == Device::GL) {
        EXPECT_EQ(readBacks(), 1);
    }
}

TEST_P(SurfacePixelTest, GlViewsAreNeverDrawnIntoSurfaces) {
    auto holder = std::make_shared<Sprite>();
    holder->addChild(square(0x00FF00, 0, 0, 8));
    auto view = std::make_shared<OpenGLView>();
    int calls = 0;
    view->render = rt::fn([&](std::shared_ptr<Rectangle>) {
        ++calls;
        GL::clearColor(0, 0, 1, 1);
        GL::clear(GL::COLOR_BUFFER_BIT);
    });
    holder->addChild(view);
    auto surface = solid(16, 16, 0xFF000000);
    surface->draw(holder);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(static_cast<uint32_t>(surface->getPixel32(2, 2)), 0xFF00FF00u);
    EXPECT_EQ(static_cast<uint32_t>(surface->getPixel32(12, 12)), 0xFF000000u);
}

INSTANTIATE_TEST_SUITE_P(Devices, SurfacePixelTest, ::testing::Values(Device::Software, Device::GL),
                         [](const auto& info) {
                             return info.param == Device::GL ? std::string("GL")
                                                             : std::string("Software");
                         });

// AddressSanitizer holds freed blocks back for a while to catch late uses; the test below needs
// a freed block handed out again, so it asks for them back.
#if defined(__SANITIZE_ADDRESS__)
#define PIXELTEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PIXELTEST_ASAN 1
#endif
#endif
#if defined(PIXELTEST_ASAN)
// Freed memory is handed out again at once in this program (no quarantine), so the test below
// can put a new drawing where a freed one was.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=0:thread_local_quarantine_size_kb=0";
}
extern "C" void __sanitizer_purge_allocator();
void returnFreedBlocks() {
    __sanitizer_purge_allocator();
}
#else
void returnFreedBlocks() {}
#endif

// The renderer keeps a sprite's tessellated drawing between frames. A new sprite whose drawing
// takes the memory of a freed one must still show its own shape, not the cached one.
TEST_P(PixelTest, ANewDrawingInTheMemoryOfAFreedOneShowsItsOwnShape) {
    auto first = std::make_shared<Sprite>();
    first->graphics->beginFill(0xFF0000);
    first->graphics->drawRect(4, 4, 16, 16);
    root->addChild(first);
    expectRgb(*frame(), 10, 10, 0xFF0000);

    const Graphics* freed = first->graphics.get();
    root->removeChild(first);
    first.reset();
    returnFreedBlocks();
    // New sprites until one's drawing lands where the freed one was; the others are held so
    // that they do not give the place back.
    std::vector<SpriteRef> others;
    SpriteRef second;
    for (int i = 0; i < 256 && !second; ++i) {
        auto s = std::make_shared<Sprite>();
        if (s->graphics.get() == freed)
            second = s;
        else
            others.push_back(s);
    }
    ASSERT_TRUE(second) << "the allocator never handed the freed drawing's memory out again";
    // The same commands as the freed drawing, so that only the colour tells them apart.
    second->graphics->beginFill(0x0000FF);
    second->graphics->drawRect(4, 4, 16, 16);
    root->addChild(second);
    expectRgb(*frame(), 10, 10, 0x0000FF);
}

INSTANTIATE_TEST_SUITE_P(Devices, PixelTest, ::testing::Values(Device::Software, Device::GL),
                         [](const auto& info) {
                             return info.param == Device::GL ? std::string("GL")
                                                             : std::string("Software");
                         });

}  // namespace
