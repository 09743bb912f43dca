/*
 * Builds bitmap fonts and draws text with them. loadPixelizer finds the glyph boxes by scanning
 * the image for runs of pixels that differ from the background colour. loadAngelCode reads the
 * boxes from an XML description. Both loaders first reset the font, then make a tile sheet and
 * call setGlyph once per glyph. setGlyph adds the tile and maps the character code to a
 * FontSymbol. render turns text into tile records, drawText hands those records to the tile sheet,
 * and getTextWidth measures text without drawing it. The wrappers near the end adapt the
 * operations for calls by name.
 */
#include "graphics/fonts/BitmapFont.h"

#include <cmath>
#include <cstdlib>

#include "engine/GameConfig.h"
#include "rt/TextError.h"

namespace com::vennic::graphics::fonts {

// A process-wide registry of fonts by name; storing under a name that is already used replaces the
// font.
std::unordered_map<std::string, BitmapFontRef> BitmapFont::_storedFonts;
kit::PointRef BitmapFont::ZERO_POINT = std::make_shared<kit::Point>(0, 0);

namespace {
constexpr const char* kUnit = "BitmapFont";
constexpr int32_t kMaxCode = 0x10FFFF;

// The character code that begins at s[i] (UTF-8), moving i past it. A byte that does not begin a
// well-formed sequence stands for itself, so no text is ever rejected.
int32_t nextCode(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    // The sequence length comes from the lead byte. A continuation byte (10xxxxxx) or a byte from
    // 0xF8 up gives 0 and is then taken as a single byte.
    const size_t len = b0 < 0x80           ? 1
                       : (b0 >> 5) == 0x6  ? 2
                       : (b0 >> 4) == 0xE  ? 3
                       : (b0 >> 3) == 0x1E ? 4
                                           : 0;
    // A sequence cut off by the end of the text also stands for its lead byte.
    if (len <= 1 || i + len > s.size()) {
        ++i;
        return b0;
    }
    // Keeps the payload bits of the lead byte: 0x1F for a 2-byte sequence, 0x0F for 3 bytes and
    // 0x07 for 4 bytes.
    int32_t c = b0 & (0x7F >> len);
    for (size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            // Only the lead byte is consumed, so the bad byte after it is decoded on its own next
            // time round.
            ++i;
            return b0;
        }
        c = (c << 6) | (b & 0x3F);
    }
    // The smallest code each length may carry. For example, C0 80 decodes to 0, which is below
    // 0x80, so it is rejected as over-long.
    static constexpr int32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kLeast[len] || c > kMaxCode) {  // over-long or beyond Unicode
        ++i;
        return b0;
    }
    i += len;
    return c;
}

// Calls f with each character code of text. "~x" followed by four characters is one character
// whose code is those four read as hexadecimal ("0x" + them parsed as an integer, 0 when that
// fails); the five characters after the "~" are skipped.
template <class F>
void forEachCode(std::string_view text, F&& f) {
    size_t i = 0;
    while (i < text.size()) {
        int32_t c = nextCode(text, i);
        // For example, "~x0041" builds "0x0041", which gives 65, an 'A'. A '~' that is not
        // followed by 'x' is drawn as itself. Near the end of the text fewer than four digits are
        // read.
        if (c == '~' && i < text.size() && text[i] == 'x') {
            ++i;
            char digits[6] = {'0', 'x'};
            size_t n = 2;
            for (int k = 0; k < 4 && i < text.size(); ++k) {
                const int32_t d = nextCode(text, i);
                // A NUL or a character outside ASCII becomes '?', so it cannot be taken for a hex
                // digit.
                digits[n++] = d > 0 && d < 0x80 ? static_cast<char>(d) : '?';
            }
            c = rt::leadingInt(std::string_view(digits, n));
        }
        f(c);
    }
}

// An integer attribute of a glyph: decimal or "0x" hexadecimal, leading digits of a longer text;
// missing or unparsable gives 0.
int32_t intOf(const io::XmlElement& e, std::string_view name) {
    return e.has(name) ? rt::leadingInt(e.att(name)) : 0;
}

struct GlyphValues {
    int32_t id, x, y, width, height, xoffset, yoffset, xadvance;
};

