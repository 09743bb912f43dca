/*
 * Holds ARGB surfaces in memory, and carries out their pixel operations, their PNG reading and
 * writing, and their runtime binding. Writes to memory raise version_ so that textures made from
 * the surface get refreshed. A device that drew into its own texture sets store_, and
 * syncFromStore then reads that texture back before the memory is next read or written. Ids come
 * from a shared atomic counter. The ids of uploaded surfaces are queued under a mutex when those
 * surfaces are destroyed or disposed, and they stay there until takeReleasedBitmapIds collects
 * them. libpng reports an error by writing its message into a string and jumping back to the
 * setjmp in the decoder or the encoder.
 */
#include "kit/display/BitmapData.h"

#include <png.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>

#include "kit/display/DisplayObject.h"
#include "kit/render/SurfaceDraw.h"

namespace kit {

namespace {

// Starts at 1 and is atomic, so surfaces created on different threads still get distinct ids.
std::atomic<uint64_t> nextId{1};
std::mutex releasedMutex;
// Filled by the destructor and dispose, emptied by takeReleasedBitmapIds; always accessed under
// releasedMutex.
std::vector<uint64_t> releasedIds;

void noteReleased(uint64_t id) {
    std::lock_guard<std::mutex> lock(releasedMutex);
    releasedIds.push_back(id);
}

// The area is multiplied in 64 bits. For example, 16384 x 16384 passes the side test but gives
// 268435456 pixels, which is more than 67108864, so it throws.
void checkSize(int32_t w, int32_t h) {
    if (w < 0 || h < 0 || w > BitmapData::kMaxSide || h > BitmapData::kMaxSide ||
        int64_t(w) * h > BitmapData::kMaxPixels)
        throw rt::TextError("Invalid BitmapData size " + std::to_string(w) + " x " +
                            std::to_string(h));
}

// Integer pixel rectangle clipped to a surface, with the matching source offset.
struct Span2 {
    // Source origin (sx, sy), destination origin (dx, dy) and the size (w, h) left after clipping.
    int32_t sx, sy, dx, dy, w, h;
};

// Clips a copy of srcRect (in src) to destPoint (in dst) against both surfaces.
bool clipCopy(int32_t srcW, int32_t srcH, int32_t dstW, int32_t dstH, const Rectangle& r,
              const Point& p, Span2& out) {
    // floor, rather than a plain cast, sends -0.5 to -1 instead of 0, so fractional negative
    // coordinates clip consistently.
    int32_t sx = static_cast<int32_t>(std::floor(r.x)), sy = static_cast<int32_t>(std::floor(r.y));
    int32_t w = static_cast<int32_t>(std::floor(r.width)),
            h = static_cast<int32_t>(std::floor(r.height));
    int32_t dx = static_cast<int32_t>(std::floor(p.x)), dy = static_cast<int32_t>(std::floor(p.y));
    if (w <= 0 || h <= 0) return false;
    // A negative start on either side moves the other side forward by the same amount and shortens
    // the run, and the run is then capped by what is left in both surfaces. For example, s=-3,
    // d=2, len=10, sMax=20, dMax=100 gives s=0, d=5, len=7.
    auto clip = [](int32_t& s, int32_t& d, int32_t& len, int32_t sMax, int32_t dMax) {
        if (s < 0) {
            d -= s;
            len += s;
            s = 0;
        }
        if (d < 0) {
            s -= d;
            len += d;
            d = 0;
        }
        len = std::min({len, sMax - s, dMax - d});
    };
    // The x and y axes are clipped independently.
    clip(sx, dx, w, srcW, dstW);
    clip(sy, dy, h, srcH, dstH);
    // The rectangle fell wholly outside one of the surfaces, so callers do nothing.
    if (w <= 0 || h <= 0) return false;
    out = {sx, sy, dx, dy, w, h};
    return true;
}

// Straight-alpha "source over destination".
uint32_t blendOver(uint32_t src, uint32_t dst) {
    // Alpha is the top byte.
    uint32_t sa = src >> 24;
    // An opaque or fully transparent source needs no arithmetic.
    if (sa == 255) return src;
    if (sa == 0) return dst;
    uint32_t da = dst >> 24;
    // Alpha is kept multiplied by 255 to stay in integers. With sa=128 and da=255: 32640 + 32385 =
    // 65025.
    uint32_t outA = sa * 255 + da * (255 - sa);  // scaled by 255
    if (outA == 0) return 0;
    // Alpha-weighted average of one channel, rounded by adding half the divisor. With sa=128,
    // da=255, s=255 and d=0: (8323200 + 32512) / 65025 = 128.
    auto ch = [&](int shift) {
        uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        uint32_t v = (s * sa * 255 + d * da * (255 - sa) + outA / 2) / outA;
        return std::min<uint32_t>(v, 255);
    };
    // Divides the scaled alpha by 255 with rounding: 65025 becomes 255.
    return ((outA + 127) / 255) << 24 | ch(16) << 16 | ch(8) << 8 | ch(0);
}

// Maps a channel flag to its bit position in 0xAARRGGBB. Combined flags such as 3 get -1.
int channelShift(int32_t channel) {
    switch (channel) {
        case 1:
            return 16;
        case 2:
            return 8;
        case 4:
            return 0;
        case 8:
            return 24;
        default:
            return -1;
    }
}

}  // namespace

// Swapping under the lock hands over the queued ids and leaves the queue empty, so a call never
// returns an id already returned.
std::vector<uint64_t> takeReleasedBitmapIds() {
    std::lock_guard<std::mutex> lock(releasedMutex);
    std::vector<uint64_t> out;
    out.swap(releasedIds);
    return out;
}

// The id is taken in the initialiser list before checkSize runs, so a rejected size still uses up
// an id.
BitmapData::BitmapData(int32_t width, int32_t height, bool transparent, int32_t fillColor)
    : width_(width), height_(height), transparent_(transparent), id_(nextId++) {
    checkSize(width, height);
    uint32_t fill = static_cast<uint32_t>(fillColor);
    // Opaque surfaces force alpha to 255. For example, fill 0x00FF0000 becomes 0xFFFF0000.
    if (!transparent) fill |= 0xFF000000u;
    pixels_.assign(size_t(width) * size_t(height), fill);
}

// Takes the vector as it is, with no size check and no alpha clamp. Callers pass width * height
// pixels.
BitmapData::BitmapData(int32_t width, int32_t height, bool transparent, std::vector<uint32_t> px)
    : width_(width),
      height_(height),
      transparent_(transparent),
      pixels_(std::move(px)),
      id_(nextId++) {}

BitmapData::~BitmapData() {
    // The store must not read back into an object that is going away.
    if (store_) store_->forget(*this);
    // Only surfaces a device turned into a texture are reported, so caches hear only of ids they
    // may hold.
    if (uploaded_) noteReleased(id_);
}

void BitmapData::clampAlpha() {
    if (transparent_) return;
    for (auto& p : pixels_) p |= 0xFF000000u;
}

void BitmapData::markDrawnBy(SurfaceStore* store) {
    // The memory is now stale until syncFromStore reads the texture back.
    store_ = store;
    ++version_;
}

void BitmapData::readBackFromStore() const {
    SurfaceStore* store = store_;
    // Cleared before the read-back, so a syncFromStore reached during it does not read back again.
    store_ = nullptr;
    // The object is const to its readers, but its memory is a cache of the texture.
    auto* self = const_cast<BitmapData*>(this);
    store->readBack(*this, self->pixels_.data());
    // The texture may carry alpha below 255, so the opaque rule is restored. The version is not
    // raised because memory now matches the texture.
    self->clampAlpha();
}

int32_t BitmapData::getPixel(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    syncFromStore();
    // pixel() returns the full ARGB value, and the mask drops alpha.
    return static_cast<int32_t>(pixel(x, y) & 0xFFFFFF);
}

int32_t BitmapData::getPixel32(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // pixel() syncs by itself. Alpha of 0x80 or more gives a negative result.
    return static_cast<int32_t>(pixel(x, y));
}

void BitmapData::setPixel(int32_t x, int32_t y, int32_t rgb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Syncing first clears store_, so a later read-back cannot overwrite this write.
    syncFromStore();
    uint32_t& p = pixels_[size_t(y) * width_ + x];
    // Keeps alpha. For example, p=0x80112233 and rgb=0xAABBCC give 0x80AABBCC.
    p = (p & 0xFF000000u) | (static_cast<uint32_t>(rgb) & 0xFFFFFF);
    ++version_;
}

void BitmapData::setPixel32(int32_t x, int32_t y, int32_t argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    syncFromStore();
    uint32_t v = static_cast<uint32_t>(argb);
    if (!transparent_) v |= 0xFF000000u;
    pixels_[size_t(y) * width_ + x] = v;
    ++version_;
}

void BitmapData::fillRect(const Rectangle& rect, int32_t argb) {
    Span2 s;
    // Clipping the surface against itself, with the point at the rectangle's corner, leaves the
    // rectangle cut to the surface.
    if (!clipCopy(width_, height_, width_, height_, rect, Point(rect.x, rect.y), s)) return;
    uint32_t v = static_cast<uint32_t>(argb);
    if (!transparent_) v |= 0xFF000000u;
    // A surface whose pixels are in a device's texture is filled there.
    if (store_ && store_->fill(*this, s.dx, s.dy, s.w, s.h, v)) return;
    syncFromStore();
    for (int32_t y = 0; y < s.h; ++y)
        std::fill_n(&pixels_[size_t(s.dy + y) * width_ + s.dx], s.w, v);
    ++version_;
}

void BitmapData::copyPixels(const BitmapData& src, const Rectangle& srcRect, const Point& destPoint,
                            const std::shared_ptr<BitmapData>&, const std::shared_ptr<Point>&,
                            bool mergeAlpha) {
    Span2 s;
    if (!clipCopy(src.width_, src.height_, width_, height_, srcRect, destPoint, s)) return;
    // Both surfaces need their newest pixels in memory before rows are read or written.
    src.syncFromStore();
    syncFromStore();
    // Rows through a temporary so that copying a surface onto itself works.
    std::vector<uint32_t> row(static_cast<size_t>(s.w));
    // When a surface is copied onto itself with the destination below the source, rows go
    // bottom-up. Otherwise, with sy=0 and dy=1, row 1 would be overwritten before it is read.
    bool forward = &src != this || s.dy <= s.sy;
    for (int32_t i = 0; i < s.h; ++i) {
        int32_t y = forward ? i : s.h - 1 - i;
        const uint32_t* in = &src.pixels_[size_t(s.sy + y) * src.width_ + s.sx];
        std::copy(in, in + s.w, row.begin());
        uint32_t* out = &pixels_[size_t(s.dy + y) * width_ + s.dx];
        for (int32_t x = 0; x < s.w; ++x) {
            uint32_t v = row[size_t(x)];
            // An opaque source counts as alpha 255 whatever its memory holds.
            if (!src.transparent_) v |= 0xFF000000u;
            // Only a transparent source is blended; an opaque one already replaces the
            // destination.
            if (mergeAlpha && src.transparent_) v = blendOver(v, out[x]);
            if (!transparent_) v |= 0xFF000000u;
            out[x] = v;
        }
    }
    ++version_;
}

void BitmapData::copyChannel(const BitmapData& src, const Rectangle& srcRect,
                             const Point& destPoint, int32_t sourceChannel, int32_t destChannel) {
    int ss = channelShift(sourceChannel), ds = channelShift(destChannel);
    // Unknown channel flags make the call do nothing.
    if (ss < 0 || ds < 0) return;
    // Alpha written into an opaque surface would be forced back to 255, so it is skipped.
    if (ds == 24 && !transparent_) return;
    Span2 s;
    if (!clipCopy(src.width_, src.height_, width_, height_, srcRect, destPoint, s)) return;
    // Only the destination is synced here; src.pixel() syncs on each call.
    syncFromStore();
    for (int32_t y = 0; y < s.h; ++y)
        for (int32_t x = 0; x < s.w; ++x) {
            uint32_t v = (src.pixel(s.sx + x, s.sy + y) >> ss) & 0xFF;
            uint32_t& d = pixels_[size_t(s.dy + y) * width_ + s.dx + x];
            // Replaces one byte. For example, ds=8 and v=0x7F clear bits 8 to 15 and set them to
            // 0x7F.
            d = (d & ~(0xFFu << ds)) | (v << ds);
        }
    ++version_;
}

int32_t BitmapData::threshold(const BitmapData& src, const Rectangle& srcRect,
                              const Point& destPoint, const std::string& op, int32_t thresholdV,
                              int32_t color, int32_t mask, bool copySource) {
    Span2 s;
    if (!clipCopy(src.width_, src.height_, width_, height_, srcRect, destPoint, s)) return 0;
    src.syncFromStore();
    syncFromStore();
    // The threshold is masked like the pixels. The default mask of -1 compares whole pixels as
    // unsigned values, so 0xFF000000 is greater than 0x00FFFFFF.
    uint32_t m = static_cast<uint32_t>(mask), t = static_cast<uint32_t>(thresholdV) & m;
    auto test = [&](uint32_t v) -> bool {
        if (op == "<") return v < t;
        if (op == "<=") return v <= t;
        if (op == ">") return v > t;
        if (op == ">=") return v >= t;
        if (op == "==") return v == t;
        if (op == "!=") return v != t;
        // With an unknown op nothing matches: the count is 0, and with copySource every source
        // pixel is copied.
        return false;
    };
    int32_t count = 0;
    std::vector<uint32_t> srcCopy;
    const BitmapData* from = &src;
    BitmapData* tmp = nullptr;
    // When the source is this surface, tests read a snapshot, so colours already written do not
    // change later tests.
    if (&src == this) {
        srcCopy = pixels_;
        tmp = new BitmapData(width_, height_, transparent_, std::move(srcCopy));
        from = tmp;
    }
    for (int32_t y = 0; y < s.h; ++y)
        for (int32_t x = 0; x < s.w; ++x) {
            uint32_t v = from->pixel(s.sx + x, s.sy + y);
            uint32_t& d = pixels_[size_t(s.dy + y) * width_ + s.dx + x];
            if (test(v & m)) {
                // The colour is written as given, unmasked.
                d = static_cast<uint32_t>(color);
                ++count;
            } else if (copySource) {
                d = v;
            }
            if (!transparent_) d |= 0xFF000000u;
        }
    // The snapshot was never uploaded, so deleting it reports no id.
    delete tmp;
    ++version_;
    return count;
}

std::vector<uint8_t> BitmapData::getPixels(const Rectangle& rect) const {
    std::vector<uint8_t> out;
    Span2 s;
    // A rectangle wholly outside gives an empty vector.
    if (!clipCopy(width_, height_, width_, height_, rect, Point(rect.x, rect.y), s)) return out;
    syncFromStore();
    out.reserve(size_t(s.w) * size_t(s.h) * 4);
    for (int32_t y = 0; y < s.h; ++y)
        for (int32_t x = 0; x < s.w; ++x) {
            uint32_t v = pixel(s.sx + x, s.sy + y);
            // Bytes go out big-endian: alpha, red, green, blue.
            out.push_back(uint8_t(v >> 24));
            out.push_back(uint8_t(v >> 16));
            out.push_back(uint8_t(v >> 8));
            out.push_back(uint8_t(v));
        }
    return out;
}

void BitmapData::setPixels(const Rectangle& rect, std::span<const uint8_t> bytes) {
    Span2 s;
    if (!clipCopy(width_, height_, width_, height_, rect, Point(rect.x, rect.y), s)) return;
    syncFromStore();
    size_t at = 0;
    for (int32_t y = 0; y < s.h; ++y)
        for (int32_t x = 0; x < s.w; ++x) {
            // Short input stops the write part way. For example, a 2 x 2 rectangle with 12 bytes
            // writes 3 pixels, and the version is still raised for them.
            if (at + 4 > bytes.size()) {
                ++version_;
                return;
            }
            uint32_t v = uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 |
                         uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
            at += 4;
            if (!transparent_) v |= 0xFF000000u;
            // sx/sy equal dx/dy here because the surface was clipped against itself.
            pixels_[size_t(s.sy + y) * width_ + s.sx + x] = v;
        }
    ++version_;
}

void BitmapData::colorTransform(const Rectangle& rect, const ColorTransform& ct) {
    Span2 s;
    if (!clipCopy(width_, height_, width_, height_, rect, Point(rect.x, rect.y), s)) return;
    syncFromStore();
    for (int32_t y = 0; y < s.h; ++y)
        for (int32_t x = 0; x < s.w; ++x) {
            uint32_t& d = pixels_[size_t(s.dy + y) * width_ + s.dx + x];
            d = ct.apply(d);
            if (!transparent_) d |= 0xFF000000u;
        }
    ++version_;
}

void BitmapData::draw(const std::shared_ptr<rt::Object>& source, const MatrixRef& matrix,
                      const ColorTransformRef& ct, const std::string& blendMode,
                      const RectangleRef& clipRect, bool smoothing) {
    // Nothing is drawn without a source or into a disposed, empty surface.
    if (!source || pixels_.empty()) return;
    Affine m;
    // Without a matrix the default-constructed Affine is used.
    if (matrix) m = {matrix->a, matrix->b, matrix->c, matrix->d, matrix->tx, matrix->ty};
    Box clip;
    if (clipRect) clip = {clipRect->x, clipRect->y, clipRect->width, clipRect->height};
    // A device drawing into its texture may call markDrawnBy here and set store_.
    drawIntoSurface(*this, *source, m, ct.get(), blendFromName(blendMode),
                    clipRect ? &clip : nullptr, smoothing);
    // A device that drew into its texture has set the version; the memory is cleaned up when it
    // is read back.
    if (store_) return;
    // The drawing went into memory, so the opaque rule and a new version are applied here.
    clampAlpha();
    ++version_;
}

std::shared_ptr<BitmapData> BitmapData::clone() const {
    // The copy must take the newest pixels. It gets a fresh id, no store and no uploaded flag.
    syncFromStore();
    return std::shared_ptr<BitmapData>(new BitmapData(width_, height_, transparent_, pixels_));
}

void BitmapData::dispose() {
    if (store_) store_->forget(*this);
    store_ = nullptr;
    pixels_.clear();
    pixels_.shrink_to_fit();
    width_ = height_ = 0;
    ++version_;
    // uploaded_ is cleared after reporting, so a second dispose or the later destructor reports
    // nothing more.
    if (uploaded_) noteReleased(id_);
    uploaded_ = false;
}

// ---- PNG ---------------------------------------------------------------------------------------

namespace {

struct PngReadState {
    std::span<const uint8_t> bytes;
    size_t at = 0;
};

// The error pointer is the caller's error string. png_longjmp returns control to the caller's
// setjmp.
[[noreturn]] void pngError(png_structp png, png_const_charp msg) {
    auto* text = static_cast<std::string*>(png_get_error_ptr(png));
    *text = msg ? msg : "PNG error";
    png_longjmp(png, 1);
}

// Warnings are dropped; only errors stop decoding.
void pngWarning(png_structp, png_const_charp) {}

void pngRead(png_structp png, png_bytep out, png_size_t n) {
    auto* st = static_cast<PngReadState*>(png_get_io_ptr(png));
    // Short input raises a libpng error, which jumps out through pngError.
    if (st->at + n > st->bytes.size()) png_error(png, "the data ends early");
    std::memcpy(out, st->bytes.data() + st->at, n);
    st->at += n;
}

// Everything that must survive a longjmp out of libpng lives outside the setjmp frame.
struct PngDecode {
    std::string error;
    std::vector<uint8_t> rgba;
    std::vector<png_bytep> rows;
    png_uint_32 w = 0, h = 0;
};

// Returns false with d.error set, or true with d.rgba holding w * h pixels as bytes R, G, B, A.
bool decodePng(std::span<const uint8_t> bytes, PngDecode& d) {
    // Checks the 8-byte signature before libpng is involved.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        d.error = "not a PNG file";
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d.error, pngError, pngWarning);
    if (!png) {
        d.error = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    PngReadState st{bytes, 0};
    // setjmp returns nonzero when pngError jumps back. A message already written is kept, and a
    // generic one is used otherwise.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (d.error.empty()) d.error = "corrupt PNG data";
        return false;
    }
    png_set_read_fn(png, &st, pngRead);
    // libpng itself rejects a side over kMaxSide while reading the header.
    png_set_user_limits(png, BitmapData::kMaxSide, BitmapData::kMaxSide);
    png_read_info(png, info);
    d.w = png_get_image_width(png, info);
    d.h = png_get_image_height(png, info);
    // The area check is needed too: 16384 x 16384 passes the side limit but exceeds kMaxPixels.
    if (int64_t(d.w) * d.h > BitmapData::kMaxPixels) png_error(png, "image too large");
    int color = png_get_color_type(png, info), depth = png_get_bit_depth(png, info);
    // These transforms bring every colour type to 8-bit RGB with alpha. The filler adds alpha 255
    // where the image has none.
    if (depth == 16) png_set_strip_16(png);
    if (color == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (color == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (color == PNG_COLOR_TYPE_GRAY || color == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    // Lets png_read_image return complete rows for interlaced images.
    png_set_interlace_handling(png);
    // The transforms must be applied before the buffer is sized at 4 bytes per pixel.
    png_read_update_info(png, info);
    d.rgba.resize(size_t(d.w) * d.h * 4);
    d.rows.resize(d.h);
    // Row pointers into one block, top row first.
    for (png_uint_32 y = 0; y < d.h; ++y) d.rows[y] = &d.rgba[size_t(y) * d.w * 4];
    png_read_image(png, d.rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

std::shared_ptr<BitmapData> BitmapData::loadFromBytes(std::span<const uint8_t> bytes,
                                                      const std::string& name) {
    PngDecode d;
    if (!decodePng(bytes, d)) throw rt::TextError("Cannot load image \"" + name + "\": " + d.error);
    std::vector<uint32_t> px(size_t(d.w) * d.h);
    for (size_t i = 0; i < px.size(); ++i) {
        const uint8_t* p = &d.rgba[i * 4];
        // Repacks RGBA bytes as ARGB. For example, bytes 0x11, 0x22, 0x33, 0x44 become 0x44112233.
        // Loaded surfaces are always transparent.
        px[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    return std::shared_ptr<BitmapData>(
        new BitmapData(static_cast<int32_t>(d.w), static_cast<int32_t>(d.h), true, std::move(px)));
}

std::shared_ptr<BitmapData> BitmapData::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Any failure to open is reported as the file not being found.
    if (!in) throw rt::TextError("Cannot load image \"" + path + "\": file not found");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    return loadFromBytes(bytes, path);
}

namespace {
void pngWrite(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    // The PNG is built in memory by appending each chunk libpng writes.
    out->insert(out->end(), data, data + n);
}
void pngFlush(png_structp) {}

struct PngEncode {
    std::string error;
    std::vector<uint8_t> out;
    std::vector<uint8_t> rgba;
    std::vector<png_bytep> rows;
};

bool encode(const BitmapData& b, PngEncode& e) {
    // A disposed surface has size 0 and is rejected.
    if (b.width() == 0 || b.height() == 0) {
        e.error = "the image is empty";
        return false;
    }
    e.rgba.resize(size_t(b.width()) * b.height() * 4);
    for (size_t i = 0; i < size_t(b.width()) * b.height(); ++i) {
        // The const pixels() syncs from the store, so the encoded image is the newest one.
        uint32_t v = b.pixels()[i];
        e.rgba[i * 4] = uint8_t(v >> 16);
        e.rgba[i * 4 + 1] = uint8_t(v >> 8);
        e.rgba[i * 4 + 2] = uint8_t(v);
        e.rgba[i * 4 + 3] = uint8_t(v >> 24);
    }
    e.rows.resize(size_t(b.height()));
    for (int32_t y = 0; y < b.height(); ++y) e.rows[size_t(y)] = &e.rgba[size_t(y) * b.width() * 4];
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &e.error, pngError, pngWarning);
    // When the write struct cannot be created, the error text stays empty.
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(png, &e.out, pngWrite, pngFlush);
    png_set_IHDR(png, info, png_uint_32(b.width()), png_uint_32(b.height()), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, e.rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
}  // namespace

std::vector<uint8_t> BitmapData::encodePng() const {
    PngEncode e;
    if (!encode(*this, e)) throw rt::TextError("Cannot encode PNG: " + e.error);
    return std::move(e.out);
}

void BitmapData::savePng(const std::string& path) const {
    // The image is encoded before the file is opened, so a failed encode leaves the file
    // untouched.
    std::vector<uint8_t> bytes = encodePng();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Checked after writing, so this covers both a failed open and a failed write.
    if (!out) throw rt::TextError("Cannot write image \"" + path + "\"");
}

namespace {
// Adapters with the signatures the runtime binding takes.
int32_t widthOf(BitmapData& b) {
    return b.width();
}
int32_t heightOf(BitmapData& b) {
    return b.height();
}
void fillRectOf(BitmapData& b, RectangleRef r, int32_t c) {
    // A null rectangle makes the call do nothing.
    if (r) b.fillRect(*r, c);
}
void copyPixelsOf(BitmapData& b, BitmapDataRef src, RectangleRef r, PointRef p, rt::Value,
                  rt::Value, bool merge) {
    // Nothing is copied unless the source, rectangle and point are all given. The two alpha values
    // are ignored.
    if (src && r && p) b.copyPixels(*src, *r, *p, nullptr, nullptr, merge);
}
void drawOf(BitmapData& b, rt::Ref src, MatrixRef m, ColorTransformRef ct, std::string blend,
            RectangleRef clip, bool smooth) {
    b.draw(src, m, ct, blend, clip, smooth);
}
}  // namespace

// Exposes only these methods to scripts.
RT_DEFINE_CLASS(BitmapData, "kit.BitmapData", rt::Object) {
    c.method("get_width", &widthOf);
    c.method("get_height", &heightOf);
    c.method("getPixel", &BitmapData::getPixel);
    c.method("getPixel32", &BitmapData::getPixel32);
    c.method("setPixel", &BitmapData::setPixel);
    c.method("setPixel32", &BitmapData::setPixel32);
    c.method("fillRect", &fillRectOf);
    c.method("copyPixels", &copyPixelsOf);
    c.method("draw", &drawOf);
    c.method("clone", &BitmapData::clone);
    c.method("dispose", &BitmapData::dispose);
}

}  // namespace kit
