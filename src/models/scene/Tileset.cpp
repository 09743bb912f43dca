#include "models/scene/Tileset.h"

#include "engine/Data.h"
#include "models/EngineLink.h"

namespace com::vennic::models::scene {

Tileset::Tileset(int32_t ID, int32_t atlasID, std::string name, int32_t framesAcross, int32_t framesDown,
                 int32_t tileWidth, int32_t tileHeight, std::vector<TileRef> tiles)
    : Resource(ID, std::move(name), atlasID),
      framesAcross(framesAcross),
      framesDown(framesDown),
      tileWidth(tileWidth),
      tileHeight(tileHeight),
      tiles(std::move(tiles)) {
    if (isAtlasActive()) loadGraphics();
}

void Tileset::loadGraphics() {
    pixels = Data::get()->getGraphicAsset(std::to_string(ID) + ".png", "assets/graphics/" + engine_link::imgBase() +
                                                                           "/tileset-" + std::to_string(ID) + ".png");
    for (auto& t : tiles)
        if (t) t->loadGraphics();
    if (!tiles.empty()) setupTilesheet();
}

void Tileset::unloadGraphics() {
    pixels = nullptr;
    for (auto& t : tiles)
        if (t) t->unloadGraphics();
    Data::get()->resourceAssets.erase(std::to_string(ID) + ".png");
}

void Tileset::setupTilesheet() {
    sheetMap.clear();
    if (!pixels) return;
    int32_t index = 0;
    for (auto& t : tiles)
        if (t) sheetMap[t->tileID] = index++;
}

RT_DEFINE_CLASS(Tileset, "com.vennic.models.scene.Tileset", Resource) {
    c.field("framesAcross", &Tileset::framesAcross);
    c.field("framesDown", &Tileset::framesDown);
    c.field("tileWidth", &Tileset::tileWidth);
    c.field("tileHeight", &Tileset::tileHeight);
    c.field("pixels", &Tileset::pixels);
}

}  // namespace com::vennic::models::scene
