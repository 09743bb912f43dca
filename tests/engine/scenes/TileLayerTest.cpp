// Tile layers draw the cells in view, one batch per tile sheet, with the tile's frame and the
// layer's blend flag.
#include <set>

#include "SceneFixture.h"
#include "models/Scene.h"
#include "models/scene/TileLayer.h"
#include "models/scene/Tileset.h"

using namespace scenetest;
using namespace com::vennic::models;
using namespace com::vennic::models::scene;

namespace {

// One drawn tile as read back from a DrawTiles batch: its x and y in pixels and its index on the
// batch's sheet. The ordering and equality let whole batches be compared as vectors and columns be
// collected into sets.
struct Record {
    double x, y, index;
    bool operator<(const Record& o) const {
        return std::tie(x, y, index) < std::tie(o.x, o.y, o.index);
    }
    bool operator==(const Record& o) const = default;
};

// Splits the batch's flat data into (x, y, index) triples. The `i + 2 < size` bound drops a
// trailing partial triple, so data of 7 numbers gives 2 records.
std::vector<Record> records(const kit::GraphicsCommand& batch) {
    std::vector<Record> out;
    for (size_t i = 0; i + 2 < batch.data.size(); i += 3)
        out.push_back({batch.data[i], batch.data[i + 1], batch.data[i + 2]});
    return out;
}

// Every case starts with a 1x view of 640 x 480 and a scene of 32 x 32 cells. It has two sheets:
// ground with tiles 0 and 1, and water with tile 0.
class TileLayers : public GameData {
protected:
    Scene scene{1, "Tiles"};
    TilesetRef ground, water;

    void SetUp() override {
        GameData::SetUp();
        view(1, 640, 480);
        scene.tileWidth = 32;
        scene.tileHeight = 32;
        ground = sheet(9101, 2);
        water = sheet(9102, 1);
    }

    // A loaded tileset of `count` 32 x 32 tiles side by side.
    TilesetRef sheet(int32_t id, int32_t count) {
        // Tile i is given frame index i, so it sits at place i on the sheet. The pixels are one
        // flat grey image, 32 * count wide, set before setupTilesheet builds the sheet from them.
        auto set =
            std::make_shared<Tileset>(id, 999, "Sheet", count, 1, 32, 32, std::vector<TileRef>());
        for (int32_t i = 0; i < count; ++i)
            set->tiles.push_back(std::make_shared<Tile>(i, -1, "", i, std::vector<int32_t>{0},
                                                        nullptr, nullptr, set.get()));
        set->pixels = std::make_shared<kit::BitmapData>(32 * count, 32, true, 0xFF808080);
        set->setupTilesheet();
        return set;
    }

    // An animated tile of `frames` frames with its own strip.
    TileRef animated(const TilesetRef& set, int32_t id, int32_t frames,
                     AutotileFormatRef format = nullptr) {
        // Each frame lasts 100 ms. With a format, the 64-per-frame coordinate image is cut into
        // one strip per piece, and each strip goes to its own autotile entry. Without one, a
        // 32-per-frame strip is loaded onto the tile itself.
        auto tile = std::make_shared<Tile>(id, -1, "", 0, std::vector<int32_t>(frames, 100), format,
                                           nullptr, set.get());
        if (format) {
            auto strips =
                tile->createAutotileAnimations(*coordinateImage(64 * frames, 64), *format);
            for (size_t i = 0; i < strips.size(); ++i)
                tile->autotiles[i]->loadAnimationPixels(strips[i]);
        } else {
            tile->loadAnimationPixels(coordinateImage(32 * frames, 32));
        }
        return tile;
    }
};

}  // namespace

