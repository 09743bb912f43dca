#pragma once
// A grid of solid tiles: the collision of a tile layer. Cells are found by dividing a pixel
// position by the tile size and truncating toward zero; the grid's actor sits at the scene
// origin, so a hitbox is tested at its scene position.

#include <vector>

#include "models/collision/Hitbox.h"

namespace com::vennic::models::collision {

class Grid : public Hitbox {
    RT_CLASS(Grid)
public:
    // Raises "Illegal Grid, sizes cannot be 0." when a size is 0.
    Grid(int32_t width, int32_t height, int32_t tileWidth, int32_t tileHeight, int32_t x = 0,
         int32_t y = 0);

    bool usePositions = false;  // the tile operations take pixel positions instead of cells
    int32_t columns;
    int32_t rows;
    std::vector<std::vector<bool>> data;  // rows; a row grows when a cell is set
    kit::Rectangle _tile;

    int32_t get_tileWidth() const { return static_cast<int32_t>(_tile.width); }
    int32_t get_tileHeight() const { return static_cast<int32_t>(_tile.height); }

    // Cells outside the grid are ignored.
    virtual void setTile(int32_t column = 0, int32_t row = 0, bool solid = true);
    virtual void clearTile(int32_t column = 0, int32_t row = 0) { setTile(column, row, false); }
    virtual bool getTile(int32_t column = 0, int32_t row = 0) const;
    // Whether the cell lies inside the grid.
    virtual bool checkTile(int32_t column, int32_t row) const;
    virtual void setRect(int32_t column = 0, int32_t row = 0, int32_t width = 1, int32_t height = 1,
                         bool solid = true);
    virtual void clearRect(int32_t column = 0, int32_t row = 0, int32_t width = 1,
                           int32_t height = 1) {
        setRect(column, row, width, height, false);
    }
    bool collideMask(Mask& other) override;
    bool collideHitbox(Hitbox& other) override;
    // Pixel masks cannot be tested against grids: traced, false.
    virtual bool collidePixelmask(Pixelmask& other);
    virtual void squareProjection(const kit::Point& axis, kit::Point& point) const;

private:
    bool cellAt(int32_t column, int32_t row) const;
    // The first solid cell of the box (row by row, column by column), scene pixels relative to
    // the grid; false when none.
    bool firstSolidCell(double x, double y, double w, double h, int32_t& column,
                        int32_t& row) const;
};

using GridRef = std::shared_ptr<Grid>;

}  // namespace com::vennic::models::collision
