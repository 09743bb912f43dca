#pragma once
// The engine's text renderer: one glyph sheet wrapped in a tile sheet (one tile per glyph) and a
// table from character code to glyph metrics. Drawing a line of text turns it into tile records,
// one per visible glyph, drawn in one batch.
//
// A font is filled from a BMFont description in XML form with its page image (`loadAngelCode`),
// or from a "pixelizer" sheet, whose glyphs stand in rows of solid boxes on a background colour,
// with the string of its characters in sheet order (`loadPixelizer`).
//
// Text is read as UTF-8, one character code per character; the six characters "~x" + four
// hexadecimal digits stand for the character with that code ("~x00E9" is code 0xE9).

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "graphics/fonts/FontSymbol.h"
#include "io/XmlElement.h"
#include "kit/display/BitmapData.h"
#include "kit/display/Graphics.h"
#include "kit/display/Tilesheet.h"
#include "kit/geom/Point.h"
#include "kit/geom/Rectangle.h"

namespace com::vennic::graphics::fonts {

class BitmapFont : public rt::Object {
    RT_CLASS(BitmapFont)
public:
    BitmapFont() = default;

    using GlyphMap = std::unordered_map<int32_t, FontSymbolRef>;

    std::optional<GlyphMap> _glyphs = GlyphMap();  // none after dispose
    int32_t _num_letters = 0;
    kit::TilesheetRef _tileSheet;
    std::optional<std::string> _glyphString;  // the characters of all glyphs, in the order added
    int32_t _maxHeight = 0;                   // line height: the largest glyph bottom
    kit::PointRef _point = std::make_shared<kit::Point>();  // pen position during render

    // Named fonts for the program's run.
    static std::unordered_map<std::string, std::shared_ptr<BitmapFont>> _storedFonts;
    static kit::PointRef ZERO_POINT;
    // Tile flags of text records: scale, rotation, colour and alpha.
    static inline int32_t _flags = kit::Tilesheet::TILE_SCALE | kit::Tilesheet::TILE_ROTATION |
                                   kit::Tilesheet::TILE_RGB | kit::Tilesheet::TILE_ALPHA;
    // When set, render writes records of position and tile only.
    static inline bool skipFlags = false;

    // Largest glyph offset or advance accepted from a description, in sheet pixels.
    static constexpr int32_t kMaxMetric = kit::BitmapData::kMaxSide;

    // Resets the font and fills it from a pixelizer sheet; a null image leaves it empty.
    virtual BitmapFont& loadPixelizer(const kit::BitmapDataRef& bitmapData,
                                      const std::string& letters);
    // Resets the font and fills it from a BMFont description (its root element) and its page
    // image; a null image leaves it empty. Glyphs that do not fit the image, with a character
    // code outside Unicode or with absurd metrics are traced and left out.
    virtual BitmapFont& loadAngelCode(const kit::BitmapDataRef& bitmapData,
                                      const io::XmlElement& xml);
    virtual void reset();
    // Finds the glyph boxes of a pixelizer sheet (appended to rects, row by row, left to right)
    // and returns a copy of the sheet whose background pixels are transparent.
    virtual kit::BitmapDataRef prepareBitmapData(const kit::BitmapDataRef& bitmapData,
                                                 std::vector<kit::RectangleRef>& rects);
    virtual void dispose();
    // Adds one glyph: a tile of rect, and the metrics under charID (replacing an earlier glyph of
    // that code).
    virtual void setGlyph(int32_t charID, const kit::Rectangle& rect, int32_t glyphID,
                          int32_t xoffset = 0, int32_t yoffset = 0, int32_t xadvance = 0);
    // Appends the tile records of one line of text to drawData, the pen starting at (offsetX,
    // offsetY). The ninth argument is accepted and not used.
    virtual void render(std::vector<double>& drawData, std::string_view text, int32_t color,
                        double alpha, int32_t offsetX, int32_t offsetY, int32_t letterSpacing,
                        double fontScale, int32_t unused = 0, bool useColor = true);
    virtual int32_t toARGB(int32_t rgb, int32_t a) const;
    // Draws the records in one batch: with useColor the given tile flags, otherwise _flags.
    virtual void drawText(kit::Graphics& graphics, std::span<const double> drawData,
                          bool useColor = false, int32_t flags = 0);
    // Width of text in physical pixels.
    virtual int32_t getTextWidth(std::string_view text, int32_t letterSpacing = 0,
                                 double fontScale = 1.0) const;
    virtual int32_t getFontHeight() const { return _maxHeight; }
    virtual int32_t get_numLetters() const { return _num_letters; }
    virtual bool containsCharacter(const std::string& character) const;

    static void store(const std::string& name, std::shared_ptr<BitmapFont> font);
    static std::shared_ptr<BitmapFont> fetch(const std::string& name);

    // The glyph of a character code, or null.
    const FontSymbol* glyph(int32_t charID) const;
};

using BitmapFontRef = std::shared_ptr<BitmapFont>;

}  // namespace com::vennic::graphics::fonts
