// The scripting functions of image data: images made from the screen, an actor, the assets or the
// web; images cut, scaled, flipped, drawn on, cleared, masked and edited pixel by pixel; and the
// text form of an image ("width;height;" and the Base64 of its pixel bytes) for saving.

#include <array>
#include <charconv>

#include "behavior/Script.h"
#include "engine/Engine.h"
#include "graphics/fonts/BitmapFont.h"
#include "kit/assets/Assets.h"
#include "kit/assets/ByteArray.h"
#include "kit/display/Bitmap.h"
#include "kit/display/BitmapData.h"
#include "kit/display/BlendMode.h"
#include "kit/display/Shape.h"
#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"
#include "kit/events/Event.h"
#include "kit/net/IOErrorEvent.h"
#include "kit/net/Loader.h"
#include "models/Actor.h"
#include "models/Font.h"
#include "rt/Trace.h"

namespace com::vennic::behavior {

using kit::BitmapData;
using ImageRef = std::shared_ptr<BitmapData>;

// drawData is a shared buffer that drawTextOnImage refills on each call. Scripts see it through a
// property that copies it into a new list on every read.
std::vector<double> Script::drawData;
// ma is a shared matrix for drawTextOnImage, which resets it to identity before every use.
std::shared_ptr<kit::Matrix> Script::ma = std::make_shared<kit::Matrix>();
// dummyRect and dummyPoint are shared scratch objects. Every function here overwrites them before
// use, so no value carries over from one call to the next. They are also exposed to scripts as
// fields.
std::shared_ptr<kit::Rectangle> Script::dummyRect = std::make_shared<kit::Rectangle>(0, 0, 1, 1);
std::shared_ptr<kit::Point> Script::dummyPoint = std::make_shared<kit::Point>(0, 0);
// The index of each character in this alphabet is its 6-bit value, which both the encoder and the
// digit table rely on.
const std::string Script::BASE_64_ENCODINGS =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const std::string Script::BASE_64_PADDING = "=";

namespace {

constexpr const char* kUnit = "Script";

// A logical coordinate or size in device pixels.
int32_t device(int32_t v) {
    // The result is truncated toward zero. With SCALE 2, 7 becomes 14; with SCALE 1.5, 7 becomes
    // 10, because 10.5 is cut.
    return rt::truncToInt(v * Engine::SCALE);
}

int32_t opaque(int32_t rgb) {
    // The low 24 bits are kept and alpha is forced to 0xFF, so 0x00336699 becomes 0xFF336699. The
    // work is done unsigned to avoid bit operations on a negative int.
    return static_cast<int32_t>((static_cast<uint32_t>(rgb) & 0x00FFFFFFu) | 0xFF000000u);
}

// dummyRect as the whole image and dummyPoint as the origin.
kit::Rectangle& wholeOf(const BitmapData& img) {
    // This returns the shared rectangle, so a later call overwrites the value. Callers pass the
    // reference on at once.
    Script::dummyRect->setTo(0, 0, img.width(), img.height());
    return *Script::dummyRect;
}

kit::Point& origin() {
    Script::dummyPoint->setTo(0, 0);
    return *Script::dummyPoint;
}

// The first part of long input, for trace lines that name it.
std::string shown(const std::string& text) {
    constexpr size_t kShown = 40;
    // A 100-character text is shown as its first 40 characters followed by "...".
    return text.size() <= kShown ? text : text.substr(0, kShown) + "...";
}

// img drawn through the matrix into a new transparent image of its size, then copied back.
void redrawThrough(BitmapData& img, const kit::MatrixRef& matrix) {
    // Drawing into a fresh transparent image rather than into img itself lets the matrix read
    // unchanged source pixels. The copy back then replaces every pixel of img.
    auto copy = std::make_shared<BitmapData>(img.width(), img.height(), true, 0);
    copy->draw(img.shared_from_this(), matrix);
    img.copyPixels(*copy, wholeOf(*copy), origin());
}

// A path inside the data folder: relative, without ".." steps or a drive letter.
bool staysInDataFolder(const std::string& path) {
    // The path is refused if it is empty, starts with a slash or backslash, or contains a colon
    // anywhere, which covers drive letters and schemes.
    if (path.empty() || path[0] == '/' || path[0] == '\\' || path.find(':') != std::string::npos)
        return false;
    size_t start = 0;
    // The loop checks each segment between separators. The `<=` lets the final segment after the
    // last separator be checked too. "img/../a.png" fails at its second segment, while "a..b/c"
    // passes because only a segment that is exactly ".." matches.
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0) return false;
        // After the last segment, end equals the size, so start becomes size + 1 and the loop
        // stops.
        start = end + 1;
    }
    return true;
}

