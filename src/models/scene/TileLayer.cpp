#include "models/scene/TileLayer.h"

#include "models/scene/Autotile.h"

namespace com::vennic::models::scene {

namespace {
// Neighbour bit and its (column, row) offset.
struct FlagPoint {
    int32_t flag, dc, dr;
};
constexpr FlagPoint FLAG_POINTS[] = {
    {Autotile::CORNER_TL, -1, -1}, {Autotile::CORNER_TR, 1, -1}, {Autotile::CORNER_BR, 1, 1},
    {Autotile::CORNER_BL, -1, 1},  {Autotile::SIDE_L, -1, 0},    {Autotile::SIDE_T, 0, -1},
    {Autotile::SIDE_R, 1, 0},      {Autotile::SIDE_B, 0, 1},
};
}  // namespace

void TileLayer::checkSize(int64_t numCols, int64_t numRows) {
    int64_t cols = std::max<int64_t>(0, numCols), rows = std::max<int64_t>(0, numRows);
    if (cols > MAX_COLUMNS || rows > MAX_ROWS || cols * rows > MAX_CELLS) {
        throw rt::TextError("a tile layer of " + std::to_string(numCols) + " x " + std::to_string(numRows) +
                            " cells is too large (at most " + std::to_string(MAX_COLUMNS) + " columns, " +
                            std::to_string(MAX_ROWS) + " rows and " + std::to_string(MAX_CELLS) + " cells)");
    }
}

TileLayer::TileLayer(int32_t layerID, int32_t zOrder, Scene* scene, int32_t numCols, int32_t numRows)
    : layerID(layerID), zOrder(zOrder), scene(scene), numRows(std::max(0, numRows)), numCols(std::max(0, numCols)) {
    checkSize(numCols, numRows);
    // Each row is sized in place: a grid without rows allocates nothing, however many columns.
    rows.resize(this->numRows);
    autotileData.resize(this->numRows);
    for (auto& row : rows) row.resize(this->numCols);
    for (auto& row : autotileData) row.assign(this->numCols, 0);
}

TileRef TileLayer::getTileAt(int32_t row, int32_t col) const {
    if (row < 0 || row >= numRows || col < 0 || col >= numCols) return nullptr;
    return rows[row][col];
}

void TileLayer::setTileAt(int32_t row, int32_t col, const TileRef& tile, bool updateAutotiles) {
    if (row < 0 || row >= numRows || col < 0 || col >= numCols) return;
    if (noTiles && tile) noTiles = false;
    if (updateAutotiles) {
        const TileRef& old = rows[row][col];
        updateAutotiles = (old && !old->autotiles.empty()) || (tile && !tile->autotiles.empty());
    }
    rows[row][col] = tile;
    autotileData[row][col] = 0;
    if (updateAutotiles) {
        for (int32_t r = row - 1; r <= row + 1; ++r)
            for (int32_t c = col - 1; c <= col + 1; ++c)
                if (r >= 0 && r < numRows && c >= 0 && c < numCols) updateAutotile(r, c);
    }
}

void TileLayer::updateAutotile(int32_t row, int32_t col) {
    TileRef tile = getTileAt(row, col);
    if (!tile || tile->autotiles.empty() || !tile->autotileFormat) return;
    int32_t flags = 0;
    for (const FlagPoint& fp : FLAG_POINTS) {
        int32_t r = row + fp.dr, c = col + fp.dc;
        bool outside = r < 0 || r >= numRows || c < 0 || c >= numCols;
        if (!outside && rows[r][c].get() != tile.get()) flags += fp.flag;
    }
    autotileData[row][col] = tile->autotileFormat->animIndex[flags];
}

RT_DEFINE_CLASS(TileLayer, "com.vennic.models.scene.TileLayer", kit::Sprite) {
    c.field("layerID", &TileLayer::layerID);
    c.field("zOrder", &TileLayer::zOrder);
    c.field("numRows", &TileLayer::numRows);
    c.field("numCols", &TileLayer::numCols);
    c.field("noTiles", &TileLayer::noTiles);
    c.method("getTileAt", &TileLayer::getTileAt);
    c.method("updateAutotile", &TileLayer::updateAutotile);
}

}  // namespace com::vennic::models::scene
