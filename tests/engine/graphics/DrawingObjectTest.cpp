// The drawing object's commands to the kit: scaling, the camera offset around each operation,
// polygons, images, text and the guards against unusable numbers.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "graphics/BitmapAnimation.h"
#include "graphics/G.h"
#include "graphics/fonts/BitmapFont.h"
#include "graphics/fonts/DefaultFontGenerator.h"
#include "kit/display/BitmapData.h"
#include "kit/display/Graphics.h"
#include "kit/display/Sprite.h"
#include "kit/display/Tilesheet.h"
#include "models/Actor.h"
#include "models/Font.h"

namespace {

using com::vennic::Engine;
using com::vennic::graphics::G;
using com::vennic::models::Actor;
using kit::GraphicsCommand;
using kit::GraphicsOp;

// Used as a position or angle that a draw must refuse.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A drawing object at a chosen asset scale, drawing into fresh targets.
class DrawingObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        // make changes Engine::SCALE, so the value is saved here and restored in TearDown. The
        // camera is zeroed so that no offset carries over from another test.
        savedScale = Engine::SCALE;
        Engine::cameraX = Engine::cameraY = 0;
    }
    void TearDown() override {
        Engine::SCALE = savedScale;
        Engine::cameraX = Engine::cameraY = 0;
    }

    std::shared_ptr<G> make(double scale) {
        // The scale is set before construction, because a G takes its scaleX and scaleY from
        // Engine::SCALE when it is built.
        Engine::SCALE = scale;
        auto g = std::make_shared<G>();
        // A fresh Graphics and Sprite per object, so every recorded command comes from this test.
        g->graphics = std::make_shared<kit::Graphics>();
        g->canvas = std::make_shared<kit::Sprite>();
        return g;
    }

    // Keeps only the commands with the given op, in recording order.
    static std::vector<GraphicsCommand> of(const kit::Graphics& gr, GraphicsOp op) {
        std::vector<GraphicsCommand> out;
        for (const auto& c : gr.commands())
            if (c.op == op) out.push_back(c);
        return out;
    }

    // Copies the first n numbers of the command's argument array; the caller keeps n within that
    // array.
    static std::vector<double> numbers(const GraphicsCommand& c, int n) { return {c.n, c.n + n}; }

    // An actor whose collision box starts at (30, 40).
    static std::shared_ptr<Actor> actorAt(bool hud) {
        // isHUD decides whether the camera offset is added during each operation.
        auto a = std::make_shared<Actor>();
        a->colX = 30;
        a->colY = 40;
        a->isHUD = hud;
        return a;
    }

    double savedScale = 1;
};

