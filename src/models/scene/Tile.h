#pragma once
// One tile of a tileset: collision id, metadata, position on the sheet, frame durations and, for
// an autotile, its format and one piece per distinct corner arrangement. The same Tile object
// stands in every cell that shows it.

#include <map>
#include <memory>
#include <vector>

#include "kit/display/BitmapData.h"
#include "kit/display/Tilesheet.h"
#include "models/scene/AutotileFormat.h"

namespace com::vennic::models::scene {

class Tileset;

// The tileset a tile belongs to, held without owning it (the tileset owns its tiles). It reads as
// none once that tileset is gone, so that a tile made by name for a tileset that was dropped
// afterwards has no parent rather than a dangling one. Made from the tileset's plain pointer,
// which a shared pointer owns.
class TilesetLink {
public:
    TilesetLink(Tileset* tileset);  // NOLINT(google-explicit-constructor): reads like the pointer
    Tileset* get() const { return life_.expired() ? nullptr : tileset_; }
    Tileset* operator->() const { return get(); }
    Tileset& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    Tileset* tileset_;
    std::weak_ptr<const rt::Object> life_;
};

class Tile : public rt::Object {
    RT_CLASS(Tile)
public:
    using MergeSet = std::map<int32_t, int32_t>;

    Tile(int32_t tileID, int32_t collisionID, std::string metadata, int32_t frameIndex,
         std::vector<int32_t> durations, AutotileFormatRef autotileFormat,
         std::shared_ptr<MergeSet> autotileMergeSet, Tileset* parent);

    int32_t tileID;
    int32_t collisionID;  // negative: no collision
    std::string metadata;
    int32_t frameIndex;  // position on the sheet, row by row
    TilesetLink parent;  // the owning tileset
    AutotileFormatRef autotileFormat;
    std::vector<std::shared_ptr<Tile>> autotiles;  // pieces; empty without a format
    std::shared_ptr<MergeSet> autotileMergeSet;
    std::shared_ptr<kit::BitmapData> pixels;  // own animation strip
    std::vector<int32_t> durations;
    int32_t currFrame = 0;
    int32_t currTime = 0;
    bool updateSource = false;
    kit::TilesheetRef data;  // the own strip as a sheet, one entry per frame

    // Advances the animation by one engine step of `elapsed` ms: at most one frame, once the time
    // in the frame exceeds its duration; nothing for a single-frame tile or while paused.
    virtual void update(double elapsed);
    // The current frame's rectangle in the own strip (frames side by side, no gap), for a logical
    // tile size of w x h.
    virtual kit::Rectangle getSource(int32_t w, int32_t h) const;
    // Loads the own strip of an animated tile, or builds the strips of an autotile's pieces.
    virtual void loadGraphics();
    virtual void unloadGraphics();
    // Makes `bitmap` the own strip, with one sheet entry per frame; nothing for no bitmap.
    virtual void loadAnimationPixels(const kit::BitmapDataRef& bitmap);
    // One strip per piece of `format`, in piece order, each frame assembled from the four
    // quarter cells its corners name. The quarters cover the whole cell, also for odd cell
    // sizes; a piece without corners stays empty (transparent).
    virtual std::vector<kit::BitmapDataRef> createAutotileAnimations(
        const kit::BitmapData& bitmap, const AutotileFormat& format) const;

    // Whether the tile draws from a strip of its own.
    bool hasOwnStrip() const { return durations.size() > 1 || autotileFormat != nullptr; }
    std::string stripKey() const;
};

using TileRef = std::shared_ptr<Tile>;

}  // namespace com::vennic::models::scene