// What makes a glyph unusable (empty when nothing): a code outside Unicode, a negative size, a box
// that leaves the page image, or offsets and advance too large for any real font.
std::string glyphProblem(const GlyphValues& v, const kit::BitmapData& image) {
    if (v.id < 0 || v.id > kMaxCode)
        return "character id " + std::to_string(v.id) + " is outside 0 to 0x10FFFF";
    if (v.width < 0 || v.height < 0)
        return "negative glyph size " + std::to_string(v.width) + " x " + std::to_string(v.height);
    // The sums are done in 64 bits so that a huge x plus width cannot wrap round and pass the
    // test.
    if (v.x < 0 || v.y < 0 || int64_t{v.x} + v.width > image.width() ||
        int64_t{v.y} + v.height > image.height()) {
        return "glyph box (" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " +
               std::to_string(v.width) + ", " + std::to_string(v.height) +
               ") does not lie inside the " + std::to_string(image.width()) + " x " +
               std::to_string(image.height()) + " page image";
    }
    const int32_t limit = BitmapFont::kMaxMetric;
    for (int32_t m : {v.xoffset, v.yoffset, v.xadvance}) {
        if (std::llabs(int64_t{m}) > limit)
            return "glyph offset or advance " + std::to_string(m) + " is beyond " +
                   std::to_string(limit);
    }
    return {};
}

// The game's smoothing setting for all tile drawing.
bool antialias() {
    return GameConfig::current().antialias;
}
}  // namespace

BitmapFont& BitmapFont::loadPixelizer(const kit::BitmapDataRef& bitmapData,
                                      const std::string& letters) {
    reset();
    // The letters are kept even when the image is null, so containsCharacter still answers for
    // them.
    _glyphString = letters;
    if (!bitmapData) return *this;
    std::vector<kit::RectangleRef> rects;
    kit::BitmapDataRef prepared = prepareBitmapData(bitmapData, rects);
    // The tile sheet is built from the transparent copy, not from the source image.
    _tileSheet = std::make_shared<kit::Tilesheet>(prepared);
    std::vector<int32_t> codes;  // the letters one by one (no escapes in a sheet's letters)
    for (size_t i = 0; i < letters.size();) codes.push_back(nextCode(letters, i));
    for (size_t i = 0; i < rects.size(); ++i) {
        // Boxes are paired with letters in order. Boxes beyond the last letter all map to code 0,
        // each replacing the one before, yet every one still adds a tile and counts. Letters
        // beyond the last box get no glyph.
        const int32_t code = i < codes.size() ? codes[i] : 0;
        // The tile id i matches the i-th box, because setGlyph adds the boxes in this same order.
        // Each glyph has zero offsets and advances by its box width.
        setGlyph(code, *rects[i], static_cast<int32_t>(i), 0, 0,
                 rt::truncToInt(std::floor(rects[i]->width)));
    }
    return *this;
}

BitmapFont& BitmapFont::loadAngelCode(const kit::BitmapDataRef& bitmapData,
                                      const io::XmlElement& xml) {
    reset();
    if (!bitmapData) return *this;
    _glyphString = "";
    _tileSheet = std::make_shared<kit::Tilesheet>(bitmapData);
    // Only a root element named font is searched; any other root gives an empty element and the
    // warning below.
    io::XmlElement chars = xml && xml.name() == "font" ? xml.findChild("chars") : io::XmlElement();
    if (!chars) {
        rt::trace(kUnit, 0,
                  "Warning: " + xml.where() +
                      ": no <chars> list inside a <font> element; the font has no glyphs");
        return *this;
    }
    // g counts only the accepted glyphs, so the tile ids stay in step with the boxes setGlyph adds
    // even when some glyphs are skipped.
    int32_t g = 0;
    for (const io::XmlElement& e : chars.children()) {
        if (e.name() != "char") continue;
        GlyphValues v{intOf(e, "id"),      intOf(e, "x"),       intOf(e, "y"),
                      intOf(e, "width"),   intOf(e, "height"),  intOf(e, "xoffset"),
                      intOf(e, "yoffset"), intOf(e, "xadvance")};
        std::string problem = glyphProblem(v, *bitmapData);
        if (!problem.empty()) {
            rt::trace(kUnit, 0,
                      "Warning: " + e.where() + ": " + problem + "; the glyph is left out");
            continue;
        }
        // Each accepted code is added to the glyph string as UTF-8, so containsCharacter can find
        // it.
        rt::appendUtf8(*_glyphString, static_cast<uint32_t>(v.id));
        int32_t ox = v.xoffset;
        int32_t xadvance = v.xadvance;
        // A glyph wider than its advance would run into the next one. For example, width 10 with
        // advance 8 and x offset 2 becomes advance 10 with offset 0.
        if (v.width > xadvance) {
            xadvance = v.width;
            ox = 0;
        }
        // The space always sits one pixel below the line top.
        setGlyph(v.id, kit::Rectangle(v.x, v.y, v.width, v.height), g, ox,
                 v.id == 32 ? 1 : v.yoffset, xadvance);
        ++g;
    }
    return *this;
}

