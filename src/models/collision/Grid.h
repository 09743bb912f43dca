#pragma once
// A grid of solid tiles: the collision of a tile layer.

#include <vector>

#include "models/collision/Hitbox.h"

namespace com::vennic::models::collision {

class Grid : public Hitbox {
    RT_CLASS(Grid)
public:
    // Raises "Illegal Grid, sizes cannot be 0." when a size is 0.
    Grid(int32_t width, int32_t height, int32_t tileWidth, int32_t tileHeight, int32_t x = 0, int32_t y = 0);

    bool usePositions = false;
    int32_t columns;
    int32_t rows;
    std::vector<std::vector<bool>> data;  // rows; a row grows when a cell is set
    int32_t tileWidth;
    int32_t tileHeight;

    // Cells outside the grid are ignored.
    virtual void setTile(int32_t column, int32_t row, bool solid = true);
    virtual bool getTile(int32_t column, int32_t row) const;
};

using GridRef = std::shared_ptr<Grid>;

}  // namespace com::vennic::models::collision
