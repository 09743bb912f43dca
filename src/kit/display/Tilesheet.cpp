/*
 * Collects tile rectangles with their pivots, and turns batches given as native spans or runtime
 * lists into tile commands on a Graphics object. The script entry points turn a null rectangle
 * into -1 and a null graphics into a no-op.
 */
#include "kit/display/Tilesheet.h"

namespace kit {

Tilesheet::Tilesheet(BitmapDataRef image) : image_(std::move(image)) {}

int32_t Tilesheet::addTileRect(const Rectangle& rect, const PointRef& centerPoint) {
    // Without a centre point the pivot is the tile's top-left corner.
    Tile t{rect.x, rect.y, rect.width, rect.height, 0, 0};
    if (centerPoint) {
        t.cx = centerPoint->x;
        t.cy = centerPoint->y;
    }
    tiles_.push_back(t);
    // The new tile is the last one, so its index is the count minus one; the first tile added is
    // 0.
    return numTiles() - 1;
}

RectangleRef Tilesheet::getTileRect(int32_t index) const {
    const Tile* t = tile(index);
    if (!t) return nullptr;
    return std::make_shared<Rectangle>(t->x, t->y, t->w, t->h);
}

// Three base values: x, y and tile index. For example, TILE_SCALE | TILE_RGB gives 3 + 1 + 3 = 7
// values per record; blend flags add none.
int Tilesheet::recordLength(int32_t flags) {
    int n = 3;
    if (flags & TILE_SCALE) n += 1;
    if (flags & TILE_ROTATION) n += 1;
    if (flags & TILE_RGB) n += 3;
    if (flags & TILE_ALPHA) n += 1;
    return n;
}

void Tilesheet::drawTiles(Graphics& graphics, std::span<const double> data, bool smooth,
                          int32_t flags) {
    // shared_from_this needs the sheet to be held by a shared_ptr already, since the Graphics call
    // takes it as a shared pointer.
    graphics.drawTiles(std::static_pointer_cast<Tilesheet>(shared_from_this()), data, smooth,
                       flags);
}

void Tilesheet::drawTiles(Graphics& graphics, const rt::ListRef& data, bool smooth, int32_t flags) {
    std::vector<double> values;
    if (data) {
        values.reserve(static_cast<size_t>(data->size()));
        // Each item is converted to a double; a null list becomes an empty batch.
        for (const auto& v : data->items()) values.push_back(rt::Conv<double>::from(v));
    }
    drawTiles(graphics, std::span<const double>(values), smooth, flags);
}

namespace {
void drawTilesOf(Tilesheet& t, GraphicsRef g, rt::ListRef data, bool smooth, int32_t flags) {
    if (g) t.drawTiles(*g, data, smooth, flags);
}
int32_t addTileRectOf(Tilesheet& t, RectangleRef r, PointRef centre) {
    return r ? t.addTileRect(*r, centre) : -1;
}
}  // namespace

RT_DEFINE_CLASS(Tilesheet, "kit.Tilesheet", rt::Object) {
    c.ctor<BitmapDataRef>();
    c.method("addTileRect", &addTileRectOf);
    c.method("drawTiles", &drawTilesOf);
    c.method("getTileRect", &Tilesheet::getTileRect);
}

}  // namespace kit
