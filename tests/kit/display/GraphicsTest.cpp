/*
 * Checks the drawing log that Graphics and Tilesheet record, and what the Renderer builds from it.
 * Each Graphics call appends a command holding its operation, numbers, colour and alpha. Each
 * Tilesheet::drawTiles call appends one DrawTiles command holding the sheet, the flat record data,
 * the smoothing choice and the flags. The renderer tests build a frame from a sprite and inspect
 * its vertices, batches and stats. They check how tile records become quads and how texture and
 * blend changes split draw calls.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kit/display/Bitmap.h"
#include "kit/display/Shape.h"
#include "kit/display/Sprite.h"
#include "kit/display/Tilesheet.h"
#include "kit/render/Renderer.h"

using namespace kit;

namespace {

TEST(Graphics, CommandsAreRecordedInOrderWithTheirArguments) {
    Graphics g;
    g.lineStyle(3, 0x123456, 0.5);
    g.beginFill(0xFF00FF, 0.25);
    g.moveTo(1, 2);
    g.lineTo(3, 4);
    g.endFill();
    g.lineStyle();
    g.drawCircle(5, 6, 7);
    g.drawRoundRect(0, 0, 10, 20, 4);
    auto c = g.commands();
    // Eight calls were made, and each one, including endFill and the argument-less lineStyle,
    // records exactly one command.
    ASSERT_EQ(c.size(), 8u);
    EXPECT_EQ(c[0].op, GraphicsOp::LineStyle);
    EXPECT_EQ(c[0].n[0], 3);
    EXPECT_EQ(c[0].color, 0x123456u);
    EXPECT_EQ(c[0].alpha, 0.5);
    EXPECT_EQ(c[1].op, GraphicsOp::BeginFill);
    EXPECT_EQ(c[1].color, 0xFF00FFu);
    EXPECT_EQ(c[2].op, GraphicsOp::MoveTo);
    EXPECT_EQ(c[3].n[1], 4);
    EXPECT_EQ(c[4].op, GraphicsOp::EndFill);
    EXPECT_TRUE(std::isnan(c[5].n[0]));  // lines off
    EXPECT_EQ(c[6].n[2], 7);
    EXPECT_EQ(c[7].n[5], 4);  // corner height defaults to the width
    // The version is read before and after clear and must rise when the log changes.
    uint64_t v = g.version();
    g.clear();
    EXPECT_TRUE(g.commands().empty());
    EXPECT_GT(g.version(), v);
}

TEST(Tilesheet, TilesAreNumberedAndRecordLengthFollowsTheFlags) {
    Tilesheet sheet(std::make_shared<BitmapData>(32, 32));
    // Tile ids are assigned from 0 in the order the rects are added.
    EXPECT_EQ(sheet.addTileRect(Rectangle(0, 0, 8, 8)), 0);
    EXPECT_EQ(sheet.addTileRect(Rectangle(8, 0, 8, 8), std::make_shared<Point>(4, 4)), 1);
    EXPECT_EQ(sheet.numTiles(), 2);
    EXPECT_EQ(sheet.tile(1)->cx, 4);
    // Only ids 0 and 1 exist, so id 2 gives null.
    EXPECT_EQ(sheet.tile(2), nullptr);
    EXPECT_EQ(sheet.getTileRect(1)->x, 8);
    struct Case {
        int32_t flags;
        int length;
    };
    // Bits 1, 2, 4 and 8 add 1, 1, 3 and 1 numbers to the base of x, y and tile id, so 15 gives
    // 3+1+1+3+1 = 9. Higher bits, like those in 0x10004, add nothing.
    for (Case c : {Case{0, 3},
                   {1, 4},
                   {2, 4},
                   {4, 6},
                   {8, 4},
                   {10, 5},
                   {15, 9},
                   {0x10004, 6},
                   {0x20004, 6},
                   {0x40004, 6},
                   {0x40000 | 8, 4}})
        EXPECT_EQ(Tilesheet::recordLength(c.flags), c.length) << c.flags;
}

TEST(Tilesheet, DrawTilesAppendsABatchToTheGraphicsLog) {
    auto sheet = std::make_shared<Tilesheet>(std::make_shared<BitmapData>(8, 8));
    sheet->addTileRect(Rectangle(0, 0, 8, 8));
    Graphics g;
    // With the RGB and alpha flags a record is 3 + 3 + 1 = 7 numbers, so this is exactly one
    // complete record.
    std::vector<double> data = {1, 2, 0, 0.5, 0.25, 1, 0.75};
    sheet->drawTiles(g, data, true,
                     Tilesheet::TILE_RGB | Tilesheet::TILE_ALPHA | Tilesheet::TILE_BLEND_ADD);
    // A runtime list is accepted as well, and its values are stored as doubles.
    auto list = rt::List::make({rt::Value(3), rt::Value(4.5), rt::Value(0)});
    sheet->drawTiles(g, list, false, 0);
    auto c = g.commands();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].op, GraphicsOp::DrawTiles);
    EXPECT_EQ(c[0].sheet, sheet);
    EXPECT_EQ(c[0].data, data);
    EXPECT_TRUE(c[0].smooth);
    // The three flags combined give 0x1000C, which is stored unchanged.
    EXPECT_EQ(c[0].flags, 0x1000C);
    EXPECT_EQ(c[1].data, (std::vector<double>{3, 4.5, 0}));
}

// Builds a sprite's frame and returns its vertices.
std::vector<Vertex> build(Renderer& r, DisplayObject& root) {
    // Builds with an identity transform and a 100 by 100 size, then copies the vertices out of the
    // frame.
    r.build(root, Affine{}, 100, 100);
    auto f = r.frame();
    return {f.vertices.begin(), f.vertices.end()};
}

TEST(Tilesheet, RecordsOfEveryFlagCombinationPlaceAndColourTheirTiles) {
    auto sheet = std::make_shared<Tilesheet>(std::make_shared<BitmapData>(16, 8));
    // The tile is the 8 x 4 block at x 8 of a 16 x 8 bitmap, with its centre at (4, 2) inside the
    // tile.
    sheet->addTileRect(Rectangle(8, 0, 8, 4), std::make_shared<Point>(4, 2));
    for (int32_t flags = 0; flags < 16; ++flags) {
        // x, y, tile, then scale 2, rotation 0, rgb (0.5, 1, 0), alpha 0.5 as selected.
        std::vector<double> rec = {10, 20, 0};
        if (flags & 1) rec.push_back(2);
        if (flags & 2) rec.push_back(0);
        if (flags & 4) rec.insert(rec.end(), {0.5, 1, 0});
        if (flags & 8) rec.push_back(0.5);
        rec.push_back(99);  // an incomplete second record is ignored
        Sprite s;
        sheet->drawTiles(*s.graphics, rec, false, flags);
        Renderer r;
        auto v = build(r, s);
        ASSERT_EQ(v.size(), 4u) << flags;
        double scale = (flags & 1) ? 2 : 1;
        // The record's (10, 20) is where the tile's centre lands, so the top-left corner lies 4
        // and 2 units back, each multiplied by the scale.
        EXPECT_FLOAT_EQ(v[0].x, float(10 - 4 * scale)) << flags;
        EXPECT_FLOAT_EQ(v[0].y, float(20 - 2 * scale)) << flags;
        EXPECT_FLOAT_EQ(v[2].x, float(10 + 4 * scale)) << flags;
        // u is 8/16 = 0.5 at the tile's left edge, and v is 4/8 = 0.5 at its bottom edge.
        EXPECT_FLOAT_EQ(v[0].u, 0.5f);
        EXPECT_FLOAT_EQ(v[2].v, 0.5f);
        // An alpha of 0.5 becomes 128 out of 255.
        uint8_t alpha = (flags & 8) ? 128 : 255;
        EXPECT_EQ(v[0].a, alpha) << flags;
        // Colour multipliers are premultiplied by alpha.
        EXPECT_EQ(v[0].r, (flags & 4) ? uint8_t(std::lround(0.5 * alpha)) : alpha) << flags;
        // Blue is 0 in the rgb (0.5, 1, 0), so it stays 0; without the colour flag every channel
        // equals alpha.
        EXPECT_EQ(v[0].b, (flags & 4) ? 0 : alpha) << flags;
    }
}

TEST(Tilesheet, MissingTilesAreSkippedAndBlendFlagsSplitBatches) {
    auto sheet = std::make_shared<Tilesheet>(std::make_shared<BitmapData>(8, 8));
    sheet->addTileRect(Rectangle(0, 0, 8, 8));
    Sprite s;
    // Four 3-number records with tile ids 0, 5, -1 and 0. Ids 5 and -1 name no tile, which leaves
    // two quads per call.
    std::vector<double> records = {0, 0, 0, 0, 0, 5, 0, 0, -1, 0, 0, 0};
    sheet->drawTiles(*s.graphics, records, false, 0);
    sheet->drawTiles(*s.graphics, records, false, Tilesheet::TILE_BLEND_ADD);
    sheet->drawTiles(*s.graphics, records, false, Tilesheet::TILE_BLEND_ADD);
    Renderer r;
    r.build(s, Affine{}, 100, 100);
    EXPECT_EQ(r.stats().vertices, 6 * 4);  // two drawable records per batch
    // The two consecutive Add calls merge into one batch, so there are two batches in all. The Add
    // batch holds 4 quads at 6 indices each, which is 24.
    ASSERT_EQ(r.frame().batches.size(), 2u);
    EXPECT_EQ(r.frame().batches[0].blend, Blend::Normal);
    EXPECT_EQ(r.frame().batches[1].blend, Blend::Add);
    EXPECT_EQ(r.frame().batches[1].indexCount, 24u);
}

TEST(Renderer, SpritesSharingTextureAndBlendAreOneDrawCall) {
    auto image = std::make_shared<BitmapData>(8, 8);
    auto holder = std::make_shared<Sprite>();
    Sprite& root = *holder;
    for (int i = 0; i < 50; ++i) {
        auto b = std::make_shared<Bitmap>(image);
        b->x = i;
        root.addChild(b);
    }
    Renderer r;
    r.build(root, Affine{}, 100, 100);
    // All fifty bitmaps share one texture and normal blending, so they form one batch of 50 * 4 =
    // 200 vertices.
    EXPECT_EQ(r.stats().drawCalls, 1);
    EXPECT_EQ(r.stats().vertices, 200);
    // A different texture in the middle splits the run; an invisible one does not.
    root.getChildAt(10)->visible = false;
    root.addChildAt(std::make_shared<Bitmap>(std::make_shared<BitmapData>(2, 2)), 25);
    r.build(root, Affine{}, 100, 100);
    // Hiding child 10 drops four vertices and the new 2 x 2 bitmap adds four, keeping 200. The
    // different texture at index 25 breaks the run into three draw calls.
    EXPECT_EQ(r.stats().drawCalls, 3);
    EXPECT_EQ(r.stats().vertices, 200);
}

}  // namespace
