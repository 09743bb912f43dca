#pragma once
// A set of tiles cut from one image, drawn in batches. A batch is a flat list of numbers, one
// record per tile: x, y, tile index, then, as the flags select and in this order, scale
// (TILE_SCALE), rotation in radians, clockwise on screen (TILE_ROTATION), red, green, blue
// multipliers 0..1 (TILE_RGB) and alpha 0..1 (TILE_ALPHA). The tile's centre point is placed at
// (x, y) and is the pivot of scale and rotation. The blend flags choose additive, multiplying or
// screen blending for the whole batch. An incomplete last record and records naming a tile that
// does not exist are skipped.

#include <span>
#include <vector>

#include "kit/display/BitmapData.h"
#include "kit/display/Graphics.h"

namespace kit {

class Tilesheet : public rt::Object {
    RT_CLASS(Tilesheet)
public:
    static constexpr int32_t TILE_SCALE = 1;
    static constexpr int32_t TILE_ROTATION = 2;
    static constexpr int32_t TILE_RGB = 4;
    static constexpr int32_t TILE_ALPHA = 8;
    static constexpr int32_t TILE_BLEND_NORMAL = 0;
    static constexpr int32_t TILE_BLEND_ADD = 0x10000;
    static constexpr int32_t TILE_BLEND_MULTIPLY = 0x20000;
    static constexpr int32_t TILE_BLEND_SCREEN = 0x40000;

    explicit Tilesheet(BitmapDataRef image);

    struct Tile {
        double x, y, w, h;  // rectangle in the image
        double cx, cy;      // centre point inside the tile
    };

    // Adds a tile; returns its index (tiles are numbered in the order they are added).
    int32_t addTileRect(const Rectangle& rect, const PointRef& centerPoint = nullptr);
    int32_t numTiles() const { return static_cast<int32_t>(tiles_.size()); }
    const Tile* tile(int32_t index) const {
        return index >= 0 && index < numTiles() ? &tiles_[static_cast<size_t>(index)] : nullptr;
    }
    RectangleRef getTileRect(int32_t index) const;
    // Appends the batch to the graphics.
    void drawTiles(Graphics& graphics, std::span<const double> data, bool smooth = false,
                   int32_t flags = 0);
    void drawTiles(Graphics& graphics, const rt::ListRef& data, bool smooth = false,
                   int32_t flags = 0);

    // Number of values per record for the flags.
    static int recordLength(int32_t flags);

    const BitmapDataRef& image() const { return image_; }
    void setImage(BitmapDataRef image) { image_ = std::move(image); }

private:
    BitmapDataRef image_;
    std::vector<Tile> tiles_;
};

using TilesheetRef = std::shared_ptr<Tilesheet>;

}  // namespace kit