void BitmapFont::reset() {
    dispose();
    _maxHeight = 0;
    // The glyph map becomes empty but present, so setGlyph and render work at once after a reset.
    _glyphs.emplace();
    _glyphString = "";
}

kit::BitmapDataRef BitmapFont::prepareBitmapData(const kit::BitmapDataRef& bitmapData,
                                                 std::vector<kit::RectangleRef>& rects) {
    const kit::BitmapData& src = *bitmapData;
    const int32_t w = src.width(), h = src.height();
    // The top left pixel defines the background colour.
    const int32_t bg = src.getPixel(0, 0);
    // Positions outside the image count as background, so a box at an edge ends there.
    auto glyphAt = [&](int32_t x, int32_t y) { return x < w && y < h && src.getPixel(x, y) != bg; };
    // The image is scanned in bands. A glyph's box starts at its first non-background pixel, runs
    // right along that pixel's row and down its column, and the scan then carries on past the box.
    // A run of 5 across and 7 down from (3, 0) gives the box (3, 0, 5, 7). Each band is as tall as
    // its tallest box, the next band starts one row below it, and a band with no glyph moves down
    // one row.
    for (int32_t y = 0; y < h;) {
        int32_t rowHeight = 0;
        for (int32_t x = 0; x < w; ++x) {
            if (!glyphAt(x, y)) continue;
            int32_t x2 = x, y2 = y;
            while (glyphAt(x2, y)) ++x2;
            while (glyphAt(x, y2)) ++y2;
            rects.push_back(std::make_shared<kit::Rectangle>(x, y, x2 - x, y2 - y));
            rowHeight = std::max(rowHeight, y2 - y);
            _maxHeight = std::max(_maxHeight, y2 - y);
            x = x2;
        }
        y += rowHeight + 1;
    }
    // The copy is always transparent, whatever the source, so that the background can vanish.
    auto copy = std::make_shared<kit::BitmapData>(w, h, true, 0);
    // Only pixels that match the background exactly in all 32 bits, alpha included, become
    // transparent.
    const auto bg32 = static_cast<uint32_t>(src.getPixel32(0, 0));
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    const uint32_t* from = src.pixels();
    uint32_t* to = copy->pixels();
    for (size_t i = 0; i < n; ++i) to[i] = from[i] == bg32 ? 0u : from[i];
    // The copy's pixels were written directly, so it is told they changed.
    copy->markChanged();
    return copy;
}

void BitmapFont::dispose() {
    _tileSheet = nullptr;
    _num_letters = 0;
    // After this glyph() returns null and render draws nothing until setGlyph or reset makes a new
    // map.
    _glyphs.reset();
}

void BitmapFont::setGlyph(int32_t charID, const kit::Rectangle& rect, int32_t glyphID,
                          int32_t xoffset, int32_t yoffset, int32_t xadvance) {
    // Without a tile sheet the glyph is still recorded, but it has no tile to draw.
    if (_tileSheet) _tileSheet->addTileRect(rect);
    if (!_glyphs) _glyphs.emplace();
    (*_glyphs)[charID] = std::make_shared<FontSymbol>(xoffset, yoffset, xadvance, glyphID);
    ++_num_letters;
    // The lowest row the glyph reaches below the top; height 12 with y offset 3 gives 15.
    const int32_t bottom = rt::truncToInt(std::floor(rect.height) + yoffset);
    if (bottom > _maxHeight) _maxHeight = bottom;
}