TEST_F(TileLayers, OnlyTheVisibleWindowIsVisited) {
    TileLayer layer(0, 0, &scene, 40, 40);
    for (int r = 0; r < 40; ++r)
        for (int c = 0; c < 40; ++c) layer.setTileAt(r, c, ground->tile(0), false);
    // An x of -100 scrolls the view 100 pixels into the layer, so the first column visited is
    // column 3, starting at x = 96.
    layer.draw(-100, 0);

    auto batches = tileBatches(*layer.graphics);
    ASSERT_EQ(batches.size(), 1u);
    std::set<double> columns, rows;
    for (const Record& r : records(*batches[0])) {
        columns.insert(r.x / 32);
        rows.insert(r.y / 32);
    }
    // First column 100 / 32 = 3; 640 / 32 + 2 columns from there; rows 0 to 480 / 32 + 2.
    EXPECT_EQ(*columns.begin(), 3);
    // The last column is 3 + 22 - 1 = 24, and the last row is 0 + 17 - 1 = 16.
    EXPECT_EQ(*columns.rbegin(), 24);
    EXPECT_EQ(columns.size(), 22u);
    EXPECT_EQ(*rows.begin(), 0);
    EXPECT_EQ(*rows.rbegin(), 16);
    // Every cell holds a tile, so each visited cell gives exactly one record: 22 * 17 = 374.
    EXPECT_EQ(records(*batches[0]).size(), 22u * 17u);
}

TEST_F(TileLayers, OneBatchPerSheetWithTheSameCellsAsCellByCell) {
    // At scale 2 a 32-pixel cell is placed 64 pixels apart. Column 2 lands at x 128 and row 1 at y
    // 64, as the records below show.
    Engine::SCALE = 2;
    TileLayer layer(0, 0, &scene, 3, 2);
    TileRef flame = animated(ground, 5, 3);
    flame->currFrame = 2;
    // Row 0: ground 0, water 0, ground 1; row 1: flame, ground 1, nothing.
    layer.setTileAt(0, 0, ground->tile(0), false);
    layer.setTileAt(0, 1, water->tile(0), false);
    layer.setTileAt(0, 2, ground->tile(1), false);
    layer.setTileAt(1, 0, flame, false);
    layer.setTileAt(1, 1, ground->tile(1), false);
    layer.draw(0, 0);

    auto batches = tileBatches(*layer.graphics);
    ASSERT_EQ(batches.size(), 3u);
    std::map<const kit::Tilesheet*, std::vector<Record>> bySheet;
    // The batches are keyed by sheet, so the order in which the sheets were drawn does not matter
    // here.
    for (auto* b : batches) bySheet[b->sheet.get()] = records(*b);
    EXPECT_EQ(bySheet[ground->tilesheet.get()],
              (std::vector<Record>{{0, 0, 0}, {128, 0, 1}, {64, 64, 1}}));
    EXPECT_EQ(bySheet[water->tilesheet.get()], (std::vector<Record>{{64, 0, 0}}));
    // The animated tile draws from its own strip rather than the ground sheet, with its current
    // frame 2 as the index.
    EXPECT_EQ(bySheet[flame->data.get()], (std::vector<Record>{{0, 64, 2}}));

    // A redraw replaces the batches rather than adding to them.
    layer.draw(0, 0);
    // If draw added to the old commands instead of replacing them, this would count 6.
    EXPECT_EQ(tileBatches(*layer.graphics).size(), 3u);
}

TEST_F(TileLayers, AnimatedTileWithoutStripDrawsFromItsSheetAndASheetWithoutImageDrawsNothing) {
    TileLayer layer(0, 0, &scene, 2, 1);
    auto stripless = std::make_shared<Tile>(1, -1, "", 1, std::vector<int32_t>{100, 100}, nullptr,
                                            nullptr, ground.get());
    ground->tiles[1] = stripless;
    layer.setTileAt(0, 0, stripless, false);
    layer.setTileAt(0, 1, water->tile(0), false);
    // With its graphics unloaded, the water sheet has no image, so its cell must give no batch at
    // all.
    water->unloadGraphics();
    layer.draw(0, 0);
    auto batches = tileBatches(*layer.graphics);
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0]->sheet, ground->tilesheet);
    // With no strip loaded, the animated tile falls back to its frame index 1 on the ground sheet.
    EXPECT_EQ(records(*batches[0]), (std::vector<Record>{{0, 0, 1}}));
}