TEST_F(DrawingObjectTest, ShapesAreScaledIntoKitCommands) {
    struct Case {
        const char* what;
        double scale;
        std::function<void(G&)> draw;
        GraphicsOp op;
        std::vector<double> expect;
    };
    // Each case expects exactly one command of its op with numbers scaled from the origin.
    // drawRect(10, 10, 5, 5) at scale 2, for example, gives 20, 20, 10, 10. fillCircle at 1.5
    // gives 3, 6, 3. drawLine's LineTo carries only the end point: 3 x 2, 4 x 2.
    const Case cases[] = {
        {"drawRect",
         2,
         [](G& g) { g.drawRect(10, 10, 5, 5); },
         GraphicsOp::DrawRect,
         {20, 20, 10, 10}},
        {"fillRect", 2, [](G& g) { g.fillRect(1, 2, 3, 4); }, GraphicsOp::DrawRect, {2, 4, 6, 8}},
        // The corner ellipse is not scaled.
        {"drawRoundRect",
         2,
         [](G& g) { g.drawRoundRect(0, 0, 10, 10, 4); },
         GraphicsOp::DrawRoundRect,
         {0, 0, 20, 20, 4, 4}},
        {"fillRoundRect",
         3,
         [](G& g) { g.fillRoundRect(1, 1, 2, 2, 5); },
         GraphicsOp::DrawRoundRect,
         {3, 3, 6, 6, 5, 5}},
        // Whole physical pixels from the engine's scale, cut toward zero.
        {"fillPixel", 1.5, [](G& g) { g.fillPixel(1.7, 2.2); }, GraphicsOp::DrawRect, {2, 3, 1, 1}},
        {"fillPixel negative",
         1.5,
         [](G& g) { g.fillPixel(-1.7, -2.2); },
         GraphicsOp::DrawRect,
         {-2, -3, 1, 1}},
        {"drawCircle", 2, [](G& g) { g.drawCircle(5, 6, 3); }, GraphicsOp::DrawCircle, {10, 12, 6}},
        {"fillCircle", 1.5, [](G& g) { g.fillCircle(2, 4, 2); }, GraphicsOp::DrawCircle, {3, 6, 3}},
        {"drawLine", 2, [](G& g) { g.drawLine(1, 2, 3, 4); }, GraphicsOp::LineTo, {6, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto g = make(c.scale);
        // A zero origin leaves scaling as the only change to the numbers.
        g->x = 0;
        g->y = 0;
        c.draw(*g);
        auto found = of(*g->graphics, c.op);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(numbers(found[0], static_cast<int>(c.expect.size())), c.expect);
    }
}

TEST_F(DrawingObjectTest, FillsUseTheFillColourAndAlphaAndEveryOperationEndsWithoutALine) {
    auto g = make(1);
    g->fillColor = 0x336699;
    g->alpha = 0.5;
    g->strokeSize = 3;
    g->strokeColor = 0x00FF00;
    g->fillRect(0, 0, 4, 4);
    auto cmds = g->graphics->commands();
    // The five commands are the stroke style, begin fill, the shape itself (index 2), end fill,
    // and a line style whose NaN thickness turns the line off.
    ASSERT_EQ(cmds.size(), 5u);
    EXPECT_EQ(cmds[0].op, GraphicsOp::LineStyle);
    EXPECT_EQ(cmds[0].n[0], 3);
    EXPECT_EQ(cmds[0].color, 0x00FF00u);
    EXPECT_EQ(cmds[1].op, GraphicsOp::BeginFill);
    EXPECT_EQ(cmds[1].color, 0x336699u);
    EXPECT_EQ(cmds[1].alpha, 0.5);
    EXPECT_EQ(cmds[3].op, GraphicsOp::EndFill);
    EXPECT_EQ(cmds[4].op, GraphicsOp::LineStyle);
    EXPECT_TRUE(std::isnan(cmds[4].n[0]));

    // fillPixel never strokes, whatever the stroke setting.
    g->graphics->clear();
    g->fillPixel(1, 1);
    auto px = g->graphics->commands();
    ASSERT_GE(px.size(), 2u);
    // The second command switches off the line even though strokeSize is 3.
    EXPECT_EQ(px[1].op, GraphicsOp::LineStyle);
    EXPECT_TRUE(std::isnan(px[1].n[0]));
}

TEST_F(DrawingObjectTest, CameraOffsetIsOnTheOriginOnlyDuringAnOperationOfANonHudActor) {
    for (bool hud : {false, true}) {
        SCOPED_TRACE(hud ? "HUD actor" : "scene actor");
        auto g = make(2);
        Engine::cameraX = 50;
        Engine::cameraY = -20;
        g->translateToActor(actorAt(hud));
        // Actor mode puts the origin at the collision corner times the scale: 30 x 2 = 60 and 40 x
        // 2 = 80.
        EXPECT_EQ(g->x, 60);
        EXPECT_EQ(g->y, 80);
        g->drawRect(1, 1, 2, 2);
        g->drawString("A", 0, 0);
        g->drawImage(std::make_shared<kit::BitmapData>(2, 2), 0, 0);
        auto rect = of(*g->graphics, GraphicsOp::DrawRect);
        ASSERT_EQ(rect.size(), 1u);
        const double dx = hud ? 0 : 50, dy = hud ? 0 : -20;
        // The rect at (1, 1) scaled lands at 62, 82. A scene actor then adds the camera unscaled,
        // giving 112, 62. The origin checks afterwards show that the offset is removed again.
        EXPECT_EQ(rect[0].n[0], 62 + dx);
        EXPECT_EQ(rect[0].n[1], 82 + dy);
        // Images are recorded on the canvas's graphics, not on the drawing object's own.
        auto image = of(*g->canvas->graphics, GraphicsOp::DrawTiles);
        ASSERT_EQ(image.size(), 1u);
        EXPECT_EQ(image[0].data[0], 60 + dx);
        EXPECT_EQ(image[0].data[1], 80 + dy);
        EXPECT_EQ(g->x, 60);
        EXPECT_EQ(g->y, 80);
    }
}

TEST_F(DrawingObjectTest, OriginModes) {
    auto g = make(2);
    g->moveTo(3, 4);
    // moveTo replaces the origin with the scaled point, while translate adds to it: 6 + 2 = 8, 8 -
    // 2 = 6.
    EXPECT_EQ(g->x, 6);
    EXPECT_EQ(g->y, 8);
    g->translate(1, -1);
    EXPECT_EQ(g->x, 8);
    EXPECT_EQ(g->y, 6);
    // An actor that moves smoothly is drawn from its drawn position less half its size.
    auto a = actorAt(false);
    a->smoothMove = true;
    a->drawX = 100;
    a->drawY = 50;
    a->cacheWidth = 11;
    a->cacheHeight = 8;
    g->translateToActor(a);
    // Halves are taken in whole pixels: 11 gives 5 and 8 gives 4, so x = 2 x 95 = 190. With 5.5, x
    // would be 189.
    EXPECT_EQ(g->x, 2 * (100 - 5));
    EXPECT_EQ(g->y, 2 * (50 - 4));
    // In actor mode moveTo starts again from the actor's corner.
    g->translate(7, 7);
    g->moveTo(1, 1);
    // The earlier translate(7, 7) is discarded. moveTo measures from the actor's corner, adding 1
    // x 2 to each axis.
    EXPECT_EQ(g->x, 2 * (100 - 5) + 2);
    EXPECT_EQ(g->y, 2 * (50 - 4) + 2);
    g->translateToScreen();
    EXPECT_FALSE(g->drawActor);
    EXPECT_FALSE(g->actor);
    EXPECT_EQ(g->x, 0);
    EXPECT_EQ(g->y, 0);
}

TEST_F(DrawingObjectTest, PolygonsCloseTheirOutlineAndFillOnlyWhenFilled) {
    for (bool outline : {true, false}) {
        SCOPED_TRACE(outline ? "outline" : "filled");
        auto g = make(2);
        Engine::cameraX = 10;
        g->translateToActor(actorAt(false));
        outline ? g->beginDrawPolygon() : g->beginFillPolygon();
        EXPECT_EQ(g->x, 70);  // the camera stays on while the polygon is open
        g->addPointToPolygon(0, 0);
        g->addPointToPolygon(5, 0);
        g->addPointToPolygon(0, 5);
        g->endDrawingPolygon();
        EXPECT_EQ(g->x, 60);
        auto lines = of(*g->graphics, GraphicsOp::LineTo);
        // One line of length 0 to the first point, two edges and the closing edge.
        ASSERT_EQ(lines.size(), 4u);
        // Points scale from the origin (70, 80): (5, 0) goes to 80, 80, (0, 5) goes to 70, 90, and
        // the closing edge returns to 70, 80.
        EXPECT_EQ(numbers(lines[3], 2), (std::vector<double>{70, 80}));
        EXPECT_EQ(numbers(lines[2], 2), (std::vector<double>{70, 90}));
        // Only beginFillPolygon opens a fill, and endDrawingPolygon closes exactly the fill it
        // opened.
        EXPECT_EQ(of(*g->graphics, GraphicsOp::BeginFill).size(), outline ? 0u : 1u);
        EXPECT_EQ(of(*g->graphics, GraphicsOp::EndFill).size(), outline ? 0u : 1u);
    }
}

TEST_F(DrawingObjectTest, EndingAPolygonOfFewerThanTwoPointsRestoresTheDrawingState) {
    for (int points : {0, 1}) {
        SCOPED_TRACE(points);
        auto g = make(1);
        g->strokeSize = 2;
        Engine::cameraX = 15;
        g->translateToActor(actorAt(false));
        g->beginFillPolygon();
        for (int i = 0; i < points; ++i) g->addPointToPolygon(3, 3);
        g->endDrawingPolygon();
        // At scale 1 the corner is 30. The camera's 15 was on the origin while the polygon was
        // open and is taken off again.
        EXPECT_EQ(g->x, 30);
        EXPECT_EQ(g->pointCounter, 0);
        auto cmds = g->graphics->commands();
        ASSERT_FALSE(cmds.empty());
        EXPECT_EQ(cmds.back().op, GraphicsOp::LineStyle);
        EXPECT_TRUE(std::isnan(cmds.back().n[0]));
        EXPECT_EQ(of(*g->graphics, GraphicsOp::BeginFill).size(),
                  of(*g->graphics, GraphicsOp::EndFill).size());
        // Nothing closes: at most the zero-length line to the single point.
        EXPECT_EQ(of(*g->graphics, GraphicsOp::LineTo).size(), static_cast<size_t>(points));
        // The next operation starts from a clean origin.
        g->drawRect(0, 0, 1, 1);
        // 0 + 30 + 15 = 45. The camera is added once, so the failed polygon left no offset behind.
        EXPECT_EQ(of(*g->graphics, GraphicsOp::DrawRect)[0].n[0], 45);
    }
}

TEST_F(DrawingObjectTest, UnusableNumbersDrawNothingAndLeaveTheOriginAlone) {
    // 1e300 stays a finite double even after scaling, yet the test expects such values to be
    // refused just like NaN.
    const double huge = 1e300;
    const std::function<void(G&)> draws[] = {
        [](G& g) { g.drawRect(kNaN, 0, 1, 1); },
        [=](G& g) { g.fillRect(0, 0, huge, 1); },
        [=](G& g) { g.fillPixel(huge, 0); },
        [](G& g) { g.fillPixel(0, kNaN); },
        [=](G& g) { g.drawCircle(0, 0, huge); },
        [](G& g) { g.fillCircle(kNaN, 0, 2); },
        [=](G& g) { g.fillRoundRect(0, 0, 4, 4, huge); },
        [](G& g) { g.drawLine(0, 0, kNaN, 1); },
        [=](G& g) { g.drawString("A", huge, 0); },
    };
    for (const auto& draw : draws) {
        auto g = make(2);
        g->x = 5;
        draw(*g);
        EXPECT_TRUE(g->graphics->commands().empty());
        // A refused draw records nothing, not even the style commands, and leaves the origin at 5.
        EXPECT_EQ(g->x, 5);
    }
    auto g = make(1);
    g->drawImage(std::make_shared<kit::BitmapData>(2, 2), kNaN, 0);
    g->drawImage(std::make_shared<kit::BitmapData>(2, 2), 0, 0, kNaN);
    EXPECT_TRUE(g->canvas->graphics->commands().empty());
}

TEST_F(DrawingObjectTest, ImagesAreOneTileRecordWithRotationOnlyWhenTurned) {
    struct Case {
        double angle;
        std::vector<double> record;
        int32_t flags;
    };
    // At scale 2 with origin x 2, an image drawn at (3, 6) lands at 2 + 6 = 8 and 12. The record
    // holds x, y, tile 0, an optional angle and alpha. The flags are 10 when the angle is present
    // and 8 when it isn't.
    const Case cases[] = {
        {0, {8, 12, 0, 0.25}, 8},
        {0.5, {8, 12, 0, 0.5, 0.25}, 10},
        {-0.5, {8, 12, 0, -0.5, 0.25}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        auto g = make(2);
        g->alpha = 0.25;
        g->x = 2;
        auto img = std::make_shared<kit::BitmapData>(6, 3);
        g->drawImage(img, 3, 6, c.angle);
        auto tiles = of(*g->canvas->graphics, GraphicsOp::DrawTiles);
        ASSERT_EQ(tiles.size(), 1u);
        EXPECT_EQ(tiles[0].data, c.record);
        EXPECT_EQ(tiles[0].flags, c.flags);
        // The whole image, turning about its top left corner.
        const kit::Tilesheet::Tile* t = tiles[0].sheet->tile(0);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->w, 6);
        EXPECT_EQ(t->h, 3);
        EXPECT_EQ(t->cx, 0);
        EXPECT_EQ(t->cy, 0);
        // Images never go into the drawing object's own graphics.
        EXPECT_TRUE(of(*g->graphics, GraphicsOp::DrawTiles).empty());
    }
}

TEST_F(DrawingObjectTest, ImagesDrawnOneAfterAnotherKeepTheirOwnPictures) {
    auto g = make(1);
    auto a = std::make_shared<kit::BitmapData>(4, 4);
    auto b = std::make_shared<kit::BitmapData>(2, 5);
    g->drawImage(a, 0, 0);
    g->drawImage(b, 0, 0);
    g->drawImage(a, 0, 0);
    auto tiles = of(*g->canvas->graphics, GraphicsOp::DrawTiles);
    ASSERT_EQ(tiles.size(), 3u);
    // Each draw records its own sheet, so drawing b in between doesn't change which image the
    // third record shows.
    EXPECT_EQ(tiles[0].sheet->image(), a);
    EXPECT_EQ(tiles[1].sheet->image(), b);
    EXPECT_EQ(tiles[2].sheet->image(), a);
    EXPECT_EQ(tiles[1].sheet->tile(0)->h, 5);
}

TEST_F(DrawingObjectTest, BitmapAnimationsDrawTheirFrameAsAnImage) {
    auto g = make(2);
    g->alpha = 0.75;
    g->x = 1;
    auto strip = std::make_shared<kit::BitmapData>(8, 4);
    auto durations = std::make_shared<const std::vector<int32_t>>(std::vector<int32_t>{100, 100});
    auto anim = std::make_shared<com::vennic::graphics::BitmapAnimation>(strip, 2, 2, 1, durations,
                                                                         true, nullptr);
    // x = 1 + 3 x 2 = 7 and y = 4 x 2 = 8. The angle is recorded, so the flags are 10. The last
    // argument doesn't show up in the record, whose alpha comes from the drawing object.
    anim->draw(*g, 3, 4, -0.25, 0.1);
    auto tiles = of(*g->canvas->graphics, GraphicsOp::DrawTiles);
    ASSERT_EQ(tiles.size(), 1u);
    // Scaled and from the origin like any image, with the drawing object's alpha.
    EXPECT_EQ(tiles[0].data, (std::vector<double>{7, 8, 0, -0.25, 0.75}));
    EXPECT_EQ(tiles[0].flags, 10);
    EXPECT_EQ(tiles[0].sheet->image(), anim->bitmapData);
}

TEST_F(DrawingObjectTest, ToARGBAddsTheAlphaByte) {
    auto g = make(1);
    // The alpha goes into the top byte: 0xFF123456 read as a signed 32-bit value is -15584170, and
    // 0xFF000000 is -16777216.
    EXPECT_EQ(g->toARGB(0x123456, 255), -15584170);
    EXPECT_EQ(g->toARGB(0, 255), -16777216);
    EXPECT_EQ(g->toARGB(0x123456, 1), 0x01123456);
    // An addition: alpha bits already in the colour carry over.
    EXPECT_EQ(g->toARGB(0x01000000, 1), 0x02000000);
}

TEST_F(DrawingObjectTest, TextIsOneUntintedBatchInTheFontsScaleAndLeavesTheOriginAlone) {
    using com::vennic::graphics::fonts::BitmapFont;
    // The default font is generated only if none is stored yet, so runs that share it don't build
    // it twice.
    if (!BitmapFont::fetch("default"))
        com::vennic::graphics::fonts::DefaultFontGenerator::generateAndStoreDefaultFont();
    auto g = make(2);
    g->defaultFont->font = BitmapFont::fetch("default");
    g->defaultFont->fontScale = 2;
    g->defaultFont->letterSpacing = 1;
    // resetFont makes the object's current font the default font with the scale and spacing just
    // set.
    g->resetFont();
    g->x = 3;
    g->y = 4;
    g->alpha = 0.5;
    g->fillColor = 0xFF0000;
    g->drawString("AB", 1.6, 2);
    EXPECT_EQ(g->x, 3);
    EXPECT_EQ(g->y, 4);
    auto tiles = of(*g->graphics, GraphicsOp::DrawTiles);
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles[0].flags, BitmapFont::_flags);
    // Nine numbers per glyph, two glyphs.
    ASSERT_EQ(tiles[0].data.size(), 18u);
    // x = trunc(3 + 1.6 * 2) = 6, y = 4 + 2 * 2 = 8; scale 2, no rotation, white, the alpha.
    EXPECT_EQ(std::vector<double>(tiles[0].data.begin(), tiles[0].data.begin() + 9),
              (std::vector<double>{6, 8, 33, 2, 0, 1, 1, 1, 0.5}));
    // "A" is 5 wide with its gap: the pen moves 2 * 5 + 1.
    EXPECT_EQ(tiles[0].data[9], 17);
    // Text records no line style, unlike the shape operations.
    EXPECT_TRUE(of(*g->graphics, GraphicsOp::LineStyle).empty());
}

TEST_F(DrawingObjectTest, FontSettings) {
    auto g = make(1);
    auto other = std::make_shared<com::vennic::models::Font>(-1, 0, "", true);
    g->setFont(other);
    EXPECT_EQ(g->font, other);
    // A null font is ignored and the previous font stays.
    g->setFont(nullptr);
    EXPECT_EQ(g->font, other);
    g->resetFont();
    EXPECT_EQ(g->font, g->defaultFont);
    g->setFont(other);
    g->alpha = 0.3;
    g->strokeSize = 4;
    g->fillColor = 1;
    g->strokeColor = 2;
    // resetGraphicsSettings restores the font along with alpha, stroke and colours.
    g->resetGraphicsSettings();
    EXPECT_EQ(g->font, g->defaultFont);
    EXPECT_EQ(g->alpha, 1.0);
    EXPECT_EQ(g->strokeSize, 0);
    EXPECT_EQ(g->fillColor, 0);
    EXPECT_EQ(g->strokeColor, 0);
    // A font resource without glyphs draws nothing.
    g->font->font = nullptr;
    g->drawString("AB", 0, 0);
    EXPECT_TRUE(g->graphics->commands().empty());
}

TEST_F(DrawingObjectTest, ConstructionTakesTheEnginesScale) {
    auto g = make(3);
    // Both scales copy the Engine::SCALE set in make before construction.
    EXPECT_EQ(g->scaleX, 3);
    EXPECT_EQ(g->scaleY, 3);
    ASSERT_TRUE(g->defaultFont);
    EXPECT_TRUE(g->defaultFont->isDefault);
    // A fresh object starts on a default font with ID -1, and its blend mode is the name "NORMAL".
    EXPECT_EQ(g->defaultFont->ID, -1);
    EXPECT_EQ(g->font, g->defaultFont);
    EXPECT_EQ(g->blendMode, "NORMAL");
}

}  // namespace