void BitmapFont::render(std::vector<double>& drawData, std::string_view text, int32_t color,
                        double alpha, int32_t offsetX, int32_t offsetY, int32_t letterSpacing,
                        double fontScale, int32_t, bool useColor) {
    // The shared pen point starts at the offset and moves along as glyphs are placed.
    _point->setTo(offsetX, offsetY);
    double red = 1, green = 1, blue = 1;
    if (useColor) {
        // The colour is split into channels from 0 to 1; 0xFF8000 gives 1, about 0.502 and 0.
        // Without useColor all three are 1.
        red = ((color >> 16) & 0xFF) / 255.0;
        green = ((color >> 8) & 0xFF) / 255.0;
        blue = (color & 0xFF) / 255.0;
    }
    if (!_glyphs) return;
    // With skipFlags each glyph takes three values (x, y, tile). Otherwise it takes nine: those
    // three, then fontScale, 0, red, green, blue and alpha.
    const bool full = !skipFlags;
    forEachCode(text, [&](int32_t c) {
        auto it = _glyphs->find(c);
        // A character with no glyph adds no record and does not move the pen.
        if (it == _glyphs->end()) return;
        const FontSymbol& s = *it->second;
        drawData.push_back(s.xoffset * fontScale + _point->x);
        drawData.push_back(s.yoffset * fontScale + _point->y);
        drawData.push_back(s.tileID);
        if (full) {
            drawData.insert(drawData.end(), {fontScale, 0.0, red, green, blue, alpha});
        }
        _point->x += s.xadvance * fontScale + letterSpacing;
    });
}

int32_t BitmapFont::toARGB(int32_t rgb, int32_t a) const {
    // The sum is taken unsigned so that it wraps instead of overflowing; rgb 0xFF0000 with a = 255
    // gives 0xFFFF0000.
    return static_cast<int32_t>(static_cast<uint32_t>(rgb) + (static_cast<uint32_t>(a) << 24));
}

void BitmapFont::drawText(kit::Graphics& graphics, std::span<const double> drawData, bool useColor,
                          int32_t flags) {
    if (!_tileSheet) return;
    // Without useColor the static _flags are used and the caller's flags are ignored.
    _tileSheet->drawTiles(graphics, drawData, antialias(), useColor ? flags : _flags);
}

int32_t BitmapFont::getTextWidth(std::string_view text, int32_t letterSpacing,
                                 double fontScale) const {
    // Advances are added unscaled, then scaled and rounded half up. Each character counts towards
    // the spacing, even one with no glyph. For "ab" with advances 5 and 6, scale 2 and spacing 1,
    // the width is floor(22.5) + 1 = 23.
    double sum = 0;
    int64_t characters = 0;
    forEachCode(text, [&](int32_t c) {
        ++characters;
        if (const FontSymbol* s = glyph(c)) sum += s->xadvance;
    });
    double width = std::floor(sum * fontScale + 0.5);
    // Spacing goes between the characters as drawn: an escape is one character.
    if (characters > 1) width += static_cast<double>(characters - 1) * letterSpacing;
    return rt::truncToInt(width);
}

bool BitmapFont::containsCharacter(const std::string& character) const {
    // A plain substring search in the UTF-8 glyph string; a text of several characters matches
    // only where those glyphs were added one after another.
    return _glyphString && _glyphString->find(character) != std::string::npos;
}

void BitmapFont::store(const std::string& name, BitmapFontRef font) {
    _storedFonts[name] = std::move(font);
}

BitmapFontRef BitmapFont::fetch(const std::string& name) {
    auto it = _storedFonts.find(name);
    return it == _storedFonts.end() ? nullptr : it->second;
}

const FontSymbol* BitmapFont::glyph(int32_t charID) const {
    if (!_glyphs) return nullptr;
    auto it = _glyphs->find(charID);
    return it == _glyphs->end() ? nullptr : it->second.get();
}

