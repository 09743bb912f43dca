#pragma once
// A tileset resource: one sheet image of equally sized tiles and its tiles by id.

#include <vector>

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
    std::vector<TileRef> tiles;  // by tile id; ids the file does not list hold null
    std::shared_ptr<kit::BitmapData> pixels;
    std::map<int32_t, int32_t> sheetMap;  // tile id -> index among the present tiles

    void loadGraphics() override;
    void unloadGraphics() override;
    // Numbers the present tiles in id order.
    virtual void setupTilesheet();

    // The tile under `id`, or null.
    TileRef tile(int32_t id) const {
        return id >= 0 && id < static_cast<int32_t>(tiles.size()) ? tiles[id] : nullptr;
    }
};

using TilesetRef = std::shared_ptr<Tileset>;

}  // namespace com::vennic::models::scene
