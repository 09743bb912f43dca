#include "models/scene/Tile.h"

#include <algorithm>
#include <cmath>

#include "engine/Data.h"
#include "models/EngineLink.h"
#include "models/GameModel.h"
#include "models/scene/Tileset.h"
#include "rt/List.h"
#include "rt/Map.h"

namespace com::vennic::models::scene {

TilesetLink::TilesetLink(Tileset* tileset)
    : tileset_(tileset), life_(tileset ? tileset->weak_from_this() : std::weak_ptr<rt::Object>()) {}

Tile::Tile(int32_t tileID, int32_t collisionID, std::string metadata, int32_t frameIndex,
           std::vector<int32_t> durations, AutotileFormatRef autotileFormat,
           std::shared_ptr<MergeSet> autotileMergeSet, Tileset* parent)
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
        // One piece per piece of the format; a piece count written by name beyond the corner
        // sets the format holds makes no pieces that could never be drawn.
        const int32_t pieces = std::min<int64_t>(autotileFormat->autotileArrayLength,
                                                 autotileFormat->animCorners.size());
        for (int32_t i = 0; i < pieces; ++i)
            autotiles.push_back(std::make_shared<Tile>(tileID, collisionID, this->metadata,
                                                       frameIndex, this->durations, nullptr,
                                                       nullptr, parent));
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

kit::Rectangle Tile::getSource(int32_t w, int32_t h) const {
    const double scale = engine_link::scale();
    return kit::Rectangle(currFrame * w * scale, 0, w * scale, h * scale);
}

void Tile::loadGraphics() {
    if (!hasOwnStrip() || !parent) return;
    std::string path = "assets/graphics/" + engine_link::imgBase() + "/tileset-" +
                       std::to_string(parent->ID) + "-" + std::to_string(tileID) + ".png";
    auto bitmap = Data::get()->getGraphicAsset(stripKey(), path);
    if (autotileFormat) {
        if (!bitmap) return;
        std::vector<kit::BitmapDataRef> strips = createAutotileAnimations(*bitmap, *autotileFormat);
        for (size_t i = 0; i < strips.size() && i < autotiles.size(); ++i)
            autotiles[i]->loadAnimationPixels(strips[i]);
    } else {
        loadAnimationPixels(bitmap);
    }
}

void Tile::loadAnimationPixels(const kit::BitmapDataRef& bitmap) {
    if (!bitmap) return;
    pixels = bitmap;
    data = std::make_shared<kit::Tilesheet>(bitmap);
    const int32_t w = parent ? parent->tileWidth : 0, h = parent ? parent->tileHeight : 0;
    for (size_t i = 0; i < durations.size(); ++i) {
        currFrame = static_cast<int32_t>(i);
        data->addTileRect(getSource(w, h));
    }
}

namespace {
// The rectangle of one quarter cell: half-cell column px and row py of the frame that starts at
// x = offset. Half columns alternate hw and cw - hw pixels, so that the quarters of a cell of odd
// size still meet its edges; w x h is the size to take.
kit::Rectangle quarterRect(const kit::Point& corner, int32_t offset, int32_t cw, int32_t ch,
                           int32_t hw, int32_t hh, int32_t w, int32_t h) {
    const int32_t px = rt::truncToInt(corner.x), py = rt::truncToInt(corner.y);
    auto start = [](int32_t half, int32_t whole, int32_t halfSize) {
        const int32_t cell = half >= 0 ? half / 2 : (half - 1) / 2;
        return cell * whole + (half - 2 * cell) * halfSize;
    };
    return kit::Rectangle(offset + start(px, cw, hw), start(py, ch, hh), w, h);
}
}  // namespace

std::vector<kit::BitmapDataRef> Tile::createAutotileAnimations(const kit::BitmapData& bitmap,
                                                               const AutotileFormat& format) const {
    const int32_t n = std::max<int32_t>(1, static_cast<int32_t>(durations.size()));
    const int32_t cw = format.tilesAcross > 0 ? bitmap.width() / n / format.tilesAcross : 0;
    const int32_t ch = format.tilesDown > 0 ? bitmap.height() / format.tilesDown : 0;
    const int32_t hw = cw / 2, hh = ch / 2;
    std::vector<kit::BitmapDataRef> strips;
    for (const CornersRef& corners : format.animCorners) {
        auto strip =
            std::make_shared<kit::BitmapData>(std::max(1, cw * n), std::max(1, ch), true, 0);
        strips.push_back(strip);
        if (!corners || cw <= 0 || ch <= 0) continue;
        for (int32_t f = 0; f < n; ++f) {
            const int32_t offset = f * format.tilesAcross * cw;
            const int32_t left = f * cw;
            struct Quarter {
                const kit::PointRef& corner;
                int32_t dx, dy, w, h;
            };
            for (const Quarter& q : {Quarter{corners->tl, left, 0, hw, hh},
                                     Quarter{corners->tr, left + hw, 0, cw - hw, hh},
                                     Quarter{corners->br, left + hw, hh, cw - hw, ch - hh},
                                     Quarter{corners->bl, left, hh, hw, ch - hh}}) {
                if (!q.corner) continue;
                strip->copyPixels(bitmap, quarterRect(*q.corner, offset, cw, ch, hw, hh, q.w, q.h),
                                  kit::Point(q.dx, q.dy));
            }
        }
    }
    return strips;
}

void Tile::unloadGraphics() {
    pixels = nullptr;
    data = nullptr;
    for (auto& piece : autotiles) {
        piece->pixels = nullptr;
        piece->data = nullptr;
    }
    if (durations.size() > 1 || !autotiles.empty()) Data::get()->resourceAssets.erase(stripKey());
}

namespace {
// Kept in step by the constructor and the graphics load: the owning tileset, the format and its
// pieces (a tile layer picks a piece by the format's table) and the durations (currFrame
// indexes them, the strip has one frame each) are read-only by name.
rt::Value parentOf(Tile& t) {
    return rt::Conv<Tileset*>::to(t.parent.get());
}
rt::Value formatOf(Tile& t) {
    return rt::Value(t.autotileFormat);
}
rt::Value piecesOf(Tile& t) {
    return rt::Conv<std::vector<TileRef>>::to(t.autotiles);
}
rt::Value durationsOf(Tile& t) {
    return rt::Conv<std::vector<int32_t>>::to(t.durations);
}
rt::Value mergeSetOf(Tile& t) {
    return t.autotileMergeSet ? rt::Conv<Tile::MergeSet>::to(*t.autotileMergeSet) : rt::Value();
}
// An integer-keyed map; anything else is none.
std::shared_ptr<Tile::MergeSet> mergeSetFrom(const rt::Value& v) {
    return v.as<rt::IntMap>() ? std::make_shared<Tile::MergeSet>(rt::Conv<Tile::MergeSet>::from(v))
                              : nullptr;
}
void setMergeSet(Tile& t, const rt::Value& v) {
    t.autotileMergeSet = mergeSetFrom(v);
}
// The frame shown indexes the durations and the strip's frames: a frame written by name is
// clamped to those the tile has (0 for a tile without durations).
rt::Value frameOf(Tile& t) {
    return rt::Value(t.currFrame);
}
void setFrame(Tile& t, const rt::Value& v) {
    const int32_t last = std::max<int32_t>(0, static_cast<int32_t>(t.durations.size()) - 1);
    t.currFrame = std::clamp(rt::Conv<int32_t>::from(v), 0, last);
    t.updateSource = true;
}
// A tile made by name from what a script holds: the durations as a list, the merge set as an
// integer-keyed map, the format and the tileset as objects (anything else counts as none).
TileRef tileByName(int32_t tileID, int32_t collisionID, std::string metadata, int32_t frameIndex,
                   std::vector<int32_t> durations, AutotileFormatRef autotileFormat,
                   rt::Value autotileMergeSet, std::shared_ptr<Tileset> parent) {
    return std::make_shared<Tile>(tileID, collisionID, std::move(metadata), frameIndex,
                                  std::move(durations), std::move(autotileFormat),
                                  mergeSetFrom(autotileMergeSet), parent.get());
}
std::shared_ptr<kit::Rectangle> sourceOf(Tile& t, int32_t w, int32_t h) {
    return t.getSource(w, h).clone();
}
std::vector<kit::BitmapDataRef> autotileAnimationsOf(Tile& t, const kit::BitmapDataRef& bitmap,
                                                     const AutotileFormatRef& format) {
    if (!bitmap || !format) return {};
    return t.createAutotileAnimations(*bitmap, *format);
}
}  // namespace

RT_DEFINE_CLASS(Tile, "com.vennic.models.scene.Tile", rt::Object) {
    c.ctor(&tileByName);
    c.field("tileID", &Tile::tileID);
    c.field("collisionID", &Tile::collisionID);
    c.field("metadata", &Tile::metadata);
    c.field("frameIndex", &Tile::frameIndex);
    c.field("parent", &parentOf, nullptr);
    c.field("autotileFormat", &formatOf, nullptr);
    c.field("autotiles", &piecesOf, nullptr);
    c.field("autotileMergeSet", &mergeSetOf, &setMergeSet);
    c.field("pixels", &Tile::pixels);
    c.field("durations", &durationsOf, nullptr);
    c.field("currFrame", &frameOf, &setFrame);
    c.field("currTime", &Tile::currTime);
    c.field("updateSource", &Tile::updateSource);
    c.field("data", &Tile::data);
    c.method("update", &Tile::update);
    c.method("getSource", &sourceOf);
    c.method("loadGraphics", &Tile::loadGraphics);
    c.method("unloadGraphics", &Tile::unloadGraphics);
    c.method("loadAnimationPixels", &Tile::loadAnimationPixels);
    c.method("createAutotileAnimations", &autotileAnimationsOf);
}

}  // namespace com::vennic::models::scene