TEST_F(TileLayers, AutotileCellShowsItsPieceAtTheTilesFrame) {
    // Pieces: neighbourhood 0 (all alike) and 255 (alone); two frames.
    std::vector<CornersRef> corners(256);
    auto p = [](int x, int y) { return std::make_shared<kit::Point>(x, y); };
    auto alike = std::make_shared<Corners>(p(0, 0), p(1, 0), p(0, 1), p(1, 1));
    auto alone = std::make_shared<Corners>(p(2, 2), p(3, 2), p(2, 3), p(3, 3));
    for (int v = 0; v < 255; ++v) corners[v] = alike;
    corners[255] = alone;
    auto format = std::make_shared<AutotileFormat>("F", 0, 2, 2, corners);
    TileRef wall = animated(ground, 7, 2, format);

    TileLayer layer(0, 0, &scene, 3, 3);
    layer.setTileAt(1, 1, wall);
    // setTileAt without the false argument chooses the cell's piece at once. The cell gets piece
    // 1, whose strip then supplies the batch.
    ASSERT_EQ(layer.autotileData[1][1], 1);
    layer.draw(0, 0);
    auto batches = tileBatches(*layer.graphics);
    ASSERT_EQ(batches.size(), 1u);
    // The batch's sheet is the strip of piece 1, not the ground sheet. The index is frame 0 and
    // the position is cell (1, 1) at scale 1.
    EXPECT_EQ(batches[0]->sheet, wall->autotiles[1]->data);
    EXPECT_EQ(records(*batches[0]), (std::vector<Record>{{32, 32, 0}}));

    wall->currFrame = 1;
    // The new frame is only picked up once updateSource is set, and the draw below clears that
    // flag again.
    wall->updateSource = true;
    layer.draw(0, 0);
    EXPECT_EQ(records(*tileBatches(*layer.graphics)[0]), (std::vector<Record>{{32, 32, 1}}));
    EXPECT_FALSE(wall->updateSource);
}

TEST_F(TileLayers, BlendFlagFollowsTheLayersBlendName) {
    struct Case {
        std::string blend;
        int32_t flags;
    };
    // Only ADD, MULTIPLY and SCREEN set a flag. Both NORMAL and the text "null" draw with flags 0.
    // Each case uses a fresh layer, so no flag carries over between cases.
    for (const Case& c : {Case{"ADD", 0x10000}, Case{"MULTIPLY", 0x20000}, Case{"SCREEN", 0x40000},
                          Case{"NORMAL", 0}, Case{"null", 0}}) {
        TileLayer layer(0, 0, &scene, 1, 1);
        layer.blendName = c.blend;
        layer.setTileAt(0, 0, ground->tile(0), false);
        layer.draw(0, 0);
        auto batches = tileBatches(*layer.graphics);
        ASSERT_EQ(batches.size(), 1u) << c.blend;
        EXPECT_EQ(batches[0]->flags, c.flags) << c.blend;
    }
}

TEST_F(TileLayers, LayerWithoutTilesIsNeverDrawn) {
    TileLayer layer(0, 0, &scene, 4, 4);
    // The rectangle is a marker. If draw cleared or rebuilt the graphics for an empty layer, the
    // version would change and the marker would vanish.
    layer.graphics->drawRect(0, 0, 1, 1);
    const uint64_t before = layer.graphics->version();
    layer.setTileAt(0, 0, nullptr, false);
    layer.draw(0, 0);
    EXPECT_EQ(layer.graphics->version(), before);
    EXPECT_EQ(layer.graphics->commands().size(), 1u);
}

