// Tilesets: the padded sheet and the tile rectangles in it; autotile piece strips.
#include "SceneFixture.h"
#include "models/scene/Tileset.h"

using namespace scenetest;
using namespace com::vennic::models::scene;

namespace {

// A tileset that no atlas loads, with tiles at the given ids, each at its id's place on the sheet.
TilesetRef tileset(int32_t across, int32_t down, int32_t tw, int32_t th,
                   const std::vector<int32_t>& ids) {
    auto set =
        std::make_shared<Tileset>(9001, 999, "Test", across, down, tw, th, std::vector<TileRef>());
    for (int32_t id : ids) {
        if (id >= static_cast<int32_t>(set->tiles.size())) set->tiles.resize(id + 1);
        set->tiles[id] = std::make_shared<Tile>(id, -1, "", id, std::vector<int32_t>{0}, nullptr,
                                                nullptr, set.get());
    }
    return set;
}

// A format whose pieces each take their corners from one source cell: piece k from cell k of a
// frame. `pieces` corner sets; neighbourhoods after the last listed one have no corners.
AutotileFormatRef cellFormat(int32_t across, int32_t down,
                             const std::vector<std::pair<int, int>>& cells, size_t listed) {
    std::vector<CornersRef> corners(listed);
    std::vector<CornersRef> sets;
    for (const auto& cell : cells) {
        const int cx = cell.first, cy = cell.second;
        auto p = [&](int hx, int hy) {
            return std::make_shared<kit::Point>(2 * cx + hx, 2 * cy + hy);
        };
        sets.push_back(std::make_shared<Corners>(p(0, 0), p(1, 0), p(0, 1), p(1, 1)));
    }
    for (size_t v = 0; v < listed; ++v) corners[v] = sets[std::min(v, sets.size() - 1)];
    return std::make_shared<AutotileFormat>("Cells", 0, across, down, corners);
}

}  // namespace

using Tilesets = GameData;

TEST_F(Tilesets, PaddedSheetRepeatsEachTileEdgeAndPlacesTilesInsideTheBorder) {
    view(2, 640, 480);
    // 16 x 16 tiles at scale 2, a sheet of 4 x 2 tiles; only ids 0, 1 and 5 are listed.
    auto set = tileset(4, 2, 16, 16, {0, 1, 5});
    set->pixels = coordinateImage(128, 64);
    set->setupTilesheet();

    ASSERT_TRUE(set->tilesheet);
    const kit::BitmapData& padded = *set->tilesheet->image();
    EXPECT_EQ(padded.width(), 136);
    EXPECT_EQ(padded.height(), 68);
    EXPECT_EQ(set->sheetMap, (std::map<int32_t, int32_t>{{0, 0}, {1, 1}, {5, 2}}));
    ASSERT_EQ(set->tilesheet->numTiles(), 3);
    kit::RectangleRef five = set->tilesheet->getTileRect(set->sheetMap.at(5));
    EXPECT_EQ((std::array<double, 4>{five->x, five->y, five->width, five->height}),
              (std::array<double, 4>{35, 35, 32, 32}));

    // The tile in column 1, row 1 of the sheet (source 32..63) sits at 35..66 in the copy.
    struct Probe {
        int x, y, fromX, fromY;
    };
    for (const Probe& p : {Probe{35, 35, 32, 32}, Probe{66, 66, 63, 63},  // inside
                           Probe{34, 40, 32, 37}, Probe{67, 40, 63, 37},  // left and right border
                           Probe{40, 34, 37, 32}, Probe{40, 67, 37, 63},  // top and bottom border
                           Probe{0, 1, 0, 0}}) {  // first tile's left border
        EXPECT_EQ(padded.getPixel32(p.x, p.y), coord(p.fromX, p.fromY)) << p.x << ", " << p.y;
    }
    for (auto [x, y] : {std::pair{34, 34}, {67, 67}, {0, 0}})
        EXPECT_EQ(padded.getPixel32(x, y), 0) << x << ", " << y;
}

TEST_F(Tilesets, SourceOfAMissingTileIsAtTheOriginAndNoImageMeansNoSheet) {
    view(1, 640, 480);
    auto set = tileset(2, 1, 32, 32, {1});
    kit::Rectangle missing = set->getImageSourceForTile(7, 32, 32);
    EXPECT_EQ((std::array<double, 4>{missing.x, missing.y, missing.width, missing.height}),
              (std::array<double, 4>{0, 0, 32, 32}));
    kit::Rectangle one = set->getImageSourceForTile(1, 32, 32);
    EXPECT_EQ(one.x, 35);
    set->setupTilesheet();
    EXPECT_FALSE(set->tilesheet);
    EXPECT_TRUE(set->sheetMap.empty());
}

