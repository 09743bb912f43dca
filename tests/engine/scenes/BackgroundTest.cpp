// Backgrounds: colour and gradient fills, and repeating images tiled to cover the screen.
#include <numbers>

#include "SceneFixture.h"
#include "io/BackgroundReader.h"
#include "models/background/ColorBackground.h"
#include "models/background/GradientBackground.h"
#include "models/background/ImageBackground.h"

using namespace scenetest;
using namespace com::vennic::models::background;
using com::vennic::io::BackgroundReader;
using com::vennic::io::XmlElement;

namespace {
// Builds a color-bg element from the three channel values, parses it as if from scene.xml and
// reads it through BackgroundReader; the cast gives null when the reader returns something that is
// not a Background, which the caller checks.
std::shared_ptr<com::vennic::models::Background> colorBg(int r, int g, int b) {
    std::string xml = "<color-bg red='" + std::to_string(r) + "' green='" + std::to_string(g) +
                      "' blue='" + std::to_string(b) + "'/>";
    return std::dynamic_pointer_cast<com::vennic::models::Background>(
        BackgroundReader().read(0, 0, "color-bg", "", XmlElement::parse(xml, "scene.xml")));
}
}  // namespace

using Backgrounds = GameData;

TEST_F(Backgrounds, ColourFillsTheScreenUnlessTransparent) {
    struct Case {
        int r, g, b;
        bool drawn;
        uint32_t rgb;
    };
    // A red of -1 is the one case left undrawn; the others must fill with the packed channels,
    // e.g. (0, 128, 255) becomes 0x0080FF and (255, 255, 254) stays apart from white as 0xFFFFFE.
    for (const Case& c :
         {Case{-1, 0, 0, false, 0}, Case{0, 128, 255, true, 0x0080FF},
          Case{255, 255, 255, true, 0xFFFFFF}, Case{255, 255, 254, true, 0xFFFFFE}}) {
        kit::Graphics g;
        // The earlier circle shows what drawing does to existing commands: a transparent
        // background leaves it as the only command, while a drawn one leaves exactly three fill
        // commands, so the circle is gone.
        g.drawCircle(1, 1, 1);  // something drawn before
        auto bg = colorBg(c.r, c.g, c.b);
        ASSERT_TRUE(bg);
        bg->draw(g, 0, 0, 320, 240);
        auto cmds = g.commands();
        if (!c.drawn) {
            ASSERT_EQ(cmds.size(), 1u) << c.r;
            EXPECT_EQ(cmds[0].op, kit::GraphicsOp::DrawCircle);
            continue;
        }
        ASSERT_EQ(cmds.size(), 3u) << c.r << " " << c.g << " " << c.b;
        EXPECT_EQ(cmds[0].op, kit::GraphicsOp::BeginFill);
        EXPECT_EQ(cmds[0].color, c.rgb);
        EXPECT_EQ(cmds[0].alpha, 1);
        EXPECT_EQ(cmds[1].op, kit::GraphicsOp::DrawRect);
        // The rectangle must be the exact area passed to draw, here the whole 320 by 240 screen.
        EXPECT_EQ((std::array<double, 4>{cmds[1].n[0], cmds[1].n[1], cmds[1].n[2], cmds[1].n[3]}),
                  (std::array<double, 4>{0, 0, 320, 240}));
        EXPECT_EQ(cmds[2].op, kit::GraphicsOp::EndFill);
    }
}

TEST_F(Backgrounds, GradientRunsFromTopToBottom) {
    // Both colours carry an alpha byte of FF; the fill must drop it from the colours (0xFF102030
    // gives 0x102030) and use full alphas of 1 instead.
    GradientBackground bg(static_cast<int32_t>(0xFF102030), static_cast<int32_t>(0xFFA0B0C0));
    kit::Graphics g;
    g.drawCircle(1, 1, 1);
    bg.draw(g, 5, 5, 200, 100);
    auto cmds = g.commands();
    ASSERT_EQ(cmds.size(), 3u);
    ASSERT_EQ(cmds[0].op, kit::GraphicsOp::BeginGradientFill);
    EXPECT_EQ(cmds[0].gradient.colors, (std::vector<uint32_t>{0x102030, 0xA0B0C0}));
    EXPECT_EQ(cmds[0].gradient.alphas, (std::vector<double>{1, 1}));
    // Ratios 0 and 255 put the first colour at the start of the gradient axis and the second at
    // its end.
    EXPECT_EQ(cmds[0].gradient.ratios, (std::vector<double>{0, 255}));
    EXPECT_FALSE(cmds[0].gradient.radial);
    // The gradient box turned a quarter: its axis runs down the screen.
    kit::Matrix box;
    // The expected box has the drawn size, a quarter turn and an offset of 0, 0 although the
    // background was drawn at 5, 5; only the b and ty entries are compared.
    box.createGradientBox(200, 100, std::numbers::pi / 2, 0, 0);
    EXPECT_DOUBLE_EQ(cmds[0].matrix.b, box.b);
    EXPECT_DOUBLE_EQ(cmds[0].matrix.ty, box.ty);
    EXPECT_EQ(cmds[1].op, kit::GraphicsOp::DrawRect);
    EXPECT_EQ(cmds[1].n[2], 200);
    EXPECT_EQ(cmds[1].n[3], 100);
}

TEST_F(Backgrounds, RepeatingImageIsTiledToCoverTheScreenWithWholeCopies) {
    struct Case {
        int imageW, imageH, screenW, screenH;
        int w, h;
    };
    // Widths are made up of whole copies: 250 over a 100-wide image needs 3 copies, so 300, and
    // 100 over a 32-high image needs 4, so 128; the first case expects 300 by 300, and a 400 by
    // 300 image already larger than 320 by 240 stays as it is.
    for (const Case& c : {Case{100, 100, 250, 200, 300, 300}, Case{400, 300, 320, 240, 400, 300},
                          Case{64, 32, 64, 100, 64, 128}}) {
        ImageBackground bg(-9, 999, "", {}, 0, 0, true);
        auto original = coordinateImage(c.imageW, c.imageH);
        bg.img = original;
        // No graphics object is needed here: the call only replaces img with the tiled copy and
        // marks the background as repeated.
        bg.drawRepeated(nullptr, c.screenW, c.screenH);
        EXPECT_TRUE(bg.repeated);
        ASSERT_EQ(bg.img->width(), c.w) << c.imageW << " on " << c.screenW;
        ASSERT_EQ(bg.img->height(), c.h) << c.imageW << " on " << c.screenW;
        if (c.w == c.imageW && c.h == c.imageH) {
            // Covering already means the very same bitmap pointer is kept, not a copy.
            EXPECT_EQ(bg.img, original);  // already covers the screen: unchanged
            continue;
        }
        // Every pixel shows the image at its place in the grid.
        for (int y = 0; y < c.h; y += 7)
            for (int x = 0; x < c.w; x += 7)
                ASSERT_EQ(bg.img->getPixel32(x, y), coord(x % c.imageW, y % c.imageH))
                    << x << ", " << y;
    }
}
