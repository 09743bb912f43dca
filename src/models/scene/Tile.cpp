#include "models/scene/Tile.h"

#include <cmath>

#include "engine/Data.h"
#include "models/EngineLink.h"
#include "models/GameModel.h"
#include "models/scene/Tileset.h"

namespace com::vennic::models::scene {

Tile::Tile(int32_t tileID, int32_t collisionID, std::string metadata, int32_t frameIndex,
           std::vector<int32_t> durations, AutotileFormatRef autotileFormat, std::shared_ptr<MergeSet> autotileMergeSet,
           Tileset* parent)
    : tileID(tileID),
      collisionID(collisionID),
      metadata(std::move(metadata)),
      frameIndex(frameIndex),
      parent(parent),
      durations(std::move(durations)) {
    bool atlasActive = false;
    if (parent) {
        auto& atlases = GameModel::get()->atlases;
        auto it = atlases.find(parent->atlasID);
        atlasActive = it != atlases.end() && it->second && it->second->active;
    }
    if (autotileFormat) {
        this->autotileFormat = autotileFormat;
        this->autotileMergeSet = std::move(autotileMergeSet);
        for (int32_t i = 0; i < autotileFormat->autotileArrayLength; ++i)
            autotiles.push_back(std::make_shared<Tile>(tileID, collisionID, this->metadata, frameIndex, this->durations,
                                                       nullptr, nullptr, parent));
    }
    if (atlasActive) loadGraphics();
    currFrame = 0;
    currTime = 0;
    updateSource = false;
}

std::string Tile::stripKey() const {
    return std::to_string(parent ? parent->ID : 0) + "-" + std::to_string(tileID) + ".png";
}

void Tile::update(double elapsed) {
    if (durations.size() == 1 || durations.empty() || engine_link::paused()) return;
    currTime += static_cast<int32_t>(std::floor(elapsed));
    if (currTime > durations[currFrame]) {
        currTime -= durations[currFrame];
        currFrame = (currFrame + 1) % static_cast<int32_t>(durations.size());
        updateSource = true;
    }
}

void Tile::loadGraphics() {
    if (!hasOwnStrip() || !parent) return;
    std::string path = "assets/graphics/" + engine_link::imgBase() + "/tileset-" + std::to_string(parent->ID) + "-" +
                       std::to_string(tileID) + ".png";
    auto bitmap = Data::get()->getGraphicAsset(stripKey(), path);
    if (autotileFormat) {
        for (auto& piece : autotiles) piece->pixels = bitmap;
    } else {
        pixels = bitmap;
    }
}

void Tile::unloadGraphics() {
    pixels = nullptr;
    for (auto& piece : autotiles) piece->pixels = nullptr;
    if (durations.size() > 1 || !autotiles.empty()) Data::get()->resourceAssets.erase(stripKey());
}

RT_DEFINE_CLASS(Tile, "com.vennic.models.scene.Tile", rt::Object) {
    c.field("tileID", &Tile::tileID);
    c.field("collisionID", &Tile::collisionID);
    c.field("metadata", &Tile::metadata);
    c.field("frameIndex", &Tile::frameIndex);
    c.field("currFrame", &Tile::currFrame);
    c.field("currTime", &Tile::currTime);
    c.field("updateSource", &Tile::updateSource);
    c.method("update", &Tile::update);
}

}  // namespace com::vennic::models::scene
