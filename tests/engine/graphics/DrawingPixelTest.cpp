// The drawing object's primitives and text rendered through the software device and through GL
// (SDL's offscreen driver with Mesa's llvmpipe), at asset scales 1 and 2, probed at the same
// points on both: inside each shape, outside it, and on its stroke.

#include <gtest/gtest.h>

#include <functional>

#include "engine/Engine.h"
#include "engine/GameConfig.h"
#include "graphics/G.h"
#include "graphics/fonts/BitmapFont.h"
#include "graphics/fonts/DefaultFontGenerator.h"
#include "kit/app/Lib.h"
#include "kit/backend/GlDevice.h"
#include "kit/backend/HeadlessBackend.h"
#include "kit/backend/SdlBackend.h"
#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"
#include "kit/render/GlWindow.h"
#include "kit/render/Renderer.h"
#include "kit/render/SoftwareDevice.h"
#include "models/Font.h"

namespace {

using com::vennic::Engine;
using com::vennic::graphics::G;
using com::vennic::graphics::fonts::BitmapFont;

// The frame is 64 by 48 pixels at both scales, so every probe times the scale must stay inside it.
// kBlack matches the clear colour passed to open, so it marks an untouched pixel.
constexpr int W = 64, H = 48;
constexpr uint32_t kFill = 0xFF0000, kStroke = 0x00FF00, kBlack = 0;

// Selects the backend that SetUp installs and the way frame() reads the picture back.
enum class Device { Software, GL };

// The coordinates are truncated after scaling: x = 21.5 reads pixel 21 at scale 1 and pixel 43 at
// scale 2.
struct Probe {
    double x, y;  // logical pixels, multiplied by the scale
    uint32_t rgb;
};

// One drawing run: the label goes to SCOPED_TRACE, draw receives the freshly reset drawing object,
// and the probes are checked on the single frame rendered afterwards.
struct Case {
    const char* what;
    std::function<void(G&)> draw;
    std::vector<Probe> probes;
};

// Each test runs once per (device, scale) pair, four times in all.
class DrawingPixelTest : public ::testing::TestWithParam<std::tuple<Device, int>> {
protected:
    // The global SCALE and antialias flag are saved here and restored in TearDown, so other suites
    // see their old values. The camera is zeroed so that positions left by an earlier test do not
    // shift the drawing.
    void SetUp() override {
        savedScale = Engine::SCALE;
        Engine::SCALE = scale();
        // Unsmoothed, so that each pixel of a scaled glyph or image is its texel.
        savedSmoothing = com::vennic::GameConfig::current().antialias;
        com::vennic::GameConfig::current().antialias = false;
        Engine::cameraX = Engine::cameraY = 0;
        if (device() == Device::Software) {
            kit::Lib::useBackend(std::make_shared<kit::HeadlessBackend>(&soft));
            kit::Lib::open(W, H, 60, 0x000000, 0, "pixels");
        } else {
            kit::Lib::useBackend(kit::makeSdlBackend());
            OPEN_GL_WINDOW_OR_SKIP(W, H, 60, 0x000000, 0, "pixels");
        }
        // The drawing object writes vector commands into the shapes sprite's graphics and puts
        // images on the images sprite. images is added after shapes, so it comes later in the
        // stage's child order.
        shapes = std::make_shared<kit::Sprite>();
        images = std::make_shared<kit::Sprite>();
        kit::Lib::current()->addChild(shapes);
        kit::Lib::current()->addChild(images);
        g = std::make_shared<G>();
        g->graphics = shapes->graphics;
        g->canvas = images;
    }
    // The library is shut down before its backend is released, and only then are the saved globals
    // put back.
    void TearDown() override {
        kit::Lib::shutdown();
        kit::Lib::useBackend(nullptr);
        Engine::SCALE = savedScale;
        com::vennic::GameConfig::current().antialias = savedSmoothing;
    }

    Device device() const { return std::get<0>(GetParam()); }
    int scale() const { return std::get<1>(GetParam()); }

    // Renders the whole stage at W by H onto the current device. The result is the software
    // device's screen or the pixels read back from GL.
    std::shared_ptr<kit::BitmapData> frame() {
        kit::Backend* b = kit::Lib::backend();
        renderer.renderStage(*kit::Lib::stage(), *b->device(), W, H);
        if (device() == Device::Software) return soft.screen();
        return static_cast<kit::GlDevice*>(b->device())->readPixels(W, H);
    }

