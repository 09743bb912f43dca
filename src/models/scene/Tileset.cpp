/*
 * Loads a tileset's sheet image and builds the sheet that tile layers draw from. loadGraphics
 * fetches the image, lets each tile load its own strip, and then calls setupTilesheet.
 * setupTilesheet makes the padded copy with convertPixels and registers each present tile's
 * rectangle from getImageSourceForTile under its id in sheetMap. getImageSourceForTile must follow
 * the same layout convertPixels writes. unloadGraphics drops all of this and evicts the cached
 * image asset.
 */
#include "models/scene/Tileset.h"

#include "engine/Data.h"
#include "models/EngineLink.h"
#include "models/scene/Tile.h"
#include "rt/List.h"

namespace com::vennic::models::scene {

Tileset::Tileset(int32_t ID, int32_t atlasID, std::string name, int32_t framesAcross,
                 int32_t framesDown, int32_t tileWidth, int32_t tileHeight,
                 std::vector<TileRef> tiles)
    : Resource(ID, std::move(name), atlasID),
      framesAcross(framesAcross),
      framesDown(framesDown),
      tileWidth(tileWidth),
      tileHeight(tileHeight),
      tiles(std::move(tiles)) {
    // When the atlas is not active, pixels and tilesheet stay null until loadGraphics is called.
    if (isAtlasActive()) loadGraphics();
}

void Tileset::loadGraphics() {
    // The asset key is the one unloadGraphics erases later.
    pixels = Data::get()->getGraphicAsset(
        std::to_string(ID) + ".png",
        "assets/graphics/" + engine_link::imgBase() + "/tileset-" + std::to_string(ID) + ".png");
    for (auto& t : tiles)
        if (t) t->loadGraphics();
    // With an empty tile list, no sheet is built.
    if (!tiles.empty()) setupTilesheet();
}

void Tileset::unloadGraphics() {
    pixels = nullptr;
    tilesheet = nullptr;
    for (auto& t : tiles)
        if (t) t->unloadGraphics();
    Data::get()->resourceAssets.erase(std::to_string(ID) + ".png");
}

void Tileset::setupTilesheet() {
    // The map is cleared before the pixels check, so a missing image leaves it empty.
    sheetMap.clear();
    if (!pixels) return;
    tilesheet = std::make_shared<kit::Tilesheet>(convertPixels(*pixels));
    for (auto& t : tiles) {
        if (!t) continue;
        // Rectangles are asked for at the logical tile size. getImageSourceForTile applies the
        // scale itself.
        sheetMap[t->tileID] =
            tilesheet->addTileRect(getImageSourceForTile(t->tileID, tileWidth, tileHeight));
    }
}

kit::BitmapDataRef Tileset::convertPixels(const kit::BitmapData& bitmap) const {
    const double scale = engine_link::scale();
    // The tile size in image pixels. For example, 32 at scale 2 gives 64.
    const int32_t tw = rt::truncToInt(tileWidth * scale), th = rt::truncToInt(tileHeight * scale);
    // Only whole tiles are counted. A 200-pixel-wide image with 64-pixel tiles gives 3 across, and
    // the copy is 200 + 6 = 206 wide.
    const int32_t across = tw > 0 ? bitmap.width() / tw : 0;
    const int32_t down = th > 0 ? bitmap.height() / th : 0;
    const int32_t width = bitmap.width() + 2 * across;
    auto padded = std::make_shared<kit::BitmapData>(width, bitmap.height() + 2 * down, true, 0);
    const uint32_t* in = bitmap.pixels();
    uint32_t* out = padded->pixels();
    // For an image without transparency, every copied pixel is forced fully opaque.
    const uint32_t opaque = bitmap.transparent() ? 0 : 0xFF000000u;
    auto at = [&](int32_t x, int32_t y) -> uint32_t& {
        return out[static_cast<size_t>(y) * width + x];
    };
    for (int32_t r = 0; r < down; ++r) {
        for (int32_t c = 0; c < across; ++c) {
            // The tile's top-left corner in the copy, inside its border.
            const int32_t x0 = c * tw + 2 * c + 1, y0 = r * th + 2 * r + 1;
            for (int32_t y = 0; y < th; ++y) {
                const uint32_t* row =
                    in + static_cast<size_t>(r * th + y) * bitmap.width() + c * tw;
                for (int32_t x = 0; x < tw; ++x) at(x0 + x, y0 + y) = row[x] | opaque;
            }
            // The top and bottom border rows repeat the tile's edge rows. The side columns then
            // repeat its edge columns, and the four corner pixels are never written.
            for (int32_t x = 0; x < tw; ++x) {
                at(x0 + x, y0 - 1) = at(x0 + x, y0);
                at(x0 + x, y0 + th) = at(x0 + x, y0 + th - 1);
            }
            for (int32_t y = 0; y < th; ++y) {
                at(x0 - 1, y0 + y) = at(x0, y0 + y);
                at(x0 + tw, y0 + y) = at(x0 + tw - 1, y0 + y);
            }
        }
    }
    padded->markChanged();
    return padded;
}

kit::Rectangle Tileset::getImageSourceForTile(int32_t tileID, int32_t width, int32_t height) const {
    const double scale = engine_link::scale();
    const double w = width * scale, h = height * scale;
    TileRef t = tile(tileID);
    // framesAcross of 0 or less would divide by zero, so the rectangle falls back to (0, 0).
    if (!t || framesAcross <= 0) return kit::Rectangle(0, 0, w, h);
    // Frames run row by row. For example, with 8 across, frameIndex 10 is column 2, row 1,
    // matching the x0, y0 layout in convertPixels.
    const int32_t c = t->frameIndex % framesAcross, r = t->frameIndex / framesAcross;
    return kit::Rectangle(c * w + 2 * c + 1, r * h + 2 * r + 1, w, h);
}

namespace {
// Tile layers draw a tile at the sheet index this map gives: it is rebuilt with the sheet by
// setupTilesheet and read-only by name.
rt::Value sheetMapOf(Tileset& t) {
    return rt::Conv<std::map<int32_t, int32_t>>::to(t.sheetMap);
}
std::shared_ptr<kit::Rectangle> imageSourceOf(Tileset& t, int32_t tileID, int32_t width,
                                              int32_t height) {
    // The script receives its own copy of the rectangle.
    return t.getImageSourceForTile(tileID, width, height).clone();
}
kit::BitmapDataRef convertPixelsOf(Tileset& t, const kit::BitmapDataRef& bitmap) {
    // A null bitmap gives null.
    return bitmap ? t.convertPixels(*bitmap) : nullptr;
}
}  // namespace

RT_DEFINE_CLASS(Tileset, "com.vennic.models.scene.Tileset", Resource) {
    c.ctor<int32_t, int32_t, std::string, int32_t, int32_t, int32_t, int32_t,
           std::vector<TileRef>>();
    c.field("framesAcross", &Tileset::framesAcross);
    c.field("framesDown", &Tileset::framesDown);
    c.field("tileWidth", &Tileset::tileWidth);
    c.field("tileHeight", &Tileset::tileHeight);
    c.field("tiles", &Tileset::tiles);
    c.field("pixels", &Tileset::pixels);
    c.field("tilesheet", &Tileset::tilesheet);
    // This field is read-only, and each read converts the map anew.
    c.field("sheetMap", &sheetMapOf, nullptr);
    c.method("setupTilesheet", &Tileset::setupTilesheet);
    c.method("getImageSourceForTile", &imageSourceOf);
    c.method("convertPixels", &convertPixelsOf);
}

}  // namespace com::vennic::models::scene