// The layer's named operations: reset shows it opaque again, updateAutotilesNear re-chooses the
// pieces of the cell's neighbourhood and nothing beyond it, and the bitmap and position calls
// leave the layer as it was.
TEST_F(TileLayers, NamedOperationsResetTheAlphaAndRechooseOneNeighbourhood) {
    std::vector<CornersRef> corners(256);
    auto p = [](int x, int y) { return std::make_shared<kit::Point>(x, y); };
    auto alike = std::make_shared<Corners>(p(0, 0), p(1, 0), p(0, 1), p(1, 1));
    auto alone = std::make_shared<Corners>(p(2, 2), p(3, 2), p(2, 3), p(3, 3));
    for (int v = 0; v < 255; ++v) corners[v] = alike;
    corners[255] = alone;
    TileRef wall = animated(ground, 7, 1, std::make_shared<AutotileFormat>("F", 0, 2, 2, corners));

    auto layer = std::make_shared<TileLayer>(0, 0, &scene, 6, 6);
    // The false argument leaves every piece at 0, so any 1 below can only come from
    // updateAutotilesNear.
    for (auto [r, c] : {std::pair{1, 1}, {3, 3}, {5, 5}}) layer->setTileAt(r, c, wall, false);
    rt::Value at[] = {rt::Value(2), rt::Value(2)};
    // Cells (1, 1) and (3, 3) are diagonal neighbours of (2, 2), so they are re-chosen. Cell (5,
    // 5) is three cells away and is not.
    rt::callMethod(*layer, "updateAutotilesNear", at);
    EXPECT_EQ(layer->autotileData[1][1], 1) << "a lone wall inside the neighbourhood";
    EXPECT_EQ(layer->autotileData[3][3], 1);
    EXPECT_EQ(layer->autotileData[5][5], 0) << "outside the neighbourhood: untouched";
    rt::Value corner[] = {rt::Value(0), rt::Value(0)};
    // At (0, 0) the neighbours at row or column -1 lie off the grid. The call must skip them
    // rather than index outside rows.
    rt::callMethod(*layer, "updateAutotilesNear", corner);  // neighbours off the grid are skipped
    EXPECT_EQ(layer->autotileData[1][1], 1);

    layer->draw(0, 0);
    // The version taken after the draw shows that the calls below leave the drawn graphics
    // untouched.
    const uint64_t drawn = layer->graphics->version();
    layer->alpha = 0.25;
    rt::callMethod(*layer, "reset", {});
    EXPECT_EQ(layer->alpha, 1);
    rt::Value to[] = {rt::Value(50.0), rt::Value(60.0)};
    // Although setPosition is called with (50, 60), the layer's x and y stay at 0.
    rt::callMethod(*layer, "setPosition", to);
    rt::callMethod(*layer, "clearBitmap", {});
    EXPECT_EQ(layer->x, 0);
    EXPECT_EQ(layer->y, 0);
    EXPECT_EQ(layer->graphics->version(), drawn);
}

// A layer made by name takes the scene a script holds. Anything else for the scene makes a layer
// that draws nothing, negative counts make an empty grid, and a grid beyond the bounds is traced
// and gives none. A tile whose tileset is gone is not drawn.
TEST_F(TileLayers, MadeByNameFromWhatAScriptHolds) {
    const char* kClass = "com.vennic.models.scene.TileLayer";
    auto named = std::make_shared<Scene>(2, "Named");
    named->tileWidth = 32;
    named->tileHeight = 32;
    const rt::Value args[] = {rt::Value(4), rt::Value(9), rt::Value(named), rt::Value(3),
                              rt::Value(2)};
    // The arguments are, in order, the layer id, the z order, the scene, the column count and the
    // row count.
    auto layer = std::dynamic_pointer_cast<TileLayer>(rt::createInstance(kClass, args));
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->layerID, 4);
    EXPECT_EQ(layer->zOrder, 9);
    EXPECT_EQ(layer->scene, named.get());
    EXPECT_EQ(layer->numCols, 3);
    EXPECT_EQ(layer->numRows, 2);
    ASSERT_EQ(layer->rows.size(), 2u);
    EXPECT_EQ(layer->rows[1].size(), 3u);
    // A new layer starts with noTiles set and the NORMAL blend. The cell written at (1, 2) then
    // leads to one batch.
    EXPECT_TRUE(layer->noTiles);
    EXPECT_EQ(layer->blendName, "NORMAL");
    layer->setTileAt(1, 2, ground->tiles[0]);
    layer->draw(0, 0);
    EXPECT_EQ(tileBatches(*layer->graphics).size(), 1u);

    struct Odd {
        const char* label;
        rt::Value scene;
        int32_t cols, rows;
        size_t madeCols, madeRows;
    };
    // A missing scene, or a tileset passed as the scene, still builds the full 3 x 2 grid.
    // Negative counts build no rows and zero columns, and the setTileAt at (0, 0) below must leave
    // that empty grid as it is.
    for (const Odd& c : {Odd{"no scene", rt::Value(), 3, 2, 3, 2},
                         Odd{"a tileset for the scene", rt::Value(ground), 3, 2, 3, 2},
                         Odd{"negative counts", rt::Value(named), -3, -2, 0, 0}}) {
        const rt::Value oddArgs[] = {rt::Value(1), rt::Value(0), c.scene, rt::Value(c.cols),
                                     rt::Value(c.rows)};
        auto odd = std::dynamic_pointer_cast<TileLayer>(rt::createInstance(kClass, oddArgs));
        ASSERT_TRUE(odd) << c.label;
        EXPECT_EQ(odd->rows.size(), c.madeRows) << c.label;
        EXPECT_EQ(odd->numCols, static_cast<int32_t>(c.madeCols)) << c.label;
        odd->setTileAt(0, 0, ground->tiles[0]);
        odd->draw(0, 0);
        EXPECT_TRUE(tileBatches(*odd->graphics).empty()) << c.label;
    }

    rt::TraceCapture trace;
    const rt::Value huge[] = {rt::Value(1), rt::Value(0), rt::Value(named), rt::Value(5000),
                              rt::Value(5000)};
    // A 5000 x 5000 grid is refused: no instance is made, and the trace names the class and the
    // reason.
    EXPECT_EQ(rt::createInstance(kClass, huge), nullptr);
    EXPECT_TRUE(trace.contains(kClass));
    EXPECT_TRUE(trace.contains("too large"));

    // The cell's tile outlives its tileset: the redraw skips it.
    auto gone = sheet(9103, 1);
    TileRef orphan = gone->tiles[0];
    // Dropping the last reference to the tileset leaves the tile holding a parent that no longer
    // exists.
    gone.reset();
    layer->setTileAt(0, 0, orphan);
    // Clearing (1, 2) leaves the orphan as the only tile in the layer, so an empty batch list
    // shows the orphan itself is skipped.
    layer->setTileAt(1, 2, nullptr);
    layer->draw(0, 0);
    EXPECT_TRUE(tileBatches(*layer->graphics).empty());
}