TEST_F(Tilesets, AnimatedTileStripHasOneEntryPerFrame) {
    view(2, 640, 480);
    auto set = tileset(1, 1, 16, 16, {});
    Tile tile(0, -1, "", 0, {100, 100, 100}, nullptr, nullptr, set.get());
    tile.loadAnimationPixels(coordinateImage(96, 32));
    ASSERT_TRUE(tile.data);
    ASSERT_EQ(tile.data->numTiles(), 3);
    kit::RectangleRef last = tile.data->getTileRect(2);
    EXPECT_EQ((std::array<double, 4>{last->x, last->y, last->width, last->height}),
              (std::array<double, 4>{64, 0, 32, 32}));
    tile.loadAnimationPixels(nullptr);
    EXPECT_EQ(tile.data->numTiles(), 3);  // no bitmap changes nothing
}

TEST_F(Tilesets, AutotilePiecesCoverOddCellsAndAPieceWithoutCornersStaysEmpty) {
    // Two frames of 2 x 2 cells of 5 x 5 pixels: the source is 20 x 10. Piece 0 is cell (1, 1)
    // of each frame; piece 1 (neighbourhood 255, which no set lists) has no corners.
    auto format = cellFormat(2, 2, {{1, 1}}, 255);
    ASSERT_EQ(format->autotileArrayLength, 2);
    Tile tile(0, -1, "", 0, {100, 100}, format, nullptr, nullptr);
    auto source = coordinateImage(20, 10);
    std::vector<kit::BitmapDataRef> strips = tile.createAutotileAnimations(*source, *format);
    ASSERT_EQ(strips.size(), 2u);
    ASSERT_EQ(strips[0]->width(), 10);
    ASSERT_EQ(strips[0]->height(), 5);
    for (int f = 0; f < 2; ++f)
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x)
                ASSERT_EQ(strips[0]->getPixel32(f * 5 + x, y), coord(f * 10 + 5 + x, 5 + y))
                    << "frame " << f << " at " << x << ", " << y;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 10; ++x) ASSERT_EQ(strips[1]->getPixel32(x, y), 0) << x << ", " << y;
}

TEST_F(Tilesets, AutotileQuartersComeFromTheirOwnCorners) {
    // Even cells of 4 x 4: each quarter of the piece from a different cell's quarter.
    auto p = [](int x, int y) { return std::make_shared<kit::Point>(x, y); };
    auto corners = std::make_shared<Corners>(p(3, 0), p(0, 2), p(1, 3), p(2, 1));  // tl, tr, bl, br
    auto format =
        std::make_shared<AutotileFormat>("Mixed", 0, 2, 2, std::vector<CornersRef>(256, corners));
    Tile tile(0, -1, "", 0, {0}, format, nullptr, nullptr);
    std::vector<kit::BitmapDataRef> strips =
        tile.createAutotileAnimations(*coordinateImage(8, 8), *format);
    ASSERT_EQ(strips.size(), 1u);
    const kit::BitmapData& piece = *strips[0];
    EXPECT_EQ(piece.getPixel32(0, 0), coord(6, 0));  // tl from half-cell (3, 0)
    EXPECT_EQ(piece.getPixel32(2, 0), coord(0, 4));  // tr from (0, 2)
    EXPECT_EQ(piece.getPixel32(0, 2), coord(2, 6));  // bl from (1, 3)
    EXPECT_EQ(piece.getPixel32(3, 3), coord(5, 3));  // br from (2, 1), its last pixel
}

