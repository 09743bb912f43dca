/*
 * Turns a text into a picture from a font image whose characters sit in equal cells. The
 * constructor maps each character of the character-set string to its cell rectangle in grabData,
 * indexed by character code. set_text stores the text and calls buildBitmapFontText; setText first
 * stores the layout options and then calls set_text. buildBitmapFontText sizes a new transparent
 * surface from the text and fills it line by line through pasteLine. getCharacter and
 * removeUnsupportedCharacters read the same table through cellOf, and the class is then described
 * by name.
 */
#include "graphics/BitmapFont.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "io/TextParts.h"
#include "kit/assets/Assets.h"

namespace com::vennic::graphics {

namespace {
constexpr const char* kUnit = "BitmapFont";
// The colour of a new text surface: fully transparent.
constexpr int32_t kClear = 15;

// Every character from from to to inclusive, in code order: ' ' to '~' gives the 95 printable
// ASCII characters. The counter is an int so the loop still ends when to is the largest char
// value.
std::string printable(char from, char to) {
    std::string s;
    for (int c = from; c <= to; ++c) s += static_cast<char>(c);
    return s;
}

// A copy of s with every character that occurs anywhere in drop removed.
std::string withoutAny(std::string s, const std::string& drop) {
    std::erase_if(s, [&](char c) { return drop.find(c) != std::string::npos; });
    return s;
}

}  // namespace

std::string BitmapFont::ALIGN_LEFT = "left";
std::string BitmapFont::ALIGN_RIGHT = "right";
std::string BitmapFont::ALIGN_CENTER = "center";
std::string BitmapFont::TEXT_SET1 = printable(' ', '~');
std::string BitmapFont::TEXT_SET2 = printable(' ', 'Z');
// The characters of TEXT_SET2 without #, $, % and &.
std::string BitmapFont::TEXT_SET25 = withoutAny(printable(' ', 'Z'), "#$%&");
std::string BitmapFont::TEXT_SET3 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";
std::string BitmapFont::TEXT_SET4 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789";
std::string BitmapFont::TEXT_SET5 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ.,/() '!?-*:0123456789";
std::string BitmapFont::TEXT_SET6 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ!?:;0123456789\"(),-.' ";
std::string BitmapFont::TEXT_SET7 = "AGMSY+:4BHNTZ!;5CIOU.?06DJPV,(17EKQW\")28FLRX-'39";
std::string BitmapFont::TEXT_SET8 = "0123456789 .ABCDEFGHIJKLMNOPQRSTUVWXYZ";
std::string BitmapFont::TEXT_SET9 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ()-0123456789.:,'\"?!";
std::string BitmapFont::TEXT_SET10 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
std::string BitmapFont::TEXT_SET11 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ.,\"-+!?()':;0123456789";

// Cells run left to right from (xOffset, yOffset) and wrap after charsPerRow characters. With
// width 8, height 10, xSpacing 2, ySpacing 1 and charsPerRow 3, the first three cells start at x
// 0, 10 and 20, and the fourth starts at (0, 11). A character listed twice keeps its later cell. A
// charsPerRow of 0 or less never wraps.
BitmapFont::BitmapFont(const std::string& font, int32_t width, int32_t height,
                       const std::string& chars, int32_t charsPerRow, int32_t xSpacing,
                       int32_t ySpacing, int32_t xOffset, int32_t yOffset)
    : kit::Bitmap(nullptr),
      offsetX(xOffset),
      offsetY(yOffset),
      characterWidth(width),
      characterHeight(height),
      characterSpacingX(xSpacing),
      characterSpacingY(ySpacing),
      characterPerRow(charsPerRow) {
    // A load failure is traced rather than thrown and leaves fontSet null, so texts still get
    // full-size surfaces with nothing copied onto them.
    try {
        fontSet = kit::Assets::getBitmapData(font);
    } catch (const rt::TextError& e) {
        rt::trace(kUnit, 0, "Font image " + font + ": " + e.text());
    }
    if (!fontSet) rt::trace(kUnit, 0, "Font image not found: " + font);
    double x = offsetX, y = offsetY;
    int32_t r = 0;
    for (char c : chars) {
        grabData[static_cast<unsigned char>(c)] =
            std::make_shared<kit::Rectangle>(x, y, characterWidth, characterHeight);
        r += 1;
        if (r == characterPerRow) {
            r = 0;
            x = offsetX;
            y += characterHeight + characterSpacingY;
        } else {
            x += characterWidth + characterSpacingX;
        }
    }
}

// The character goes through unsigned char because std::toupper is undefined for negative char
// values. The stored text, which may be upper-cased, is returned.
std::string BitmapFont::set_text(const std::string& t) {
    _text = t;
    if (autoUpperCase)
        std::transform(_text.begin(), _text.end(), _text.begin(), [](char c) {
            return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        });
    buildBitmapFontText();
    return _text;
}

// The layout fields are set before set_text so the rebuild uses them. An alignment other than the
// three constants leaves every line at x 0, as left alignment does.
void BitmapFont::setText(const std::string& content, bool multiLines, int32_t characterSpacing,
                         int32_t lineSpacing, const std::string& lineAlignment,
                         bool allowLowerCase) {
    multiLine = multiLines;
    customSpacingX = characterSpacing;
    customSpacingY = lineSpacing;
    align = lineAlignment.empty() ? ALIGN_LEFT : lineAlignment;
    autoUpperCase = !allowLowerCase;
    set_text(content);
}

// The checks run on 64-bit values before narrowing, so an oversized product is refused instead of
// wrapping. A negative height can come from a negative line spacing over several lines.
kit::BitmapDataRef BitmapFont::newSurface(int64_t width, int64_t height) const {
    if (width < 0 || height < 0 || width > kit::BitmapData::kMaxSide ||
        height > kit::BitmapData::kMaxSide || width * height > kit::BitmapData::kMaxPixels) {
        rt::trace(kUnit, 0,
                  "Text surface of " + std::to_string(width) + " x " + std::to_string(height) +
                      " is beyond the largest image; the text keeps its last picture");
        return nullptr;
    }
    return std::make_shared<kit::BitmapData>(static_cast<int32_t>(width),
                                             static_cast<int32_t>(height), true, kClear);
}

// Each character, spaces and characters without cells included, counts step = characterWidth +
// customSpacingX toward the size. With width 8, spacing 2 and the lines "AB" and "CDEF", the
// surface is 4 * 10 = 40 wide. With height 10 and line spacing 4 it is 2 * 14 - 4 = 28 high.
void BitmapFont::buildBitmapFontText() {
    const int64_t step = int64_t{customSpacingX} + characterWidth;
    kit::BitmapDataRef surface;
    if (multiLine) {
        const std::vector<std::string> lines = io::split(_text, '\n');
        const auto count = static_cast<int64_t>(lines.size());
        surface = newSurface(int64_t{getLongestLine()} * step,
                             (int64_t{characterHeight} + customSpacingY) * count - customSpacingY);
        if (!surface) return;
        int64_t x = 0, y = 0;
        for (const std::string& line : lines) {
            const auto length = static_cast<int64_t>(line.size());
            if (align == ALIGN_LEFT) {
                x = 0;
            } else if (align == ALIGN_RIGHT) {
                // In that example "AB" starts at 40 - 2 * 10 = 20.
                x = surface->width() - length * step;
            } else if (align == ALIGN_CENTER) {
                // In that example "AB" starts at floor(20 - 10) + floor(2 * 0.5) = 11.
                x = static_cast<int64_t>(
                    std::floor(surface->width() * 0.5 - static_cast<double>(length * step) * 0.5) +
                    std::floor(customSpacingX * 0.5));
            }
            pasteLine(*surface, line, static_cast<int32_t>(x), static_cast<int32_t>(y),
                      customSpacingX);
            // An empty line still advances y, so blank lines keep their height.
            y += int64_t{characterHeight} + customSpacingY;
        }
    } else {
        // Single-line mode treats '\n' as an ordinary character.
        surface = newSurface(step * static_cast<int64_t>(_text.size()), characterHeight);
        if (!surface) return;
        pasteLine(*surface, _text, 0, 0, customSpacingX);
    }
    bitmapData = surface;
}

// A space always advances without drawing, even if the set has a cell for ' '. A character without
// a cell is skipped without advancing. Without a font image x still advances, which leaves blank
// room.
void BitmapFont::pasteLine(kit::BitmapData& output, const std::string& line, int32_t x, int32_t y,
                           int32_t spacingX) {
    kit::Point at;
    for (char c : line) {
        if (c == ' ') {
            x += characterWidth + spacingX;
            continue;
        }
        const kit::Rectangle* cell = cellOf(c);
        if (!cell) continue;
        at.setTo(x, y);
        if (fontSet) output.copyPixels(*fontSet, *cell, at, nullptr, nullptr, false);
        x += characterWidth + spacingX;
    }
}

// Always returns a new one-cell Bitmap built from the first character only. Its surface is
// transparent for a space, an empty string or a character without a cell, and null when the cell
// size is beyond the limit.
kit::BitmapRef BitmapFont::getCharacter(const std::string& character) {
    kit::BitmapDataRef surface = newSurface(characterWidth, characterHeight);
    auto bitmap = std::make_shared<kit::Bitmap>(surface);
    if (!surface || character.empty() || character[0] == ' ') return bitmap;
    if (const kit::Rectangle* cell = cellOf(character[0]); cell && fontSet)
        surface->copyPixels(*fontSet, *cell, kit::Point(0, 0), nullptr, nullptr, false);
    return bitmap;
}

// Counts every character per line, those without cells included, as the surface width does.
int32_t BitmapFont::getLongestLine() const {
    if (_text.empty()) return 0;
    size_t longest = 0;
    for (const std::string& line : io::split(_text, '\n')) longest = std::max(longest, line.size());
    return static_cast<int32_t>(longest);
}

// Returns a filtered copy and leaves _text unchanged.
std::string BitmapFont::removeUnsupportedCharacters(bool stripNewlines) const {
    std::string out;
    for (char c : _text) {
        if (c == ' ' || (c == '\n' && !stripNewlines) || cellOf(c)) out += c;
    }
    return out;
}

namespace {
void setTextOf(BitmapFont& f, std::string content, bool multiLines, int32_t characterSpacing,
               int32_t lineSpacing, rt::Value lineAlignment, bool allowLowerCase) {
    // A non-text alignment value falls back to left.
    f.setText(content, multiLines, characterSpacing, lineSpacing,
              lineAlignment.isText() ? lineAlignment.asText() : BitmapFont::ALIGN_LEFT,
              allowLowerCase);
}
void pasteLineOf(BitmapFont& f, kit::BitmapDataRef output, std::string line, int32_t x, int32_t y,
                 int32_t spacingX) {
    // A null output surface does nothing.
    if (output) f.pasteLine(*output, line, x, y, spacingX);
}
std::string removeUnsupportedOf(BitmapFont& f, rt::Value stripNewlines) {
    // A null argument strips newlines, as the native default does.
    return f.removeUnsupportedCharacters(stripNewlines.isNull() ||
                                         rt::Conv<bool>::from(stripNewlines));
}
// The cell table reads as the list of cells by character code; a written list becomes the table,
// which keeps a slot for every character code (those beyond the list have no cell).
rt::Value grabDataOf(BitmapFont& f) {
    return rt::Conv<std::vector<kit::RectangleRef>>::to(f.grabData);
}
void setGrabDataOf(BitmapFont& f, const rt::Value& cells) {
    const size_t codes = f.grabData.size();
    // The table is cut or padded back to its earlier size, 256 from the header, so cellOf's index
    // stays in range. A longer list loses its tail.
    f.grabData = rt::Conv<std::vector<kit::RectangleRef>>::from(cells);
    f.grabData.resize(codes);
}
}  // namespace

// Writing "text" by name goes through set_text and rebuilds the surface. Writing align, _text or
// the spacing fields by name does not rebuild until set_text or buildBitmapFontText runs.
RT_DEFINE_CLASS(BitmapFont, "com.vennic.graphics.BitmapFont", kit::Bitmap) {
    c.ctor<std::string, int32_t, int32_t, std::string, int32_t, int32_t, int32_t, int32_t,
           int32_t>();
    c.field("align", &BitmapFont::align);
    c.field("multiLine", &BitmapFont::multiLine);
    c.field("autoUpperCase", &BitmapFont::autoUpperCase);
    c.field("customSpacingX", &BitmapFont::customSpacingX);
    c.field("customSpacingY", &BitmapFont::customSpacingY);
    c.field("_text", &BitmapFont::_text);
    c.field("fontSet", &BitmapFont::fontSet);
    c.field("offsetX", &BitmapFont::offsetX);
    c.field("offsetY", &BitmapFont::offsetY);
    c.field("characterWidth", &BitmapFont::characterWidth);
    c.field("characterHeight", &BitmapFont::characterHeight);
    c.field("characterSpacingX", &BitmapFont::characterSpacingX);
    c.field("characterSpacingY", &BitmapFont::characterSpacingY);
    c.field("characterPerRow", &BitmapFont::characterPerRow);
    c.field("grabData", &grabDataOf, &setGrabDataOf);
    c.method("set_text", &BitmapFont::set_text);
    c.method("get_text", &BitmapFont::get_text);
    c.method("setText", &setTextOf);
    c.method("buildBitmapFontText", &BitmapFont::buildBitmapFontText);
    c.method("getCharacter", &BitmapFont::getCharacter);
    c.method("pasteLine", &pasteLineOf);
    c.method("getLongestLine", &BitmapFont::getLongestLine);
    c.method("removeUnsupportedCharacters", &removeUnsupportedOf);
    c.property("text", &BitmapFont::get_text, &BitmapFont::set_text);
    c.staticField("ALIGN_LEFT", &BitmapFont::ALIGN_LEFT);
    c.staticField("ALIGN_RIGHT", &BitmapFont::ALIGN_RIGHT);
    c.staticField("ALIGN_CENTER", &BitmapFont::ALIGN_CENTER);
    c.staticField("TEXT_SET1", &BitmapFont::TEXT_SET1);
    c.staticField("TEXT_SET2", &BitmapFont::TEXT_SET2);
    c.staticField("TEXT_SET25", &BitmapFont::TEXT_SET25);
    c.staticField("TEXT_SET3", &BitmapFont::TEXT_SET3);
    c.staticField("TEXT_SET4", &BitmapFont::TEXT_SET4);
    c.staticField("TEXT_SET5", &BitmapFont::TEXT_SET5);
    c.staticField("TEXT_SET6", &BitmapFont::TEXT_SET6);
    c.staticField("TEXT_SET7", &BitmapFont::TEXT_SET7);
    c.staticField("TEXT_SET8", &BitmapFont::TEXT_SET8);
    c.staticField("TEXT_SET9", &BitmapFont::TEXT_SET9);
    c.staticField("TEXT_SET10", &BitmapFont::TEXT_SET10);
    c.staticField("TEXT_SET11", &BitmapFont::TEXT_SET11);
}

}  // namespace com::vennic::graphics