    // Compares only red, green and blue, each within 2, so small rounding differences between the
    // two devices pass. For example, 0x4F0000 is accepted for 0x500000, and alpha is never
    // checked.
    static void expectRgb(const kit::BitmapData& f, int x, int y, uint32_t rgb) {
        auto p = static_cast<uint32_t>(f.getPixel32(x, y));
        for (int s : {16, 8, 0}) {
            int got = int(p >> s & 0xFF), want = int(rgb >> s & 0xFF);
            EXPECT_LE(std::abs(got - want), 2)
                << "pixel (" << x << ", " << y << ") is " << std::hex << p << ", expected " << rgb;
        }
    }

    // Both sprites are cleared and the style is reset before each case, so a strokeSize set by one
    // case cannot leak into the next. For example, probe {7, 5} at scale 2 reads pixel (14, 10).
    void runCases(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            shapes->graphics->clear();
            images->graphics->clear();
            g->resetGraphicsSettings();
            g->translateToScreen();
            g->fillColor = static_cast<int32_t>(kFill);
            g->strokeColor = static_cast<int32_t>(kStroke);
            c.draw(*g);
            auto f = frame();
            const int s = scale();
            for (const Probe& p : c.probes) expectRgb(*f, int(p.x * s), int(p.y * s), p.rgb);
        }
    }

    kit::SoftwareDevice soft;
    kit::Renderer renderer;
    kit::SpriteRef shapes, images;
    std::shared_ptr<G> g;
    double savedScale = 1;
    bool savedSmoothing = false;
};

TEST_P(DrawingPixelTest, Shapes) {
    // A 4 by 4 opaque blue bitmap. drawImage places it without scaling it.
    auto blue = std::make_shared<kit::BitmapData>(4, 4, true, static_cast<int32_t>(0xFF0000FFu));
    // fillRect(2, 2, 10, 6) covers x 2 to 11 and y 2 to 7 in logical pixels, so x 14 and y 9 lie
    // outside it. The drawRect cases expect a black interior: an outline is never filled.
    const std::vector<Case> cases = {
        {"fillRect",
         [](G& g) { g.fillRect(2, 2, 10, 6); },
         {{7, 5, kFill}, {14, 5, kBlack}, {7, 9, kBlack}}},
        {"fillRect with stroke",
         [](G& g) {
             g.strokeSize = 2;
             g.fillRect(2, 2, 10, 6);
         },
         {{7, 5, kFill}, {2, 5, kStroke}, {12, 5, kStroke}, {14, 5, kBlack}}},
        {"drawRect",
         [](G& g) {
             g.strokeSize = 2;
             g.drawRect(2, 2, 10, 6);
         },
         {{7, 5, kBlack}, {2, 5, kStroke}, {7, 8, kStroke}, {15, 5, kBlack}}},
        {"drawRect without a stroke",
         [](G& g) { g.drawRect(2, 2, 10, 6); },
         {{2, 5, kBlack}, {7, 5, kBlack}}},
        {"fillCircle",
         [](G& g) { g.fillCircle(16, 12, 6); },
         // (11, 7)'s centre lies a third of a pixel beyond the edge, so it is partly covered:
         // the probe outside is a pixel further out.
         {{16, 12, kFill}, {20, 12, kFill}, {10, 6, kBlack}}},
        {"drawCircle",
         [](G& g) {
             // Ring of width 2 around radius 6. Probe x 21.5 is 5.5 from the centre at scale 1
             // (pixel 21, centre 21.5) and 5.75 at scale 2 (pixel 43, centre 43.5 = 21.75
             // logical). Both lie on the stroke, and 25 lies beyond it.
             g.strokeSize = 2;
             g.drawCircle(16, 12, 6);
         },
         {{16, 12, kBlack}, {21.5, 12, kStroke}, {16, 6, kStroke}, {25, 12, kBlack}}},
        {"fillRoundRect",
         [](G& g) { g.fillRoundRect(2, 2, 12, 8, 4); },
         // The corner's arc (radius 2, unscaled) covers 0.315 of the corner pixel: edges are
         // anti-aliased.
         {{8, 6, kFill}, {2, 2, 0x500000}, {8, 2.5, kFill}, {15, 6, kBlack}}},
        {"drawRoundRect",
         [](G& g) {
             g.strokeSize = 2;
             g.drawRoundRect(2, 2, 12, 8, 4);
         },
         {{8, 6, kBlack}, {8, 2, kStroke}, {2, 6, kStroke}}},
        {"fillPixel",
         [](G& g) { g.fillPixel(5, 5); },
         {{5, 5, kFill}, {6, 5, kBlack}, {5, 6, kBlack}}},
        {"drawLine",
         [](G& g) {
             g.strokeSize = 2;
             g.drawLine(2, 20, 30, 20);
         },
         {{16, 20, kStroke}, {16, 22, kBlack}, {31.5, 20, kBlack}}},
        {"filled polygon",
         [](G& g) {
             g.beginFillPolygon();
             g.addPointToPolygon(2, 2);
             g.addPointToPolygon(14, 2);
             g.addPointToPolygon(2, 14);
             g.endDrawingPolygon();
         },
         {{4, 4, kFill}, {12, 12, kBlack}, {1, 8, kBlack}}},
        {"outline polygon",
         [](G& g) {
             g.strokeSize = 2;
             g.beginDrawPolygon();
             g.addPointToPolygon(2, 2);
             g.addPointToPolygon(14, 2);
             g.addPointToPolygon(2, 14);
             g.endDrawingPolygon();
         },
         // A pixel whose centre is on the diagonal's centre line at both scales.
         {{4, 4, kBlack}, {8, 2, kStroke}, {2, 8, kStroke}, {7.5, 8, kStroke}}},
        {"drawImage",
         [&](G& g) {
             g.x = 0;
             // The image spans 4 screen pixels from 20 times the scale. The outside probe 20 + 5/s
             // lands on pixel 25 at scale 1 (image 20 to 23) and pixel 45 at scale 2 (image 40 to
             // 43), just past the image in both cases.
             g.drawImage(blue, 20, 2);
         },
         // The image keeps its own size: only its place is scaled.
         {{20.5, 2.5, 0x0000FF}, {20 + 5.0 / scale(), 2.5, kBlack}}},
    };
    runCases(cases);
}

