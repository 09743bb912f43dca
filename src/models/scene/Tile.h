#pragma once
// One tile of a tileset: collision id, metadata, position on the sheet, frame durations and, for
// an autotile, its format and one piece per distinct corner arrangement. The same Tile object
// stands in every cell that shows it.

#include <map>
#include <vector>

#include "kit/display/BitmapData.h"
#include "models/scene/AutotileFormat.h"

namespace com::vennic::models::scene {

class Tileset;

class Tile : public rt::Object {
    RT_CLASS(Tile)
public:
    using MergeSet = std::map<int32_t, int32_t>;

    Tile(int32_t tileID, int32_t collisionID, std::string metadata, int32_t frameIndex, std::vector<int32_t> durations,
         AutotileFormatRef autotileFormat, std::shared_ptr<MergeSet> autotileMergeSet, Tileset* parent);

    int32_t tileID;
    int32_t collisionID;  // negative: no collision
    std::string metadata;
    int32_t frameIndex;   // position on the sheet, row by row
    Tileset* parent;      // the owning tileset
    AutotileFormatRef autotileFormat;
    std::vector<std::shared_ptr<Tile>> autotiles;  // pieces; empty without a format
    std::shared_ptr<MergeSet> autotileMergeSet;
    std::shared_ptr<kit::BitmapData> pixels;  // own animation strip
    std::vector<int32_t> durations;
    int32_t currFrame = 0;
    int32_t currTime = 0;
    bool updateSource = false;

    // Advances the animation by one engine step of `elapsed` ms: at most one frame, once the time
    // in the frame exceeds its duration; nothing for a single-frame tile or while paused.
    virtual void update(double elapsed);
    // Loads the own strip of an animated tile or an autotile.
    virtual void loadGraphics();
    virtual void unloadGraphics();

    // Whether the tile draws from a strip of its own.
    bool hasOwnStrip() const { return durations.size() > 1 || autotileFormat != nullptr; }
    std::string stripKey() const;
};

using TileRef = std::shared_ptr<Tile>;

}  // namespace com::vennic::models::scene