namespace {
// By-name forms of the operations whose native arguments are not plain values.
BitmapFontRef loadPixelizerOf(BitmapFont& f, kit::BitmapDataRef image, std::string letters) {
    // Returns the font itself so that calls by name can be chained.
    f.loadPixelizer(image, letters);
    return std::static_pointer_cast<BitmapFont>(f.shared_from_this());
}
// By name the description comes as its XML text; text that does not parse is traced and leaves
// the font empty, as a null image does.
BitmapFontRef loadAngelCodeOf(BitmapFont& f, kit::BitmapDataRef image, std::string xmlText) {
    io::XmlElement xml;
    try {
        xml = io::XmlElement::parse(xmlText, "font description");
    } catch (const rt::TextError& e) {
        rt::trace(kUnit, 0, std::string("Font description not read: ") + e.what());
        // A null image makes loadAngelCode return right after its reset, so the font is left
        // empty.
        image = nullptr;
    }
    f.loadAngelCode(image, xml);
    return std::static_pointer_cast<BitmapFont>(f.shared_from_this());
}
// By name the glyph boxes are appended to a list of rectangles.
kit::BitmapDataRef prepareBitmapDataOf(BitmapFont& f, kit::BitmapDataRef image, rt::ListRef rects) {
    std::vector<kit::RectangleRef> found;
    kit::BitmapDataRef prepared = f.prepareBitmapData(image, found);
    // The image is prepared even when no list is given; the boxes are then just not handed back.
    if (rects)
        for (auto& r : found) rects->push(rt::Value(r));
    return prepared;
}
void setGlyphOf(BitmapFont& f, int32_t charID, kit::RectangleRef rect, int32_t glyphID,
                int32_t xoffset, int32_t yoffset, int32_t xadvance) {
    // A null rectangle is treated as a default-constructed one.
    static const kit::Rectangle none;
    f.setGlyph(charID, rect ? *rect : none, glyphID, xoffset, yoffset, xadvance);
}
void renderOf(BitmapFont& f, rt::ListRef drawData, std::string text, int32_t color, double alpha,
              int32_t offsetX, int32_t offsetY, int32_t letterSpacing, double fontScale, rt::Value,
              bool useColor) {
    if (!drawData) return;
    std::vector<double> records;
    // The native render ignores this argument, so 0 stands in for the script's value.
    f.render(records, text, color, alpha, offsetX, offsetY, letterSpacing, fontScale, 0, useColor);
    for (double d : records) drawData->push(rt::Value(d));
}
void drawTextOf(BitmapFont& f, kit::GraphicsRef graphics, rt::ListRef drawData, bool useColor,
                int32_t flags) {
    if (!graphics) return;
    std::vector<double> records;
    if (drawData)
        for (const rt::Value& v : drawData->items()) records.push_back(rt::Conv<double>::from(v));
    f.drawText(*graphics, records, useColor, flags);
}
int32_t getTextWidthOf(BitmapFont& f, std::string text, int32_t letterSpacing, double fontScale) {
    return f.getTextWidth(text, letterSpacing, fontScale);
}
}  // namespace

// By-name calls reach the wrappers above wherever the native signature takes spans, XML or
// references.
RT_DEFINE_CLASS(BitmapFont, "com.vennic.graphics.fonts.BitmapFont", rt::Object) {
    c.ctor<>();
    c.field("_glyphs", &BitmapFont::_glyphs);
    c.field("_num_letters", &BitmapFont::_num_letters);
    c.field("_tileSheet", &BitmapFont::_tileSheet);
    c.field("_glyphString", &BitmapFont::_glyphString);
    c.field("_maxHeight", &BitmapFont::_maxHeight);
    c.field("_point", &BitmapFont::_point);
    c.method("loadPixelizer", &loadPixelizerOf);
    c.method("loadAngelCode", &loadAngelCodeOf);
    c.method("prepareBitmapData", &prepareBitmapDataOf);
    c.method("reset", &BitmapFont::reset);
    c.method("dispose", &BitmapFont::dispose);
    c.method("setGlyph", &setGlyphOf);
    c.method("render", &renderOf);
    c.method("toARGB", &BitmapFont::toARGB);
    c.method("drawText", &drawTextOf);
    c.method("getTextWidth", &getTextWidthOf);
    c.method("getFontHeight", &BitmapFont::getFontHeight);
    c.method("get_numLetters", &BitmapFont::get_numLetters);
    c.method("containsCharacter", &BitmapFont::containsCharacter);
    c.property("numLetters", &BitmapFont::get_numLetters);
    c.staticMethod("store", &BitmapFont::store);
    c.staticMethod("fetch", &BitmapFont::fetch);
    c.staticField("_storedFonts", &BitmapFont::_storedFonts);
    c.staticField("_flags", &BitmapFont::_flags);
    c.staticField("skipFlags", &BitmapFont::skipFlags);
    c.staticField("ZERO_POINT", &BitmapFont::ZERO_POINT);
}

}  // namespace com::vennic::graphics::fonts