// A tile made by name takes what a script holds: the durations as a list, the autotile format and
// the tileset as objects, the merge set as an integer-keyed map. Anything else counts as none (no
// durations, no format and so no pieces, no merge set, no parent), and a tile whose tileset is
// gone has no parent rather than a dangling one.
TEST_F(Tilesets, TileMadeByNameFromWhatAScriptHolds) {
    auto set = tileset(2, 1, 16, 16, {0});
    auto format = cellFormat(2, 2, {{0, 0}, {1, 0}}, 256);
    ASSERT_EQ(format->autotileArrayLength, 2);
    auto durations = rt::List::make();
    durations->push(rt::Value(100));
    durations->push(rt::Value(250));
    auto merge = rt::IntMap::make();
    merge->set(4, rt::Value(4));
    const rt::Value args[] = {rt::Value(7),     rt::Value(3),         rt::Value("grass"),
                              rt::Value(1),     rt::Value(durations), rt::Value(format),
                              rt::Value(merge), rt::Value(set)};
    auto tile =
        std::dynamic_pointer_cast<Tile>(rt::createInstance("com.vennic.models.scene.Tile", args));
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->tileID, 7);
    EXPECT_EQ(tile->collisionID, 3);
    EXPECT_EQ(tile->metadata, "grass");
    EXPECT_EQ(tile->frameIndex, 1);
    EXPECT_EQ(tile->durations, (std::vector<int32_t>{100, 250}));
    EXPECT_EQ(tile->autotileFormat, format);
    ASSERT_EQ(tile->autotiles.size(), 2u);
    EXPECT_EQ(tile->autotiles[1]->parent.get(), set.get());
    ASSERT_TRUE(tile->autotileMergeSet);
    EXPECT_EQ(*tile->autotileMergeSet, (Tile::MergeSet{{4, 4}}));
    EXPECT_EQ(tile->parent.get(), set.get());
    EXPECT_EQ(rt::getField(*tile, "parent").asObject(), set);

    const rt::Value wrong[] = {rt::Value(7),         rt::Value(3),         rt::Value("grass"),
                               rt::Value(1),         rt::Value("100,250"), rt::Value("format"),
                               rt::Value(durations), rt::Value(format)};
    auto odd =
        std::dynamic_pointer_cast<Tile>(rt::createInstance("com.vennic.models.scene.Tile", wrong));
    ASSERT_TRUE(odd);
    EXPECT_TRUE(odd->durations.empty());
    EXPECT_FALSE(odd->autotileFormat);
    EXPECT_TRUE(odd->autotiles.empty());
    EXPECT_FALSE(odd->autotileMergeSet);
    EXPECT_FALSE(odd->parent);
    odd->update(500);  // no durations: nothing to advance
    EXPECT_EQ(odd->currFrame, 0);

    // A piece count written by name past the format's corner sets makes no more pieces than those.
    rt::setField(*format, "autotileArrayLength", rt::Value(1 << 30));
    auto capped =
        std::dynamic_pointer_cast<Tile>(rt::createInstance("com.vennic.models.scene.Tile", args));
    ASSERT_TRUE(capped);
    EXPECT_EQ(capped->autotiles.size(), 2u);

    TileRef orphan;
    {
        auto gone = tileset(1, 1, 16, 16, {});
        const rt::Value onGone[] = {rt::Value(0), rt::Value(-1),        rt::Value(""),
                                    rt::Value(0), rt::Value(durations), rt::Value(format),
                                    rt::Value(),  rt::Value(gone)};
        orphan = std::dynamic_pointer_cast<Tile>(
            rt::createInstance("com.vennic.models.scene.Tile", onGone));
        ASSERT_TRUE(orphan && orphan->parent);
    }
    EXPECT_FALSE(orphan->parent);
    EXPECT_FALSE(orphan->autotiles[0]->parent);
    EXPECT_TRUE(rt::getField(*orphan, "parent").isNull());
}

// The frame a tile shows indexes its durations and the frames of its strip: written by name it is
// clamped to those, and the tile goes on advancing through them.
TEST_F(Tilesets, FrameWrittenByNameStaysAmongTheTilesFrames) {
    auto set = tileset(2, 1, 16, 16, {0});
    auto tile = std::make_shared<Tile>(5, -1, "", 0, std::vector<int32_t>{100, 250, 50}, nullptr,
                                       nullptr, set.get());
    auto still =
        std::make_shared<Tile>(6, -1, "", 0, std::vector<int32_t>{}, nullptr, nullptr, set.get());
    struct Case {
        TileRef tile;
        int32_t written, read;
    };
    for (const Case& c : {Case{tile, 2, 2}, Case{tile, 100000, 2}, Case{tile, -1, 0},
                          Case{still, 3, 0}, Case{still, -7, 0}}) {
        SCOPED_TRACE(testing::Message() << c.tile->tileID << " <- " << c.written);
        rt::setField(*c.tile, "currFrame", rt::Value(c.written));
        EXPECT_EQ(c.tile->currFrame, c.read);
        EXPECT_EQ(rt::getField(*c.tile, "currFrame").asInt(), c.read);
    }
    rt::setField(*tile, "currFrame", rt::Value(1 << 30));
    tile->update(60);  // past the last frame's 50 ms: back to the first
    EXPECT_EQ(tile->currFrame, 0);
}
