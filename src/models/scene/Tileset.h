#pragma once
// A tileset resource: one sheet image of equally sized tiles and its tiles by id. Tiles are drawn
// from a padded copy of the sheet in which every tile has a one-pixel border repeating its own
// edge, so that scaled or smoothed drawing never samples a neighbouring tile.

#include <vector>

#include "kit/display/Tilesheet.h"
#include "models/Resource.h"
#include "models/scene/Tile.h"

namespace com::vennic::models::scene {

class Tileset : public Resource {
    RT_CLASS(Tileset)
public:
    // Loads the sheet when the atlas is active.
    Tileset(int32_t ID, int32_t atlasID, std::string name, int32_t framesAcross, int32_t framesDown,
            int32_t tileWidth, int32_t tileHeight, std::vector<TileRef> tiles);

    int32_t framesAcross;
    int32_t framesDown;
    int32_t tileWidth;
    int32_t tileHeight;
    std::vector<TileRef> tiles;               // by tile id; ids the file does not list hold null
    std::shared_ptr<kit::BitmapData> pixels;  // the sheet as loaded
    kit::TilesheetRef tilesheet;  // over the padded copy of pixels, one entry per present tile
    std::map<int32_t, int32_t> sheetMap;  // tile id -> index in tilesheet

    void loadGraphics() override;
    void unloadGraphics() override;
    // Rebuilds tilesheet and sheetMap from pixels: the present tiles in id order.
    virtual void setupTilesheet();
    // The padded copy of a sheet image (see the class comment); the border's corner pixels stay 0.
    virtual kit::BitmapDataRef convertPixels(const kit::BitmapData& bitmap) const;
    // The rectangle of a tile in the padded copy, for a logical tile size of width x height; a tile
    // id the tileset does not hold gives the same size at (0, 0).
    virtual kit::Rectangle getImageSourceForTile(int32_t tileID, int32_t width,
                                                 int32_t height) const;

    // The tile under `id`, or null.
    TileRef tile(int32_t id) const {
        return id >= 0 && id < static_cast<int32_t>(tiles.size()) ? tiles[id] : nullptr;
    }
};

using TilesetRef = std::shared_ptr<Tileset>;

}  // namespace com::vennic::models::scene