// Every cell inside numRows x numCols is read and written without a further check, so the size is
// read-only by name and a grid written by name must have the layer's shape; anything else is
// traced and leaves the layer as it was.
TEST_F(TileLayers, GridWrittenByNameKeepsTheLayersShape) {
    auto layer = std::make_shared<TileLayer>(1, 0, &scene, 3, 2);
    layer->setTileAt(1, 2, ground->tiles[0]);
    for (const char* size : {"numRows", "numCols"}) {
        rt::TraceCapture trace;
        // Each size write is refused and traced under the field's name. The checks after the loop
        // show both sizes unchanged.
        rt::setField(*layer, size, rt::Value(100));
        EXPECT_TRUE(trace.contains(size));
    }
    EXPECT_EQ(layer->numRows, 2);
    EXPECT_EQ(layer->numCols, 3);

    auto listOfRows = [](size_t rows, size_t cols, rt::Value cell) {
        auto grid = rt::List::make();
        for (size_t r = 0; r < rows; ++r) {
            auto row = rt::List::make();
            for (size_t c = 0; c < cols; ++c) row->push(cell);
            grid->push(rt::Value(row));
        }
        return rt::Value(grid);
    };
    for (const char* member : {"rows", "autotileData"}) {
        // The wrong values cover too few rows, too few columns, too many rows and no grid at all.
        // Every one must be refused with the same shape message.
        for (const rt::Value& wrong : {listOfRows(1, 3, rt::Value()), listOfRows(2, 1, rt::Value()),
                                       listOfRows(3, 3, rt::Value()), rt::Value()}) {
            SCOPED_TRACE(std::string(member) + " <- " + rt::toText(wrong));
            rt::TraceCapture trace;
            rt::setField(*layer, member, wrong);
            EXPECT_TRUE(trace.contains("2 rows of 3 cells"));
        }
    }
    // After all the refused writes, the cell written earlier and the 2 x 3 autotile grid are still
    // in place.
    EXPECT_EQ(layer->getTileAt(1, 2), ground->tiles[0]);
    EXPECT_EQ(layer->autotileData.size(), 2u);
    EXPECT_EQ(layer->autotileData[1].size(), 3u);

    // A grid of the layer's shape is taken, and the layer draws its cells.
    rt::setField(*layer, "rows", listOfRows(2, 3, rt::Value(ground->tiles[0])));
    EXPECT_EQ(layer->getTileAt(0, 0), ground->tiles[0]);
    // Piece indices are taken as written. The ground tiles have no format, and all six cells still
    // draw as one ground batch.
    rt::setField(*layer, "autotileData", listOfRows(2, 3, rt::Value(1)));
    EXPECT_EQ(layer->autotileData[1][2], 1);
    layer->draw(0, 0);
    EXPECT_EQ(tileBatches(*layer->graphics).size(), 1u);
}
