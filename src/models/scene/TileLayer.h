#pragma once
// The tiles of one scene layer: a grid of shared Tile references, the autotile piece of each
// cell and the layer's collision grid.

#include <vector>

#include "kit/display/Sprite.h"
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

    // A negative count is taken as 0. Raises an rt::TextError (see checkSize) for a grid beyond the bounds.
    TileLayer(int32_t layerID, int32_t zOrder, Scene* scene, int32_t numCols, int32_t numRows);

    // Raises an rt::TextError when a grid of this many columns and rows has more than MAX_COLUMNS
    // columns, MAX_ROWS rows or MAX_CELLS cells; negative counts are taken as 0. Wide enough for
    // any count that sizes held in 32-bit integers give, so callers check before narrowing.
    static void checkSize(int64_t numCols, int64_t numRows);

    int32_t layerID;
    int32_t zOrder;
    std::vector<std::vector<TileRef>> rows;        // rows[row][col]
    std::vector<std::vector<int32_t>> autotileData;  // autotile piece of each cell
    collision::GridRef grid;
    Scene* scene;  // the owning scene
    int32_t numRows;
    int32_t numCols;
    std::string blendName = "NORMAL";
    bool noTiles = true;

    // Cells outside the grid are ignored. `updateAutotiles` re-chooses the pieces of the cell and
    // its eight neighbours when the old or the new tile is an autotile.
    virtual void setTileAt(int32_t row, int32_t col, const TileRef& tile, bool updateAutotiles = true);
    virtual TileRef getTileAt(int32_t row, int32_t col) const;
    virtual void updateAutotile(int32_t row, int32_t col);
    // Redraws the cells in view for the layer's scroll offset (x, y) in screen pixels; the engine
    // calls it when the camera has moved or a tile has changed.
    virtual void draw(int32_t x, int32_t y) {}
};

using TileLayerRef = std::shared_ptr<TileLayer>;

}  // namespace com::vennic::models::scene
