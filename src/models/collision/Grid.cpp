/*
 * Implements a tile grid collision mask in the terrain group: a table of solid flags over tiles of
 * fixed size. Tiles are addressed by column and row, or by pixel position when usePositions is
 * set, which truncates the position into a cell first. Rows grow as tiles are set, and unset cells
 * read as empty. Collision tests scan the cells under the other shape's rectangle and stop at the
 * first solid one.
 */
#include "models/collision/Grid.h"

#include "models/Actor.h"
#include "models/GameModel.h"
#include "models/collision/Pixelmask.h"
#include "rt/MemberAccess.h"

namespace com::vennic::models::collision {

namespace {
int32_t cellOf(double position, double size) {
    // Truncates toward zero: position 70 with size 32 gives cell 2.
    return static_cast<int32_t>(position / size);
}
}  // namespace

Grid::Grid(int32_t width, int32_t height, int32_t tileWidth, int32_t tileHeight, int32_t x,
           int32_t y)
    : Hitbox() {
    setClass(GRID, "com.vennic.models.collision.Grid", &fullChecks);
    // Zero sizes are rejected before they can divide; a remainder is dropped, so width 100 with
    // tiles of 32 gives 3 columns.
    if (width == 0 || height == 0 || tileWidth == 0 || tileHeight == 0)
        throw rt::TextError("Illegal Grid, sizes cannot be 0.");
    columns = width / tileWidth;
    rows = height / tileHeight;
    _tile.setTo(0, 0, tileWidth, tileHeight);
    _width = width;
    _height = height;
    _x = x;
    _y = y;
    groupID = GameModel::TERRAIN_ID;
    // Only the rows are made; each starts empty and setTile lengthens it on demand.
    data.resize(rows > 0 ? rows : 0);
}

bool Grid::checkTile(int32_t column, int32_t row) const {
    return column >= 0 && row >= 0 && column < columns && row < rows;
}

bool Grid::cellAt(int32_t column, int32_t row) const {
    if (!checkTile(column, row)) return false;
    const auto& r = data[row];
    // A row shorter than column means the cell was never set, so it counts as empty.
    return column < static_cast<int32_t>(r.size()) && r[column];
}

void Grid::setTile(int32_t column, int32_t row, bool solid) {
    if (usePositions) {
        column = cellOf(column, _tile.width);
        row = cellOf(row, _tile.height);
    }
    if (!checkTile(column, row)) return;
    auto& r = data[row];
    if (static_cast<int32_t>(r.size()) <= column) r.resize(column + 1, false);
    r[column] = solid;
}

bool Grid::getTile(int32_t column, int32_t row) const {
    if (usePositions) {
        column = cellOf(column, _tile.width);
        row = cellOf(row, _tile.height);
    }
    return cellAt(column, row);
}

void Grid::setRect(int32_t column, int32_t row, int32_t width, int32_t height, bool solid) {
    bool positions = usePositions;
    if (positions) {
        column = cellOf(column, _tile.width);
        row = cellOf(row, _tile.height);
        width = cellOf(width, _tile.width);
        height = cellOf(height, _tile.height);
    }
    // The converted values are cell indices, so position mode is turned off while setTile runs and
    // then restored; otherwise each index would be divided by the tile size again. Width 50 with
    // tiles of 32 becomes one cell.
    usePositions = false;
    for (int32_t r = row; r < row + height; ++r)
        for (int32_t c = column; c < column + width; ++c) setTile(c, r, solid);
    usePositions = positions;
}

bool Grid::firstSolidCell(double x, double y, double w, double h, int32_t& column,
                          int32_t& row) const {
    // Covers pixels x to x + w - 1, so a rectangle ending on a tile edge stays out of the next
    // tile: x 40, w 24, tiles of 32 give column 1 only. The scan goes row by row, left to right.
    int32_t c0 = cellOf(x, _tile.width), c1 = cellOf(x + w - 1, _tile.width);
    int32_t r0 = cellOf(y, _tile.height), r1 = cellOf(y + h - 1, _tile.height);
    for (int32_t r = r0; r <= r1; ++r)
        for (int32_t c = c0; c <= c1; ++c)
            if (cellAt(c, r)) {
                column = c;
                row = r;
                return true;
            }
    return false;
}

bool Grid::collideHitbox(Hitbox& other) {
    int32_t c, r;
    if (!firstSolidCell(other.sceneX(), other.sceneY(), other._width, other._height, c, r))
        return false;
    // lastBounds gets that cell in the grid's own pixel coordinates, and the other hitbox records
    // the grid's group as what it hit.
    lastBounds.setTo(c * _tile.width, r * _tile.height, _tile.width, _tile.height);
    other.lastColID = groupID;
    return true;
}

bool Grid::collideMask(Mask& other) {
    const Actor* b = other.parent;
    if (!b || !parent) return false;
    int32_t c, r;
    // Uses the other actor's position relative to this grid's actor, with its cached size;
    // lastBounds is not written, and a missing actor on either side means no collision.
    return firstSolidCell(b->colX - parent->colX, b->colY - parent->colY, b->cacheWidth,
                          b->cacheHeight, c, r);
}

bool Grid::collidePixelmask(Pixelmask&) {
    rt::trace("Grid", __LINE__,
              "Pixelmasks will not work in one of the collision types on this platform.");
    // Always false.
    return false;
}

void Grid::squareProjection(const kit::Point& axis, kit::Point& point) const {
    // The interval is the smaller and the larger of the axis's two components.
    point.x = std::min(axis.x, axis.y);
    point.y = std::max(axis.x, axis.y);
}

namespace {
void squareProjectionByName(Grid& g, const kit::PointRef& axis, const kit::PointRef& point) {
    if (axis && point) g.squareProjection(*axis, *point);
}
}  // namespace

RT_DEFINE_CLASS(Grid, "com.vennic.models.collision.Grid", Hitbox) {
    c.ctor<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t>();
    c.field("usePositions", &Grid::usePositions);
    c.field("columns", &Grid::columns);
    c.field("rows", &Grid::rows);
    c.method("setTile", &Grid::setTile);
    c.method("clearTile", &Grid::clearTile);
    c.method("getTile", &Grid::getTile);
    c.method("checkTile", &Grid::checkTile);
    c.method("setRect", &Grid::setRect);
    c.method("clearRect", &Grid::clearRect);
    c.method("get_tileWidth", &Grid::get_tileWidth);
    c.method("get_tileHeight", &Grid::get_tileHeight);
    // The cells are found by the tile size: it is fixed at construction, read-only by name.
    c.field("_tile", &rt::readCopy<&Grid::_tile>, nullptr);
    c.property("tileWidth", &Grid::get_tileWidth);
    c.property("tileHeight", &Grid::get_tileHeight);
    c.method("collidePixelmask", &testByName<Grid, Pixelmask, &Grid::collidePixelmask>);
    c.method("squareProjection", &squareProjectionByName);
}

}  // namespace com::vennic::models::collision
