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
    // The largest number of cells a tile layer may have; larger scenes are refused.
    static constexpr int64_t MAX_CELLS = 1024 * 1024;

    // Raises an rt::TextError for a grid of more than MAX_CELLS cells.
    TileLayer(int32_t layerID, int32_t zOrder, Scene* scene, int32_t numCols, int32_t numRows);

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
