#include "models/collision/Grid.h"

#include "models/GameModel.h"

namespace com::vennic::models::collision {

Grid::Grid(int32_t width, int32_t height, int32_t tileWidth, int32_t tileHeight, int32_t x, int32_t y)
    : Hitbox(), tileWidth(tileWidth), tileHeight(tileHeight) {
    if (width == 0 || height == 0 || tileWidth == 0 || tileHeight == 0)
        throw rt::TextError("Illegal Grid, sizes cannot be 0.");
    columns = width / tileWidth;
    rows = height / tileHeight;
    _width = width;
    _height = height;
    _x = x;
    _y = y;
    groupID = GameModel::TERRAIN_ID;
    data.resize(rows > 0 ? rows : 0);
}

void Grid::setTile(int32_t column, int32_t row, bool solid) {
    if (column < 0 || row < 0 || column >= columns || row >= rows) return;
    auto& r = data[row];
    if (static_cast<int32_t>(r.size()) <= column) r.resize(column + 1, false);
    r[column] = solid;
}

bool Grid::getTile(int32_t column, int32_t row) const {
    if (column < 0 || row < 0 || column >= columns || row >= rows) return false;
    const auto& r = data[row];
    return column < static_cast<int32_t>(r.size()) && r[column];
}

RT_DEFINE_CLASS(Grid, "com.vennic.models.collision.Grid", Hitbox) {
    c.field("usePositions", &Grid::usePositions);
    c.field("columns", &Grid::columns);
    c.field("rows", &Grid::rows);
    c.method("setTile", &Grid::setTile);
    c.method("getTile", &Grid::getTile);
}

}  // namespace com::vennic::models::collision
