#pragma once
// The tiles of one scene layer: a grid of shared Tile references, the autotile piece of each
// cell and the layer's collision grid.

#include <array>
#include <unordered_map>
#include <vector>

#include "kit/display/Sprite.h"
#include "kit/display/Tilesheet.h"
#include "models/collision/Grid.h"
#include "models/scene/Tile.h"

namespace com::vennic::models {
class Scene;
}

namespace com::vennic::models::scene {

class TileLayer : public kit::Sprite {
    RT_CLASS(TileLayer)
public:
    // Bounds of a tile layer's grid, each checked on its own so that one huge side cannot slip
    // through beside a side of 0. The game's scenes are 40 x 23 tiles (1280 x 720 pixels in
    // 32-pixel tiles) and the test and benchmark scenes at most 100 x 60, so the bounds leave
    // ample room: a side of 4096 tiles is 131072 pixels in 32-pixel tiles, and a full layer of
    // MAX_CELLS cells holds about 20 MB of cell data.
    static constexpr int32_t MAX_COLUMNS = 4096;
    static constexpr int32_t MAX_ROWS = 4096;
    static constexpr int64_t MAX_CELLS = 1024 * 1024;

    // A negative count is taken as 0. Raises an rt::TextError (see checkSize) for a grid beyond the
    // bounds.
    TileLayer(int32_t layerID, int32_t zOrder, Scene* scene, int32_t numCols, int32_t numRows);

    // Raises an rt::TextError when a grid of this many columns and rows has more than MAX_COLUMNS
    // columns, MAX_ROWS rows or MAX_CELLS cells; negative counts are taken as 0. Wide enough for
    // any count that sizes held in 32-bit integers give, so callers check before narrowing.
    static void checkSize(int64_t numCols, int64_t numRows);

    int32_t layerID;
    int32_t zOrder;
    std::vector<std::vector<TileRef>> rows;          // rows[row][col]
    std::vector<std::vector<int32_t>> autotileData;  // autotile piece of each cell
    collision::GridRef grid;
    Scene* scene;  // the owning scene
    int32_t numRows;
    int32_t numCols;
    std::string blendName = "NORMAL";
    bool noTiles = true;

    // Shows the layer fully opaque again.
    virtual void reset();
    // The layer keeps no bitmap or position of its own (draw rebuilds its graphics from the cells
    // in view, and its layer places it), so these do nothing.
    virtual void clearBitmap() {}
    virtual void setPosition(double /*x*/, double /*y*/) {}

    // Turns the collision grid (when there is one) into the invisible terrain actor of the simple
    // collision mode, in the engine's terrain group.
    virtual void mountGrid();
    // Cells outside the grid are ignored. `updateAutotiles` re-chooses the pieces of the cell and
    // its eight neighbours when the old or the new tile is an autotile.
    virtual void setTileAt(int32_t row, int32_t col, const TileRef& tile,
                           bool updateAutotiles = true);
    virtual TileRef getTileAt(int32_t row, int32_t col) const;
    // Re-chooses the autotile pieces of the cell and of its eight neighbours inside the grid.
    virtual void updateAutotilesNear(int32_t row, int32_t col);
    virtual void updateAutotile(int32_t row, int32_t col);

    // Source rectangles (x, y, width, height) by tileset ID * TILESET_CACHE_MULTIPLIER + tile id,
    // kept for the whole run.
    static constexpr int64_t TILESET_CACHE_MULTIPLIER = 1000000;
    static std::unordered_map<int64_t, std::array<double, 4>> cacheSource;

    // Redraws the cells in view into the layer's graphics; x, y are the layer's camera offset in
    // image pixels. Only the visible window (plus two columns and rows) is visited. The cells are
    // gathered per tile sheet (the tileset's sheet, or an animated tile's or autotile piece's own
    // strip) and each sheet draws its cells in one batch; the record lists are kept between
    // redraws, so a redraw of the same view allocates nothing. Nothing happens before the first
    // tile is placed.
    virtual void draw(int32_t x, int32_t y);

private:
    // The cells of one sheet for the redraw under way: x, y, sheet index per cell.
    struct SheetBatch {
        kit::TilesheetRef sheet;
        std::vector<double> records;
    };
    std::vector<SheetBatch> batches_;
    size_t batchesUsed_ = 0;
    std::vector<double>& recordsFor(const kit::TilesheetRef& sheet);
};

using TileLayerRef = std::shared_ptr<TileLayer>;

}  // namespace com::vennic::models::scene