bool isWebAddress(const std::string& url) {
    auto startsWith = [&](std::string_view scheme) {
        if (url.size() < scheme.size()) return false;
        for (size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

// Base64 digit values; -1 for characters outside the alphabet.
const std::array<int8_t, 256>& digitValues() {
    // The table is built once, on first use, as a function-local static.
    static const std::array<int8_t, 256> table = [] {
        std::array<int8_t, 256> t{};
        t.fill(-1);
        for (size_t i = 0; i < Script::BASE_64_ENCODINGS.size(); ++i)
            t[static_cast<unsigned char>(Script::BASE_64_ENCODINGS[i])] = static_cast<int8_t>(i);
        return t;
    }();
    return table;
}

// Writes the Base64 text of `bytes` at `o`: four characters per started group of three, the last
// group padded. Returns the end of what was written.
char* writeBase64(std::span<const uint8_t> bytes, char* o) {
    const char* abc = Script::BASE_64_ENCODINGS.data();
    const char pad = Script::BASE_64_PADDING[0];
    size_t i = 0;
    // Each full group of 3 bytes forms 24 bits, which split into four 6-bit indices. For example,
    // "Man" (77, 97, 110) gives n = 0x4D616E and the text "TWFu".
    for (; i + 3 <= bytes.size(); i += 3, o += 4) {
        uint32_t n = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        o[0] = abc[n >> 18];
        o[1] = abc[(n >> 12) & 63];
        o[2] = abc[(n >> 6) & 63];
        o[3] = abc[n & 63];
    }
    // One leftover byte yields two characters and "==". Two leftover bytes yield three characters
    // and "=".
    const size_t left = bytes.size() - i;
    if (left > 0) {
        uint32_t n = uint32_t(bytes[i]) << 16 | (left == 2 ? uint32_t(bytes[i + 1]) << 8 : 0);
        o[0] = abc[n >> 18];
        o[1] = abc[(n >> 12) & 63];
        o[2] = left == 2 ? abc[(n >> 6) & 63] : pad;
        o[3] = pad;
        o += 4;
    }
    return o;
}

size_t base64Length(size_t bytes) {
    // The length rounds up to whole groups: 4 bytes need 2 groups, or 8 characters, and 0 bytes
    // need none.
    return (bytes + 2) / 3 * 4;
}

std::string encodeBase64(std::span<const uint8_t> bytes) {
    std::string out(base64Length(bytes.size()), '\0');
    writeBase64(bytes, out.data());
    return out;
}

// The bytes of Base64 text without its padding; false for a character outside the alphabet or a
// length no Base64 text has.
bool decodeBase64(std::string_view text, std::vector<uint8_t>& out) {
    const char pad = Script::BASE_64_PADDING[0];
    // If the second-to-last character is the pad character, two characters are dropped. Otherwise
    // one trailing pad character is dropped.
    if (text.size() >= 2 && text[text.size() - 2] == pad)
        text.remove_suffix(2);
    else if (!text.empty() && text.back() == pad)
        text.remove_suffix(1);
    // Once padding is gone, a remainder of 1 would leave only 6 bits, which is too few for a byte.
    // Remainders of 2 and 3 give 1 and 2 final bytes.
    if (text.size() % 4 == 1) return false;
    const auto& value = digitValues();
    out.clear();
    out.reserve(text.size() / 4 * 3 + 2);
    uint32_t acc = 0;
    int bits = 0;
    for (char ch : text) {
        int8_t d = value[static_cast<unsigned char>(ch)];
        if (d < 0) return false;
        // Masking after each emitted byte keeps fewer than 8 bits in acc, so shifting in 6 more
        // never overflows.
        acc = (acc << 6) | uint32_t(d);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            // Bits still left in acc at the end, always fewer than 8, are the padding bits and are
            // dropped.
            out.push_back(uint8_t(acc >> bits));
            acc &= (1u << bits) - 1;
        }
    }
    return true;
}

// A whole decimal number 0..max and nothing else.
bool parseSize(std::string_view text, int64_t max, int32_t& out) {
    const char* end = text.data() + text.size();
    // from_chars accepts no leading '+' or spaces. ptr == end refuses trailing text such as "12a",
    // an empty string fails with an error, and "-5" parses but is stopped by out >= 0.
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= 0 && out <= max;
}

// Sets BitmapFont::skipFlags for its lifetime and clears it on the way out, thrown or not.
struct SkipFlagsScope {
    // The destructor runs on every exit, including early returns and exceptions, so skipFlags
    // cannot stay set.
    SkipFlagsScope() { graphics::fonts::BitmapFont::skipFlags = true; }
    ~SkipFlagsScope() { graphics::fonts::BitmapFont::skipFlags = false; }
};

}  // namespace

ImageRef Script::captureScreenshot() {
    // With no stage this returns null. Otherwise the shot has the stage's size, truncated to whole
    // pixels.
    if (!Engine::stage) return nullptr;
    auto shot = std::make_shared<BitmapData>(rt::truncToInt(Engine::stage->stageWidth()),
                                             rt::truncToInt(Engine::stage->stageHeight()));
    shot->draw(Engine::stage);
    return shot;
}

ImageRef Script::getImageForActor(const std::shared_ptr<models::Actor>& a) {
    if (!a) return nullptr;
    // The result is null for a null actor or for an actor with no current image.
    auto frame = a->getCurrentImage();
    return frame ? frame->clone() : nullptr;
}

ImageRef Script::getExternalImage(const std::string& path) {
    // The path is checked before any load is attempted. Accepted paths are resolved under
    // "assets/data/".
    if (!staysInDataFolder(path)) {
        rt::trace(kUnit, __LINE__, "Image path outside the data folder: " + path);
        return nullptr;
    }
    try {
        return kit::Assets::getBitmapData("assets/data/" + path, false);
    } catch (const rt::TextError& e) {
        rt::trace(kUnit, __LINE__, "Could not load image " + path + ": " + e.text());
        return nullptr;
    }
}

void Script::loadImageFromURL(const std::string& URL, const rt::FunctionRef& onComplete) {
    // Anything other than an http or https address is traced and ignored, and onComplete is never
    // called.
    if (!isWebAddress(URL)) {
        rt::trace(kUnit, __LINE__, "Not an http or https address: " + URL);
        return;
    }
    auto loader = std::make_shared<kit::Loader>();
    // The loader keeps itself alive while it loads; the listeners must not keep it beyond that.
    std::weak_ptr<kit::Loader> weak = loader;
    loader->addEventListener(kit::Event::COMPLETE, rt::fn([weak, onComplete](rt::Value) {
                                 // If the loader is already gone, the weak pointer fails to lock
                                 // and the callback is skipped.
                                 auto self = weak.lock();
                                 if (self && self->content && onComplete)
                                     onComplete->call({rt::Value(self->content->bitmapData)});
                             }));
    // Failures are only traced; onComplete is not called on an error.
    loader->addEventListener(kit::IOErrorEvent::IO_ERROR, rt::fn([](rt::Value event) {
                                 auto error = event.as<kit::IOErrorEvent>();
                                 rt::trace(kUnit, __LINE__,
                                           error ? error->text : "Could not load an image");
                             }));
    loader->load(std::make_shared<kit::URLRequest>(URL));
}

ImageRef Script::getSubImage(const ImageRef& img, int32_t x, int32_t y, int32_t width,
                             int32_t height) {
    // The checks run on device pixels. A null image, a negative origin, a non-positive size or an
    // origin past the image yields a 1×1 image rather than null.
    const int32_t dx = device(x), dy = device(y), dw = device(width), dh = device(height);
    if (!img || dx < 0 || dy < 0 || dw <= 0 || dh <= 0 || dx >= img->width() || dy >= img->height())
        return std::make_shared<BitmapData>(1, 1);
    auto part = std::make_shared<BitmapData>(dw, dh);
    dummyRect->setTo(dx, dy, dw, dh);
    part->copyPixels(*img, *dummyRect, origin());
    return part;
}

ImageRef Script::resizeImage(const ImageRef& img, std::optional<double> xScale,
                             std::optional<double> yScale, std::optional<bool> smoothing) {
    if (!img) return nullptr;
    // Missing scales default to 1 and the new size is truncated. A 100×40 image with xScale 0.5
    // becomes 50×40.
    const double sx = xScale.value_or(1.0), sy = yScale.value_or(1.0);
    auto out = std::make_shared<BitmapData>(rt::truncToInt(img->width() * sx),
                                            rt::truncToInt(img->height() * sy), true, 0);
    auto m = std::make_shared<kit::Matrix>();
    m->scale(sx, sy);
    // Smoothing defaults to true when the script omits it.
    out->draw(img, m, nullptr, "", nullptr, smoothing.value_or(true));
    return out;
}

void Script::drawImageOnImage(const ImageRef& source, const ImageRef& dest, int32_t x, int32_t y,
                              const std::string& blendMode) {
    if (!source || !dest) return;
    const int32_t dx = device(x), dy = device(y);
    // Normal blending copies the whole source to the device offset with copyPixels. Any other mode
    // draws through a translation matrix with that blend mode.
    if (blendMode == kit::BlendMode::NORMAL) {
        dummyPoint->setTo(dx, dy);
        dest->copyPixels(*source, wholeOf(*source), *dummyPoint, nullptr, nullptr, true);
    } else {
        auto m = std::make_shared<kit::Matrix>();
        m->translate(dx, dy);
        dest->draw(source, m, nullptr, blendMode);
    }
}

void Script::drawTextOnImage(const ImageRef& img, const std::string& text, int32_t x, int32_t y,
                             const std::shared_ptr<models::Font>& font) {
    const int32_t dx = device(x), dy = device(y);
    if (!img) return;
    SkipFlagsScope skip;
    // The buffer is cleared before the font check, so a call without a usable font leaves drawData
    // empty for scripts to see.
    drawData.clear();
    if (!font || !font->font) return;
    font->font->render(drawData, text, 0, 1.0, 0, 0, 0, font->fontScale, 0, false);
    auto shape = std::make_shared<kit::Shape>();
    font->font->drawText(*shape->graphics, drawData, true, 0);
    // The matrix is reset to identity each time so nothing from earlier calls survives; only the
    // translation is then set.
    ma->identity();
    ma->tx = dx;
    ma->ty = dy;
    img->draw(shape, ma);
}

void Script::clearImage(const ImageRef& img) {
    // Filling with 0 makes every pixel fully transparent black.
    if (img) img->fillRect(wholeOf(*img), 0);
}

void Script::clearImagePartially(const ImageRef& img, int32_t x, int32_t y, int32_t width,
                                 int32_t height) {
    if (!img) return;
    // The region is given in logical units and scaled with device before filling.
    dummyRect->setTo(device(x), device(y), device(width), device(height));
    img->fillRect(*dummyRect, 0);
}

void Script::clearImageUsingMask(const ImageRef& dest, const ImageRef& mask, int32_t x, int32_t y) {
    if (!dest || !mask) return;
    // dest is drawn first and the mask goes on top with ERASE blending, offset by (x, y) in device
    // pixels. The composite is rendered into a transparent image of dest's size and copied back
    // over all of dest.
    auto group = std::make_shared<kit::Sprite>();
    auto under = std::make_shared<kit::Bitmap>(dest);
    under->blendMode = kit::BlendMode::LAYER;
    auto eraser = std::make_shared<kit::Bitmap>(mask);
    eraser->x = device(x);
    eraser->y = device(y);
    eraser->blendMode = kit::BlendMode::ERASE;
    group->addChild(under);
    group->addChild(eraser);
    auto result = std::make_shared<BitmapData>(dest->width(), dest->height(), true, 0);
    result->draw(group);
    dest->copyPixels(*result, wholeOf(*result), origin());
}

void Script::retainImageUsingMask(const ImageRef& dest, const ImageRef& mask, int32_t x,
                                  int32_t y) {
    if (!dest || !mask) return;
    dummyPoint->setTo(device(x), device(y));
    // Channel 8 is the alpha channel. The mask's alpha replaces dest's alpha over the mask-sized
    // area at (x, y), while dest's colours and the area outside that rectangle are left alone.
    constexpr int32_t kAlpha = 8;
    dest->copyChannel(*mask, wholeOf(*mask), *dummyPoint, kAlpha, kAlpha);
}

void Script::fillImage(const ImageRef& img, int32_t color) {
    // The colour is made opaque first, so fillImage(img, 0xFF0000) fills opaque red whatever the
    // high byte was.
    if (img) img->fillRect(wholeOf(*img), opaque(color));
}

void Script::filterImage(const ImageRef& /*img*/, const rt::Value& /*filter*/) {}

void Script::imageSetPixel(const ImageRef& img, int32_t x, int32_t y, int32_t color) {
    if (!img) return;
    // Every device pixel of the logical pixel: from trunc(x x SCALE) up to the next one's start.
    const int32_t x0 = device(x), y0 = device(y);
    // The max ensures at least one device pixel per logical pixel. With SCALE 1.5 and x = 3,
    // columns 4 and 5 are set. With SCALE 1, only column 3 is set. With SCALE 0.5 and x = 3, only
    // column 1 is set.
    const int32_t x1 = std::max(x0 + 1, device(x + 1)), y1 = std::max(y0 + 1, device(y + 1));
    for (int32_t py = y0; py < y1; ++py)
        for (int32_t px = x0; px < x1; ++px) img->setPixel(px, py, color);
}

int32_t Script::imageGetPixel(const ImageRef& img, int32_t x, int32_t y) {
    // Only the top-left device pixel of the logical pixel is read, and a null image reads as 0.
    return img ? img->getPixel(device(x), device(y)) : 0;
}

void Script::imageSwapColor(const ImageRef& img, int32_t oldColor, int32_t newColor) {
    if (!img) return;
    // Both colours are forced opaque and the mask -1 compares all 32 bits, so only fully opaque
    // pixels of exactly oldColor are replaced. copySource false leaves every other pixel
    // unchanged.
    img->threshold(*img, wholeOf(*img), origin(), "==", opaque(oldColor), opaque(newColor), -1,
                   false);
}

void Script::flipImageHorizontal(const ImageRef& img) {
    // The matrix maps x to width - x. With width 10, column 0 (spanning 0..1) lands on 9..10, so
    // the image stays within its bounds.
    if (img) redrawThrough(*img, std::make_shared<kit::Matrix>(-1, 0, 0, 1, img->width(), 0));
}

void Script::flipImageVertical(const ImageRef& img) {
    // In the same way, y maps to height - y, which turns the image upside down in place.
    if (img) redrawThrough(*img, std::make_shared<kit::Matrix>(1, 0, 0, -1, 0, img->height()));
}

std::string Script::imageToText(const ImageRef& img) {
    if (!img) return {};
    // Written once at its final length, the pixels' bytes (A, R, G, B) encoded straight from the
    // image a block at a time: a block of a multiple of three bytes encodes without padding.
    std::string out = std::to_string(img->width()) + ";" + std::to_string(img->height()) + ";";
    // The count is computed in size_t so that large images do not overflow int.
    const size_t count = size_t(img->width()) * size_t(img->height());
    const size_t head = out.size();
    // The length is known up front. A 2×2 image has 16 bytes, giving 24 Base64 characters after
    // "2;2;".
    out.resize(head + base64Length(count * 4));
    char* o = out.data() + head;
    const uint32_t* px = img->pixels();
    // Because 3072 is a multiple of 3, only the last block can pad. With 1000 pixels, the first
    // block gives 4096 characters and the remaining 232 pixels give 1240, for 5336 in all, which
    // equals base64Length(4000).
    constexpr size_t kBlock = 768;  // pixels: 3072 bytes
    std::array<uint8_t, kBlock * 4> bytes;
    for (size_t at = 0; at < count; at += kBlock) {
        const size_t n = std::min(kBlock, count - at);
        for (size_t k = 0; k < n; ++k) {
            const uint32_t v = px[at + k];
            bytes[4 * k] = uint8_t(v >> 24);
            bytes[4 * k + 1] = uint8_t(v >> 16);
            bytes[4 * k + 2] = uint8_t(v >> 8);
            bytes[4 * k + 3] = uint8_t(v);
        }
        o = writeBase64(std::span<const uint8_t>(bytes.data(), n * 4), o);
    }
    return out;
}

ImageRef Script::imageFromText(const std::string& text) {
    const size_t first = text.find(';');
    // The second semicolon is searched for only when the first was found.
    const size_t second = first == std::string::npos ? first : text.find(';', first + 1);
    int32_t width = 0, height = 0;
    std::vector<uint8_t> bytes;
    auto refuse = [&](const std::string& why) -> ImageRef {
        rt::trace(kUnit, __LINE__, "Not an image text (" + why + "): " + shown(text));
        return nullptr;
    };
    // The text needs at least two semicolons; otherwise there is no width and height to read.
    if (second == std::string::npos) return refuse("no width and height");
    const std::string_view all(text);
    // Width and height must each lie in 0..kMaxSide, and their product, taken in 64 bits, must not
    // exceed kMaxPixels.
    if (!parseSize(all.substr(0, first), BitmapData::kMaxSide, width) ||
        !parseSize(all.substr(first + 1, second - first - 1), BitmapData::kMaxSide, height) ||
        int64_t(width) * height > BitmapData::kMaxPixels)
        return refuse("size out of range");
    std::string_view data = all.substr(second + 1);
    // Anything after a third semicolon is ignored.
    data = data.substr(0, data.find(';'));
    if (!decodeBase64(data, bytes)) return refuse("not Base64");
    // There must be exactly 4 bytes per pixel; "2;2;" needs 16 bytes.
    if (bytes.size() != size_t(width) * size_t(height) * 4)
        return refuse("wrong number of pixel bytes");
    auto img = std::make_shared<BitmapData>(width, height, true, 0);
    auto buffer = std::make_shared<kit::ByteArray>(std::move(bytes));
    buffer->position = 0;
    img->setPixels(wholeOf(*img), buffer->bytes());
    return img;
}

std::string Script::toBase64(const std::shared_ptr<kit::ByteArray>& bytes) {
    // A null ByteArray gives an empty string.
    return bytes ? encodeBase64(bytes->bytes()) : std::string();
}

std::shared_ptr<kit::ByteArray> Script::fromBase64(const std::string& text) {
    std::vector<uint8_t> bytes;
    // Text that does not decode is traced and yields null rather than partial bytes.
    if (!decodeBase64(text, bytes)) {
        rt::trace(kUnit, __LINE__, "Not Base64 text: " + shown(text));
        return nullptr;
    }
    return std::make_shared<kit::ByteArray>(std::move(bytes));
}

void Script::describeImageDataFunctions(rt::ClassBuilder<Script>& c) {
    // Fields and the drawData property are registered before the methods. The property builds a
    // fresh list of numbers on each read.
    c.staticField("dummyRect", &Script::dummyRect);
    c.staticField("dummyPoint", &Script::dummyPoint);
    c.staticField("ma", &Script::ma);
    c.staticProperty("drawData", [] {
        auto list = rt::List::make();
        for (double d : Script::drawData) list->push(rt::Value(d));
        return list;
    });
    c.staticField("BASE_64_ENCODINGS", &Script::BASE_64_ENCODINGS);
    c.staticField("BASE_64_PADDING", &Script::BASE_64_PADDING);
    c.staticMethod("captureScreenshot", &Script::captureScreenshot);
    c.staticMethod("getImageForActor", &Script::getImageForActor);
    c.staticMethod("getExternalImage", &Script::getExternalImage);
    c.staticMethod("loadImageFromURL", &Script::loadImageFromURL);
    c.staticMethod("getSubImage", &Script::getSubImage);
    c.staticMethod("resizeImage", &Script::resizeImage);
    c.staticMethod("drawImageOnImage", &Script::drawImageOnImage);
    c.staticMethod("drawTextOnImage", &Script::drawTextOnImage);
    c.staticMethod("clearImage", &Script::clearImage);
    c.staticMethod("clearImagePartially", &Script::clearImagePartially);
    c.staticMethod("clearImageUsingMask", &Script::clearImageUsingMask);
    c.staticMethod("retainImageUsingMask", &Script::retainImageUsingMask);
    c.staticMethod("fillImage", &Script::fillImage);
    c.staticMethod("filterImage", &Script::filterImage);
    c.staticMethod("imageSetPixel", &Script::imageSetPixel);
    c.staticMethod("imageGetPixel", &Script::imageGetPixel);
    c.staticMethod("imageSwapColor", &Script::imageSwapColor);
    c.staticMethod("flipImageHorizontal", &Script::flipImageHorizontal);
    c.staticMethod("flipImageVertical", &Script::flipImageVertical);
    c.staticMethod("imageToText", &Script::imageToText);
    c.staticMethod("imageFromText", &Script::imageFromText);
    c.staticMethod("toBase64", &Script::toBase64);
    c.staticMethod("fromBase64", &Script::fromBase64);
}

}  // namespace com::vennic::behavior
