/*
 * Holds the tile grid of a scene layer and draws it. setTileAt writes a cell and, when an autotile
 * is involved, re-chooses the pieces of the 3 x 3 block around it from which neighbours hold a
 * different tile. draw visits only the cells in view, refreshes each tile's entry in the shared
 * cacheSource, and appends an (x, y, sheet index) record to one batch per tile sheet, then draws
 * each batch with one call. The constructor checks the size before it allocates anything. The
 * script bindings at the end reject a written grid of the wrong shape.
 */
#include "models/scene/TileLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/Engine.h"
#include "models/Actor.h"
#include "models/EngineLink.h"
#include "models/GameModel.h"
#include "models/Scene.h"
#include "models/actor/Group.h"
#include "models/scene/Autotile.h"
#include "models/scene/Tileset.h"
#include "rt/MemberAccess.h"
#include "utils/Utils.h"

namespace com::vennic::models::scene {

namespace {
// Neighbour bit and its (column, row) offset.
struct FlagPoint {
    int32_t flag, dc, dr;
};
// updateAutotile adds the flag of every neighbour inside the grid that holds a different Tile
// object, and the sum indexes the format's animIndex.
constexpr FlagPoint FLAG_POINTS[] = {
    {Autotile::CORNER_TL, -1, -1}, {Autotile::CORNER_TR, 1, -1}, {Autotile::CORNER_BR, 1, 1},
    {Autotile::CORNER_BL, -1, 1},  {Autotile::SIDE_L, -1, 0},    {Autotile::SIDE_T, 0, -1},
    {Autotile::SIDE_R, 1, 0},      {Autotile::SIDE_B, 0, 1},
};
}  // namespace

void TileLayer::checkSize(int64_t numCols, int64_t numRows) {
    // Negative counts are clamped before the test, so -5 x 10 is checked as 0 x 10. The product is
    // taken in 64 bits: 4096 x 4096 = 16777216 does not overflow and fails the MAX_CELLS limit of
    // 1048576.
    int64_t cols = std::max<int64_t>(0, numCols), rows = std::max<int64_t>(0, numRows);
    if (cols > MAX_COLUMNS || rows > MAX_ROWS || cols * rows > MAX_CELLS) {
        // The message shows the counts as the caller passed them, negatives included.
        throw rt::TextError("a tile layer of " + std::to_string(numCols) + " x " +
                            std::to_string(numRows) + " cells is too large (at most " +
                            std::to_string(MAX_COLUMNS) + " columns, " + std::to_string(MAX_ROWS) +
                            " rows and " + std::to_string(MAX_CELLS) + " cells)");
    }
}

void TileLayer::mountGrid() {
    Engine* engine = Engine::engine;
    // Without a collision grid or a running engine, nothing is mounted.
    if (!grid || !engine) return;
    // The actor spans the grid's own width and height and uses the grid itself as its shape, with
    // no physics body.
    auto terrain = std::make_shared<Actor>(
        engine, utils::Utils::INTEGER_MAX, GameModel::TERRAIN_ID, 0, 0, engine->getTopLayer(),
        grid->_width, grid->_height, nullptr, rt::StrMap::make(), nullptr, nullptr, false, true,
        false, false, ActorShape{std::static_pointer_cast<collision::Mask>(grid)}, -1,
        Engine::NO_PHYSICS);
    terrain->name = "Terrain";
    terrain->typeID = -1;
    terrain->visible = false;
    terrain->ignoreGravity = true;
    // If the engine has no terrain group, the actor is not added to any group.
    if (auto group = engine->getGroup(GameModel::TERRAIN_ID)) group->addChild(rt::Value(terrain));
}

TileLayer::TileLayer(int32_t layerID, int32_t zOrder, Scene* scene, int32_t numCols,
                     int32_t numRows)
    : layerID(layerID),
      zOrder(zOrder),
      scene(scene),
      numRows(std::max(0, numRows)),
      numCols(std::max(0, numCols)) {
    // The members are already clamped, but the rows are allocated only after this check, so a grid
    // that is too large throws before anything is allocated.
    checkSize(numCols, numRows);
    // Each row is sized in place: a grid without rows allocates nothing, however many columns.
    rows.resize(this->numRows);
    // autotileData has exactly the same shape as rows. Every cell starts as a null tile with piece
    // 0.
    autotileData.resize(this->numRows);
    for (auto& row : rows) row.resize(this->numCols);
    for (auto& row : autotileData) row.assign(this->numCols, 0);
}

TileRef TileLayer::getTileAt(int32_t row, int32_t col) const {
    // A cell outside the grid reads as null, the same as an empty cell.
    if (row < 0 || row >= numRows || col < 0 || col >= numCols) return nullptr;
    return rows[row][col];
}

void TileLayer::setTileAt(int32_t row, int32_t col, const TileRef& tile, bool updateAutotiles) {
    if (row < 0 || row >= numRows || col < 0 || col >= numCols) return;
    // noTiles only changes from true to false here. Clearing every cell back to null does not set
    // it again.
    if (noTiles && tile) noTiles = false;
    if (updateAutotiles) {
        // The old tile must be read before it is overwritten. Replacing one plain tile with
        // another plain tile skips the neighbour update.
        const TileRef& old = rows[row][col];
        updateAutotiles = (old && !old->autotiles.empty()) || (tile && !tile->autotiles.empty());
    }
    rows[row][col] = tile;
    // The piece goes back to 0. updateAutotilesNear then sets a real piece only if the new tile is
    // an autotile.
    autotileData[row][col] = 0;
    if (updateAutotiles) updateAutotilesNear(row, col);
}

void TileLayer::updateAutotilesNear(int32_t row, int32_t col) {
    // The 3 x 3 block is clipped to the grid. At cell (0, 0), only four cells are visited.
    for (int32_t r = row - 1; r <= row + 1; ++r)
        for (int32_t c = col - 1; c <= col + 1; ++c)
            if (r >= 0 && r < numRows && c >= 0 && c < numCols) updateAutotile(r, c);
}

void TileLayer::reset() {
    // Only the alpha is restored.
    alpha = 1;
}

void TileLayer::updateAutotile(int32_t row, int32_t col) {
    TileRef tile = getTileAt(row, col);
    // Cells that are not autotiles keep the piece setTileAt gave them, which is 0.
    if (!tile || tile->autotiles.empty() || !tile->autotileFormat) return;
    int32_t flags = 0;
    for (const FlagPoint& fp : FLAG_POINTS) {
        int32_t r = row + fp.dr, c = col + fp.dc;
        // A neighbour outside the grid adds no flag, so an autotile at the border joins the edge
        // as if it continued. An empty neighbour counts as different, because its pointer is null.
        bool outside = r < 0 || r >= numRows || c < 0 || c >= numCols;
        if (!outside && rows[r][c].get() != tile.get()) flags += fp.flag;
    }
    // animIndex maps the flag sum to a piece index. draw checks that index against the tile's
    // pieces before using it.
    autotileData[row][col] = tile->autotileFormat->animIndex[flags];
}

// This cache is shared by every layer and is not cleared anywhere in this file.
std::unordered_map<int64_t, std::array<double, 4>> TileLayer::cacheSource;

namespace {
// Any name other than these three, including "NORMAL", draws with normal blending.
int32_t blendFlag(const std::string& blendName) {
    if (blendName == "ADD") return kit::Tilesheet::TILE_BLEND_ADD;
    if (blendName == "MULTIPLY") return kit::Tilesheet::TILE_BLEND_MULTIPLY;
    if (blendName == "SCREEN") return kit::Tilesheet::TILE_BLEND_SCREEN;
    return kit::Tilesheet::TILE_BLEND_NORMAL;
}
}  // namespace

// Searches only the batches used in this redraw. A slot left from an earlier redraw is reused with
// its records cleared but their capacity kept, so batches_ only ever grows.
std::vector<double>& TileLayer::recordsFor(const kit::TilesheetRef& sheet) {
    for (size_t i = 0; i < batchesUsed_; ++i)
        if (batches_[i].sheet == sheet) return batches_[i].records;
    if (batchesUsed_ == batches_.size()) batches_.emplace_back();
    SheetBatch& batch = batches_[batchesUsed_++];
    batch.sheet = sheet;
    batch.records.clear();
    return batch.records;
}

void TileLayer::draw(int32_t x, int32_t y) {
    if (noTiles) return;
    // The graphics are cleared before the scene check, so a layer with no scene or a zero tile
    // size draws nothing rather than a stale frame.
    graphics->clear();
    if (!scene || scene->tileWidth <= 0 || scene->tileHeight <= 0) return;
    const int32_t tw = scene->tileWidth, th = scene->tileHeight;
    const double scale = engine_link::scale();
    // The absolute offset is taken in game pixels and then in whole tiles. For example, x = -200
    // at scale 2 with 32-pixel tiles gives 200 / 2 / 32 = 3.125, so c0 = 3.
    const int32_t c0 = rt::truncToInt(std::abs(static_cast<double>(x)) / scale / tw);
    const int32_t r0 = rt::truncToInt(std::abs(static_cast<double>(y)) / scale / th);
    // The screen width in tiles plus 2 covers partly visible tiles at both edges. For example,
    // 1280 / 32 + 2 gives c0 + 42, clamped to numCols. A start past the grid leaves the loop
    // empty.
    const int32_t endCol =
        std::min<int64_t>(numCols, int64_t{c0} + engine_link::screenWidth() / tw + 2);
    const int32_t endRow =
        std::min<int64_t>(numRows, int64_t{r0} + engine_link::screenHeight() / th + 2);

    batchesUsed_ = 0;
    // The sheet whose list took the last cell: neighbouring cells mostly share it.
    const kit::Tilesheet* lastSheet = nullptr;
    std::vector<double>* lastRecords = nullptr;
    for (int32_t row = r0; row < endRow; ++row) {
        const std::vector<TileRef>& cells = rows[row];
        for (int32_t col = c0; col < endCol; ++col) {
            const Tile* tile = cells[col].get();
            // A tile whose tileset is gone is skipped.
            if (!tile || !tile->parent) continue;
            const Tileset& tileset = *tile->parent;
            // For example, tileset 3 and tile 17 give the key 3000017.
            const int64_t key = tileset.ID * TILESET_CACHE_MULTIPLIER + tile->tileID;
            auto cached = cacheSource.find(key);
            // The entry is computed once and recomputed only when the tile marks its source as
            // stale.
            if (cached == cacheSource.end() || tile->updateSource) {
                auto keep = [&](const kit::Rectangle& r) {
                    cacheSource.insert_or_assign(
                        key, std::array<double, 4>{r.x, r.y, r.width, r.height});
                };
                // Plain tiles use their rectangle on the tileset's padded sheet. Tiles with their
                // own strip use getSource, and only these have updateSource cleared.
                if (!tile->pixels && tile->autotiles.empty()) {
                    keep(tileset.getImageSourceForTile(tile->tileID, tw, th));
                } else {
                    keep(tile->getSource(tw, th));
                    // `tile` points to a const Tile, so the flag is cleared through the cell's
                    // shared pointer.
                    cells[col]->updateSource = false;
                }
            }
            // An autotile cell shows its piece, at the frame of the tile itself: the frame loop
            // advances whole tiles only.
            const Tile* shown = tile;
            if (!tile->autotiles.empty()) {
                // If the piece index is out of range, the cell falls back to drawing the tile
                // itself.
                const int32_t piece = autotileData[row][col];
                if (piece >= 0 && piece < static_cast<int32_t>(tile->autotiles.size()))
                    shown = tile->autotiles[piece].get();
            }
            const kit::TilesheetRef* sheet;
            double index;
            if (shown->data) {
                sheet = &shown->data;
                index = tile->currFrame;
            } else {
                // With no sheet, as after unloadGraphics, the cell is skipped.
                if (!tileset.tilesheet) continue;
                sheet = &tileset.tilesheet;
                auto it = tileset.sheetMap.find(shown->tileID);
                // A tile id missing from sheetMap is drawn at sheet entry 0.
                index = it == tileset.sheetMap.end() ? 0 : it->second;
            }
            // Only a change of sheet pays for the search in recordsFor.
            if (sheet->get() != lastSheet) {
                lastSheet = sheet->get();
                lastRecords = &recordsFor(*sheet);
            }
            // Positions are in image pixels. For example, column 5 with 32-pixel tiles at scale 2
            // is drawn at x = 320.
            lastRecords->push_back(col * tw * scale);
            lastRecords->push_back(row * th * scale);
            lastRecords->push_back(index);
        }
    }
    const bool smooth = engine_link::antialias();
    const int32_t flags = blendFlag(blendName);
    // Sheets are drawn in the order they first appeared among the visited cells, so a later sheet
    // draws over an earlier one.
    for (size_t i = 0; i < batchesUsed_; ++i) {
        SheetBatch& batch = batches_[i];
        batch.sheet->drawTiles(*graphics, batch.records, smooth, flags);
        batch.sheet = nullptr;  // the graphics hold the sheet now; the layer keeps only the list
    }
}

namespace {
// A layer made by name for the scene a script holds (anything else counts as none: the layer then
// draws nothing). A grid beyond the bounds raises, and the call by name answers none.
TileLayerRef layerByName(int32_t layerID, int32_t zOrder, std::shared_ptr<Scene> scene,
                         int32_t numCols, int32_t numRows) {
    // The layer keeps only the raw pointer, so it does not keep the scene alive.
    return std::make_shared<TileLayer>(layerID, zOrder, scene.get(), numCols, numRows);
}

// The cells and their autotile pieces are read and written at [row][col] for every cell inside
// numRows x numCols without a further check, so a grid written by name must have that shape: any
// other is traced and leaves the layer as it was. The size itself is the constructor's.
template <auto Member>
void writeGrid(TileLayer& l, const rt::Value& v) {
    // The whole value is converted first. The layer is changed only after the shape check passes.
    auto grid = rt::Conv<std::remove_reference_t<decltype(l.*Member)>>::from(v);
    // For example, a 40 x 23 layer accepts only 23 rows of 40 cells each.
    const bool fits = grid.size() == static_cast<size_t>(l.numRows) &&
                      std::all_of(grid.begin(), grid.end(), [&](const auto& row) {
                          return row.size() == static_cast<size_t>(l.numCols);
                      });
    if (!fits) {
        rt::trace("TileLayer", 0,
                  "A grid written by name must have " + std::to_string(l.numRows) + " rows of " +
                      std::to_string(l.numCols) + " cells; the layer is left as it was");
        return;
    }
    l.*Member = std::move(grid);
}
}  // namespace

RT_DEFINE_CLASS(TileLayer, "com.vennic.models.scene.TileLayer", kit::Sprite) {
    c.ctor(&layerByName);
    c.field("layerID", &TileLayer::layerID);
    c.field("zOrder", &TileLayer::zOrder);
    c.field("rows", &rt::readMember<&TileLayer::rows>, &writeGrid<&TileLayer::rows>);
    c.field("autotileData", &rt::readMember<&TileLayer::autotileData>,
            &writeGrid<&TileLayer::autotileData>);
    c.field("grid", &TileLayer::grid);
    c.property(
        "scene",
        [](TileLayer& l) -> rt::Ref {
            // Returns an owning reference while the scene is alive, and null once it is gone.
            return l.scene ? l.scene->weak_from_this().lock() : nullptr;
        },
        +[](TileLayer& l, std::shared_ptr<Scene> s) { l.scene = s.get(); });
    // These are read-only by name, because the cell vectors were sized from them.
    c.field("numRows", &rt::readMember<&TileLayer::numRows>, nullptr);
    c.field("numCols", &rt::readMember<&TileLayer::numCols>, nullptr);
    c.field("blendName", &TileLayer::blendName);
    c.field("noTiles", &TileLayer::noTiles);
    c.staticProperty("TILESET_CACHE_MULTIPLIER",
                     [] { return static_cast<int32_t>(TileLayer::TILESET_CACHE_MULTIPLIER); });
    c.method("reset", &TileLayer::reset);
    c.method("clearBitmap", &TileLayer::clearBitmap);
    c.method("setPosition", &TileLayer::setPosition);
    c.method("mountGrid", &TileLayer::mountGrid);
    c.method("setTileAt", &TileLayer::setTileAt);
    c.method("getTileAt", &TileLayer::getTileAt);
    c.method("updateAutotilesNear", &TileLayer::updateAutotilesNear);
    c.method("updateAutotile", &TileLayer::updateAutotile);
    c.method("draw", &TileLayer::draw);
}

}  // namespace com::vennic::models::scene