TEST_P(DrawingPixelTest, TextGlyphsStayInsideTheirBox) {
    // The built-in font is generated only if no font named "default" has been stored yet, such as
    // by an earlier test.
    if (!BitmapFont::fetch("default"))
        com::vennic::graphics::fonts::DefaultFontGenerator::generateAndStoreDefaultFont();
    auto bf = BitmapFont::fetch("default");
    g->defaultFont->font = bf;
    g->defaultFont->fontScale = scale();
    g->resetFont();
    g->fillColor = static_cast<int32_t>(kFill);  // text is never tinted
    g->drawString("HI", 4, 4);
    auto f = frame();
    const int s = scale();
    const int x0 = 4 * s, y0 = 4 * s;
    // The text box spans x from 4s up to 4s plus the width of "HI" at scale s, and y from 4s up to
    // 4s plus the font height times s. At scale 2, x0 = y0 = 8.
    const int x1 = x0 + bf->getTextWidth("HI", 0, s), y1 = y0 + bf->getFontHeight() * s;
    int lit = 0;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            // Any pixel whose RGB is not black counts as lit, however faint.
            if ((static_cast<uint32_t>(f->getPixel32(x, y)) & 0xFFFFFF) == 0) continue;
            ++lit;
            EXPECT_TRUE(x >= x0 && x < x1 && y >= y0 && y < y1)
                << "lit pixel (" << x << ", " << y << ") outside the box";
        }
    }
    // At least 11 lit pixels at scale 1 and 41 at scale 2, so an empty or nearly empty render
    // fails.
    EXPECT_GT(lit, 10 * s * s);
    // The H's left stem and its bar are white; the gap between the stems is not.
    expectRgb(*f, x0, y0, 0xFFFFFF);
    expectRgb(*f, x0 + s, y0 + 2 * s, 0xFFFFFF);
    expectRgb(*f, x0 + s, y0 + s, kBlack);
}

// Test names come out as, for example, SoftwareScale1 and GLScale2.
INSTANTIATE_TEST_SUITE_P(DevicesAndScales, DrawingPixelTest,
                         ::testing::Combine(::testing::Values(Device::Software, Device::GL),
                                            ::testing::Values(1, 2)),
                         [](const auto& info) {
                             return std::string(
                                        std::get<0>(info.param) == Device::GL ? "GL" : "Software") +
                                    "Scale" + std::to_string(std::get<1>(info.param));
                         });

}  // namespace
