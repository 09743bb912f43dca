#pragma once
// A surface of ARGB pixels (straight, not premultiplied alpha) kept in memory. Sizes are checked
// before anything is allocated: each side 0..16384 and at most 64 mega-pixels; anything else
// throws a TextError naming the size. Opaque surfaces (transparent = false) keep alpha at 255.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "kit/geom/ColorTransform.h"
#include "kit/geom/Matrix.h"
#include "kit/geom/Point.h"
#include "kit/geom/Rectangle.h"

namespace kit {

class DisplayObject;
class BitmapData;

// A drawing device that keeps surfaces whose newest pixels it drew into its own texture (a GL
// device drawing with BitmapData::draw). The surface's memory is then stale; the store copies the
// texture back when the CPU reads or writes the surface, and only then.
class SurfaceStore {
public:
    virtual ~SurfaceStore() = default;
    // Writes the texture's pixels into `out` (straight ARGB, rows from the top); the surface is
    // then no longer held by the store.
    virtual void readBack(const BitmapData& surface, uint32_t* out) = 0;
    // Fills a rectangle (already clipped to the surface) of the texture with the ARGB colour;
    // false when the store cannot, and the caller fills the memory instead.
    virtual bool fill(BitmapData& surface, int32_t x, int32_t y, int32_t w, int32_t h,
                      uint32_t argb) = 0;
    // The surface is going away or dropping its pixels: its texture need not be read back.
    virtual void forget(const BitmapData& surface) = 0;
};

class BitmapData : public rt::Object {
    RT_CLASS(BitmapData)
public:
    static constexpr int32_t kMaxSide = 16384;
    static constexpr int64_t kMaxPixels = 64LL * 1024 * 1024;

    // fillColor is ARGB; the default is opaque white.
    BitmapData(int32_t width, int32_t height, bool transparent = true, int32_t fillColor = -1);
    ~BitmapData() override;

    // Reads a PNG file; throws a TextError naming the file when it is missing or not a valid PNG.
    static std::shared_ptr<BitmapData> load(const std::string& path);
    // Decodes PNG bytes; `name` is used in the error message.
    static std::shared_ptr<BitmapData> loadFromBytes(std::span<const uint8_t> bytes,
                                                     const std::string& name);
    // Encodes as PNG (RGBA, 8 bits per channel).
    std::vector<uint8_t> encodePng() const;
    // Writes a PNG file; throws a TextError naming the file when it cannot be written.
    void savePng(const std::string& path) const;

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    bool transparent() const { return transparent_; }
    RectangleRef rect() const { return std::make_shared<Rectangle>(0, 0, width_, height_); }

    // 0xRRGGBB of a pixel; 0 outside the surface.
    int32_t getPixel(int32_t x, int32_t y) const;
    // 0xAARRGGBB (as a signed Int) of a pixel; 0 outside the surface.
    int32_t getPixel32(int32_t x, int32_t y) const;
    // Keeps the pixel's alpha; outside the surface nothing happens.
    void setPixel(int32_t x, int32_t y, int32_t rgb);
    void setPixel32(int32_t x, int32_t y, int32_t argb);
    void fillRect(const Rectangle& rect, int32_t argb);
    // Copies a rectangle of src to destPoint; with mergeAlpha the source is blended over the
    // destination, otherwise it replaces it. alphaBitmap/alphaPoint are accepted and ignored.
    void copyPixels(const BitmapData& src, const Rectangle& srcRect, const Point& destPoint,
                    const std::shared_ptr<BitmapData>& alphaBitmap = nullptr,
                    const std::shared_ptr<Point>& alphaPoint = nullptr, bool mergeAlpha = false);
    // Copies one channel (1 red, 2 green, 4 blue, 8 alpha) of src into one channel of this.
    void copyChannel(const BitmapData& src, const Rectangle& srcRect, const Point& destPoint,
                     int32_t sourceChannel, int32_t destChannel);
    // Tests (pixel & mask) op (threshold & mask) for each pixel of src's rectangle; matching
    // pixels become `color` at the destination, the others the source pixel when copySource.
    // op is one of "<", "<=", ">", ">=", "==", "!=". Returns the number of matching pixels.
    int32_t threshold(const BitmapData& src, const Rectangle& srcRect, const Point& destPoint,
                      const std::string& op, int32_t threshold, int32_t color = 0,
                      int32_t mask = -1, bool copySource = false);
    // The pixels of a rectangle as bytes A, R, G, B per pixel, rows top to bottom.
    std::vector<uint8_t> getPixels(const Rectangle& rect) const;
    // Writes pixels in the form getPixels gives; stops at the end of the bytes.
    void setPixels(const Rectangle& rect, std::span<const uint8_t> bytes);
    void colorTransform(const Rectangle& rect, const ColorTransform& ct);
    // Renders a display object (with its children) or another surface into this one.
    void draw(const std::shared_ptr<rt::Object>& source, const MatrixRef& matrix = nullptr,
              const ColorTransformRef& colorTransform = nullptr, const std::string& blendMode = "",
              const RectangleRef& clipRect = nullptr, bool smoothing = false);
    std::shared_ptr<BitmapData> clone() const;
    // Frees the pixels; the surface then has size 0 x 0.
    void dispose();
    void lock() {}
    void unlock() {}

    // Direct access for the renderer and loaders (row-major ARGB). Pixels a device drew into its
    // texture are read back first.
    uint32_t* pixels() {
        syncFromStore();
        return pixels_.data();
    }
    const uint32_t* pixels() const {
        syncFromStore();
        return pixels_.data();
    }
    uint32_t pixel(int32_t x, int32_t y) const {
        syncFromStore();
        return pixels_[size_t(y) * width_ + x];
    }
    // Called by a store that has just drawn into its texture of this surface: the texture now
    // holds the newest pixels (the version changes; the memory is read back on demand).
    void markDrawnBy(SurfaceStore* store);
    // The store holding this surface's newest pixels, or nullptr when the memory has them.
    SurfaceStore* store() const { return store_; }
    // Call after writing through pixels() so that textures are refreshed.
    void markChanged() { ++version_; }
    uint64_t version() const { return version_; }
    // A number unique to this surface for the life of the process (texture caches key on it).
    uint64_t id() const { return id_; }
    // Set by a drawing device once it made a texture of this surface; only then is the surface's
    // release reported to takeReleasedBitmapIds().
    void setUploaded() const { uploaded_ = true; }

private:
    BitmapData(int32_t width, int32_t height, bool transparent, std::vector<uint32_t> pixels);
    void clampAlpha();
    void syncFromStore() const {
        if (store_) readBackFromStore();
    }
    void readBackFromStore() const;

    int32_t width_;
    int32_t height_;
    bool transparent_;
    std::vector<uint32_t> pixels_;
    uint64_t version_ = 1;
    uint64_t id_;
    mutable bool uploaded_ = false;
    mutable SurfaceStore* store_ = nullptr;
};

using BitmapDataRef = std::shared_ptr<BitmapData>;

// Ids of surfaces destroyed or disposed since the last call (texture caches drop them).
std::vector<uint64_t> takeReleasedBitmapIds();

}  // namespace kit
