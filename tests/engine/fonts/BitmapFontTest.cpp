// Bitmap fonts: the BMFont description, metrics, tile records, text width, pixelizer sheets,
// batched drawing, the named-font registry, and descriptions that must not be trusted.
#include <gtest/gtest.h>

#include "FontFixture.h"
#include "graphics/fonts/BitmapFont.h"

using namespace com::vennic;
using graphics::fonts::BitmapFont;
using graphics::fonts::BitmapFontRef;

namespace {

using fontfixture::readFile;
std::string fixturePath(const std::string& name) {
    return fontfixture::path(name);
}

kit::BitmapDataRef smallImage() {
    return kit::BitmapData::load(fixturePath("small.png"));
}

// The fixture font: A (65), B (66), D (68) and the space, over small.png.
BitmapFontRef smallFont() {
    auto font = std::make_shared<BitmapFont>();
    font->loadAngelCode(smallImage(),
                        io::XmlElement::parse(readFile(fixturePath("small.fnt")), "small.fnt"));
    return font;
}

// One drawn glyph as render writes it: nine doubles in this order when skipFlags is off.
struct Record {
    double x, y, tile, scale, rotation, r, g, b, alpha;
};
std::vector<Record> records(const std::vector<double>& d) {
    std::vector<Record> out;
    // The i + 9 <= size bound drops a trailing partial record, so records suits only the
    // nine-value layout, not the three values per glyph written with skipFlags.
    for (size_t i = 0; i + 9 <= d.size(); i += 9)
        out.push_back(
            {d[i], d[i + 1], d[i + 2], d[i + 3], d[i + 4], d[i + 5], d[i + 6], d[i + 7], d[i + 8]});
    return out;
}

}  // namespace

TEST(BitmapFont, ReadsTheGlyphsOfTheFirstCharsListWithTheirMetricsAndTiles) {
    // Captures trace output while the fixture loads; a sound description must trace nothing.
    rt::TraceCapture trace;
    auto font = smallFont();
    EXPECT_TRUE(trace.lines().empty());
    EXPECT_EQ(font->get_numLetters(), 4);
    // The glyph string holds the loaded codes in file order, the space included.
    EXPECT_EQ(font->_glyphString, std::optional<std::string>("ABD "));
    EXPECT_EQ(font->glyph('C'), nullptr);  // only in the second <chars> list
    struct Case {
        int32_t code;
        int32_t xoffset, yoffset, xadvance, tile;
        double x, width, height;
    };
    // Tiles are numbered in glyph order and lie side by side in the image: A at x 0 and 9 wide, B
    // at 9 and 5 wide, D at 14 and 6 wide, the space at 20 with no size.
    const Case cases[] = {
        {'A', 0, 2, 9, 0, 0, 9, 10},  // wider than its advance: advance = width, no x offset
        {'B', 1, -3, 6, 1, 9, 5, 10},
        {'D', 2, 0, 8, 2, 14, 6, 8},  // hexadecimal id and offset, "8px", no yoffset
        {' ', 0, 1, 4, 3, 20, 0, 0},  // the space always gets y offset 1
    };
    for (const Case& c : cases) {
        const auto* g = font->glyph(c.code);
        ASSERT_NE(g, nullptr) << c.code;
        EXPECT_EQ(g->xoffset, c.xoffset) << c.code;
        EXPECT_EQ(g->yoffset, c.yoffset) << c.code;
        EXPECT_EQ(g->xadvance, c.xadvance) << c.code;
        EXPECT_EQ(g->tileID, c.tile) << c.code;
        // The glyph's tile id indexes the font's tile sheet, whose rectangle is the glyph's place
        // in the image.
        auto rect = font->_tileSheet->getTileRect(g->tileID);
        ASSERT_TRUE(rect);
        EXPECT_EQ(rect->x, c.x) << c.code;
        EXPECT_EQ(rect->width, c.width) << c.code;
        EXPECT_EQ(rect->height, c.height) << c.code;
    }
    // Heights 10 with y offsets 2 and -3, 8 with 0: the line is 12 high, not the file's 40.
    EXPECT_EQ(font->getFontHeight(), 12);
}

TEST(BitmapFont, ContainsCharacterSearchesTheGlyphString) {
    auto font = smallFont();
    // containsCharacter looks for the text as one contiguous run inside the glyph string ABD plus
    // a space: AB matches, BA does not.
    EXPECT_TRUE(font->containsCharacter("B"));
    EXPECT_TRUE(font->containsCharacter("AB"));
    EXPECT_FALSE(font->containsCharacter("BA"));
    EXPECT_FALSE(font->containsCharacter("C"));
    // A font that never loaded has no glyph string, so nothing is found.
    EXPECT_FALSE(BitmapFont().containsCharacter("A"));
}

TEST(BitmapFont, ALaterGlyphOfTheSameCodeReplacesTheEarlierButBothKeepTheirTiles) {
    auto font = std::make_shared<BitmapFont>();
    font->loadAngelCode(smallImage(), io::XmlElement::parse(R"(<font><chars>
        <char id="65" x="0" y="0" width="9" height="10" xadvance="9"/>
        <char id="65" x="9" y="0" width="5" height="10" xadvance="6"/></chars></font>)",
                                                            "twice.fnt"));
    // Both entries count as letters and both get a tile, but the code maps to the later one: tile
    // 1 with advance 6.
    EXPECT_EQ(font->get_numLetters(), 2);
    EXPECT_EQ(font->_tileSheet->numTiles(), 2);
    EXPECT_EQ(font->glyph('A')->tileID, 1);
    EXPECT_EQ(font->glyph('A')->xadvance, 6);
}

TEST(BitmapFont, RenderWritesOneTintedRecordPerGlyphAndDecodesEscapes) {
    auto font = smallFont();
    std::vector<double> data{42};  // appended to, never cleared
    // Arguments: color 0x336699, alpha 0.5, pen at (10, 20), letter spacing 2, scale 1; the escape
    // ~x0042 stands for code 0x42, B.
    font->render(data, "A~x0042D", 0x336699, 0.5, 10, 20, 2, 1.0);
    // Three glyphs of nine values each follow the value already in the vector.
    ASSERT_EQ(data.size(), 1u + 27u);
    EXPECT_EQ(data[0], 42);
    auto rec = records(std::vector<double>(data.begin() + 1, data.end()));
    // A at pen 10; then B at pen 10 + 9 + 2; then D at 21 + 6 + 2.
    const double expected[3][3] = {{10, 22, 0}, {22, 17, 1}, {31, 20, 2}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rec[i].x, expected[i][0]) << i;
        EXPECT_EQ(rec[i].y, expected[i][1]) << i;
        EXPECT_EQ(rec[i].tile, expected[i][2]) << i;
        EXPECT_EQ(rec[i].scale, 1.0);
        EXPECT_EQ(rec[i].rotation, 0.0);
        // The color's red, green and blue bytes become fractions of 255; alpha is copied as given.
        EXPECT_DOUBLE_EQ(rec[i].r, 0x33 / 255.0);
        EXPECT_DOUBLE_EQ(rec[i].g, 0x66 / 255.0);
        EXPECT_DOUBLE_EQ(rec[i].b, 0x99 / 255.0);
        EXPECT_EQ(rec[i].alpha, 0.5);
    }
    EXPECT_EQ(font->_point->x, 29 + 8 + 2);  // the pen after D
}

TEST(BitmapFont, RenderTextCases) {
    auto font = smallFont();
    struct Case {
        const char* text;
        std::vector<double> xs;  // x of each record, pen starting at 0, letter spacing 1
    };
    const Case cases[] = {
        {"AZA", {0, 10}},   // no glyph for Z: nothing drawn, the pen stays
        {"~xZZZZA", {0}},   // unparsable escape: code 0, which has no glyph
        {"~A", {0}},        // "~" not followed by "x" is an ordinary character
        {"B~x41", {1, 7}},  // an escape cut short by the end of the text
        {"A\nA", {0, 10}},  // a newline is an ordinary character without a glyph
        {"", {}},
    };
    for (const Case& c : cases) {
        std::vector<double> data;
        // Render adds advance and spacing only for drawn glyphs: in AZA the second A lands at 0 +
        // 9 + 1, and in B~x41 the cut escape still reads 41, A, at pen 6 + 1.
        font->render(data, c.text, 0, 1, 0, 0, 1, 1.0);
        auto rec = records(data);
        ASSERT_EQ(rec.size(), c.xs.size()) << c.text;
        for (size_t i = 0; i < rec.size(); ++i) EXPECT_EQ(rec[i].x, c.xs[i]) << c.text << " #" << i;
    }
}

TEST(BitmapFont, RenderScalesOffsetsAndAdvanceButNotTheLetterSpacing) {
    auto font = smallFont();
    std::vector<double> data;
    // Scale 2 doubles B's offsets (1, -3) to (2, -6), giving 12 and 14; the pen then moves 2 x 6
    // plus the unscaled spacing 3, so A sits at 25.
    font->render(data, "BA", 0xFFFFFF, 1, 10, 20, 3, 2.0);
    auto rec = records(data);
    ASSERT_EQ(rec.size(), 2u);
    EXPECT_EQ(rec[0].x, 12);  // x offset 1 at pen 10
    EXPECT_EQ(rec[0].y, 14);  // y offset -3
    EXPECT_EQ(rec[0].scale, 2.0);
    EXPECT_EQ(rec[1].x, 10 + 2 * 6 + 3);
}

TEST(BitmapFont, RenderTintsOnlyWithUseColorAndSkipFlagsKeepsPositionAndTile) {
    auto font = smallFont();
    std::vector<double> tinted, plain;
    font->render(tinted, "A", 0xFF0000, 1, 0, 0, 0, 1.0);  // useColor defaults to true
    // The two trailing arguments are the flags and useColor; with useColor false the color is
    // ignored and the record stays white.
    font->render(plain, "A", 0xFF0000, 1, 0, 0, 0, 1.0, 0, false);
    EXPECT_EQ(records(tinted)[0].r, 1.0);
    EXPECT_EQ(records(tinted)[0].g, 0.0);
    EXPECT_EQ(records(tinted)[0].b, 0.0);
    EXPECT_EQ(records(plain)[0].g, 1.0);
    EXPECT_EQ(records(plain)[0].b, 1.0);

    // skipFlags is static and shared by every font, so it is reset right after the call to keep
    // later tests on nine-value records.
    BitmapFont::skipFlags = true;
    std::vector<double> bare;
    font->render(bare, "AB", 0xFF0000, 1, 5, 6, 0, 1.0);
    BitmapFont::skipFlags = false;
    // With skipFlags only x, y and tile remain: A at (5, 6 + 2), B at pen 5 + 9 plus x offset 1
    // and y 6 - 3.
    EXPECT_EQ(bare, (std::vector<double>{5, 8, 0, 15, 3, 1}));
}

TEST(BitmapFont, TextWidthCases) {
    auto font = smallFont();
    struct Case {
        const char* text;
        int32_t spacing;
        double scale;
        int32_t width;
    };
    const Case cases[] = {
        {"", 5, 1.0, 0},
        {"A", 5, 1.0, 9},          // one character: no spacing
        {"AB", 0, 1.5, 23},        // 15 x 1.5 = 22.5: halves go up
        {"AZA", 2, 1.0, 22},       // a character without a glyph adds only spacing
        {"A~x0042D", 2, 1.0, 27},  // 23 + (3 - 1) x 2: an escape is one character
        {"AB", -3, 1.0, 12},
        {"\xC3\xA9\xC3\xA9", 4, 1.0, 4},  // two characters of two bytes each: one spacing
    };
    // Width is the rounded scaled sum of the glyph advances plus the spacing for each gap between
    // decoded characters; an escape or a two-byte UTF-8 character is one character, and a
    // character without a glyph still gets its gap.
    for (const Case& c : cases)
        EXPECT_EQ(font->getTextWidth(c.text, c.spacing, c.scale), c.width) << c.text;
}

TEST(BitmapFont, DrawTextIsOneBatchWithTextFlagsUnlessTinting) {
    auto font = smallFont();
    std::vector<double> data;
    font->render(data, "AB", 0, 1, 0, 0, 0, 1.0);
    kit::Graphics g;
    // Without arguments drawText uses the class flags, 15 (read as _flags further down); with
    // tinting on, the flags passed are used as given.
    font->drawText(g, data);
    font->drawText(g, data, true, kit::Tilesheet::TILE_BLEND_ADD | 15);
    auto cmds = g.commands();
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0].op, kit::GraphicsOp::DrawTiles);
    // Each call becomes one DrawTiles command over the font's own sheet, carrying the render data
    // unchanged.
    EXPECT_EQ(cmds[0].sheet, font->_tileSheet);
    EXPECT_EQ(cmds[0].flags, 15);
    EXPECT_EQ(cmds[0].data, data);
    EXPECT_EQ(cmds[1].flags, kit::Tilesheet::TILE_BLEND_ADD | 15);
}

TEST(BitmapFont, PixelizerFindsBoxesRowByRowAndClearsTheBackground) {
    // Magenta is the background that separates the boxes; every other color counts as box.
    const int32_t magenta = static_cast<int32_t>(0xFFFF00FF),
                  box = static_cast<int32_t>(0xFF888888);
    // An opaque sheet: row 1 holds boxes 3 and 4 wide, row 2 (after one magenta line) a box at the
    // left edge and one that runs into the right and bottom edges.
    auto sheet = std::make_shared<kit::BitmapData>(20, 11, false, magenta);
    sheet->fillRect(kit::Rectangle(1, 0, 3, 5), box);
    sheet->fillRect(kit::Rectangle(6, 0, 4, 5), box);
    // A different color inside a box does not split it: the second box stays 4 wide.
    sheet->setPixel32(7, 2, -1);  // a glyph pixel inside a box
    sheet->fillRect(kit::Rectangle(0, 6, 2, 5), box);
    sheet->fillRect(kit::Rectangle(17, 6, 3, 5), box);

    BitmapFont font;
    font.loadPixelizer(sheet, "ab");
    // Boxes are expected row by row, left to right, the last one reaching the right and bottom
    // edges.
    const double boxes[4][4] = {{1, 0, 3, 5}, {6, 0, 4, 5}, {0, 6, 2, 5}, {17, 6, 3, 5}};
    ASSERT_EQ(font._tileSheet->numTiles(), 4);
    for (int i = 0; i < 4; ++i) {
        auto r = font._tileSheet->getTileRect(i);
        EXPECT_EQ(std::vector<double>({r->x, r->y, r->width, r->height}),
                  std::vector<double>(boxes[i], boxes[i] + 4))
            << i;
    }
    EXPECT_EQ(font.get_numLetters(), 4);
    // The font height is the box height, 5, and each letter advances by its box width.
    EXPECT_EQ(font.getFontHeight(), 5);
    EXPECT_EQ(font.glyph('a')->tileID, 0);
    EXPECT_EQ(font.glyph('a')->xadvance, 3);
    EXPECT_EQ(font.glyph('b')->tileID, 1);
    EXPECT_EQ(font.glyph(0)->tileID, 3);  // boxes past the letters all map to code 0; the last wins
    EXPECT_EQ(font._glyphString, std::optional<std::string>("ab"));

    const kit::BitmapData& copy = *font._tileSheet->image();
    // The tile sheet draws from a new image, not the one passed in.
    EXPECT_NE(&copy, sheet.get());
    for (int32_t y = 0; y < 11; ++y)
        for (int32_t x = 0; x < 20; ++x) {
            // In the copy every magenta pixel becomes 0 and every other pixel, the -1 glyph pixel
            // included, keeps its value.
            int32_t want = sheet->getPixel32(x, y) == magenta ? 0 : sheet->getPixel32(x, y);
            ASSERT_EQ(copy.getPixel32(x, y), want) << x << "," << y;
        }
}

TEST(BitmapFont, EmptyAndDisposedFontsDrawNothing) {
    auto xml = io::XmlElement::parse(readFile(fixturePath("small.fnt")), "small.fnt");
    BitmapFont noImage;
    // A missing image, a missing pixelizer sheet and a disposed font must all behave as fonts with
    // no glyphs.
    noImage.loadAngelCode(nullptr, xml);
    BitmapFont noSheet;
    noSheet.loadPixelizer(nullptr, "abc");
    auto disposed = smallFont();
    disposed->dispose();
    for (BitmapFont* f : {&noImage, &noSheet, disposed.get()}) {
        EXPECT_EQ(f->get_numLetters(), 0);
        std::vector<double> data;
        f->render(data, "AB", 0, 1, 0, 0, 0, 1.0);
        EXPECT_TRUE(data.empty());
        // With no glyph advances only the one gap between A and B counts, so the width is the
        // spacing, 1.
        EXPECT_EQ(f->getTextWidth("AB", 1), 1);
        kit::Graphics g;
        f->drawText(g, std::vector<double>{0, 0, 0});
        EXPECT_TRUE(g.commands().empty());
    }
    // The pixelizer keeps the letters given even with no sheet to cut.
    EXPECT_EQ(noSheet._glyphString, std::optional<std::string>("abc"));
}

TEST(BitmapFont, StoreReplacesAndFetchAnswersNullForUnknownNames) {
    auto a = std::make_shared<BitmapFont>(), b = std::make_shared<BitmapFont>();
    BitmapFont::store("fixture", a);
    // A second store under the same name replaces the first.
    BitmapFont::store("fixture", b);
    EXPECT_EQ(BitmapFont::fetch("fixture"), b);
    EXPECT_EQ(BitmapFont::fetch("no such font"), nullptr);
    // The registry is static, so the entry is erased to keep other tests from seeing it.
    BitmapFont::_storedFonts.erase("fixture");
}

TEST(BitmapFont, ToARGBPutsAlphaInTheTopByte) {
    BitmapFont f;
    // Alpha 255 fills the top byte, so 0xFF123456 read as a signed 32-bit value is -15584170;
    // alpha 0 leaves only the color bits.
    EXPECT_EQ(f.toARGB(0x123456, 255), -15584170);
    EXPECT_EQ(f.toARGB(0, 255), -16777216);
    EXPECT_EQ(f.toARGB(0xFFFFFF, 0), 0xFFFFFF);
}

TEST(BitmapFont, ByNameCallsReachTheSameOperations) {
    // Registering makes the class resolvable by its dotted name and its methods callable by name.
    rt::registerClasses<BitmapFont>();
    const rt::ClassInfo* cls = rt::resolveClass("com.vennic.graphics.fonts.BitmapFont");
    ASSERT_TRUE(cls);
    auto font = smallFont();
    auto list = rt::List::make();
    // Same order as the direct render call: list, text, color 0, alpha 1, pen (3, 4), spacing 0,
    // scale 1, flags 0, useColor false.
    rt::Value args[] = {rt::Value(list), rt::Value("AB"), rt::Value(0), rt::Value(1.0),
                        rt::Value(3),    rt::Value(4),    rt::Value(0), rt::Value(1.0),
                        rt::Value(0),    rt::Value(false)};
    rt::callMethod(*font, "render", args);
    EXPECT_EQ(list->size(), 18);
    // Element 9 is the second record's x: pen 3 plus A's advance 9, plus B's x offset 1.
    EXPECT_EQ(rt::Conv<double>::from(list->get(9)), 3 + 9 + 1);
    rt::Value width[] = {rt::Value("AB"), rt::Value(1), rt::Value(1.0)};
    // Advances 9 + 6 plus one gap of 1.
    EXPECT_EQ(rt::callMethod(*font, "getTextWidth", width).asInt(), 16);
    EXPECT_EQ(rt::getStatic(*cls, "_flags").asInt(), 15);
}

// The loaders reach the font by name too: the description as its XML text, the pixelizer boxes
// into a list; the glyph count reads as the read-only property numLetters.
TEST(BitmapFont, LoadersAndGlyphCountByName) {
    rt::registerClasses<BitmapFont>();
    auto font = rt::createInstance("com.vennic.graphics.fonts.BitmapFont", {});
    ASSERT_TRUE(font);
    const auto direct = smallFont();
    rt::Value load[] = {rt::Value(smallImage()), rt::Value(readFile(fixturePath("small.fnt")))};
    // By name, loadAngelCode takes the description as text rather than a parsed element and
    // answers the font itself.
    EXPECT_EQ(rt::callMethod(*font, "loadAngelCode", load).asObject(), font);
    EXPECT_EQ(rt::getField(*font, "numLetters").asInt(), direct->get_numLetters());
    EXPECT_GT(direct->get_numLetters(), 0);
    {
        rt::TraceCapture trace;
        // Writing a read-only property is traced and leaves the count as it was.
        rt::setField(*font, "numLetters", rt::Value(99));
        EXPECT_TRUE(trace.contains("read-only"));
        EXPECT_EQ(rt::getField(*font, "numLetters").asInt(), direct->get_numLetters());
    }
    {
        rt::TraceCapture trace;
        rt::Value broken[] = {rt::Value(smallImage()), rt::Value("<font><chars>")};
        // Unclosed XML does not throw out of the call; it is traced once and drops the glyphs
        // loaded before.
        rt::callMethod(*font, "loadAngelCode", broken);
        EXPECT_EQ(trace.lines().size(), 1u) << "unreadable text is traced";
        EXPECT_EQ(rt::getField(*font, "numLetters").asInt(), 0) << "and leaves the font empty";
    }

    const int32_t magenta = static_cast<int32_t>(0xFFFF00FF);
    auto sheet = std::make_shared<kit::BitmapData>(10, 5, false, magenta);
    sheet->fillRect(kit::Rectangle(1, 0, 3, 5), -1);
    sheet->fillRect(kit::Rectangle(6, 0, 2, 5), -1);
    auto rects = rt::List::make();
    rt::Value prepare[] = {rt::Value(sheet), rt::Value(rects)};
    // prepareBitmapData fills the given list with the boxes in order and returns the cleared copy.
    auto copy = rt::callMethod(*font, "prepareBitmapData", prepare).as<kit::BitmapData>();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getPixel32(0, 0), 0) << "the background is cleared";
    ASSERT_EQ(rects->size(), 2);
    auto second = rects->get(1).as<kit::Rectangle>();
    ASSERT_TRUE(second);
    EXPECT_EQ(std::vector<double>({second->x, second->y, second->width, second->height}),
              std::vector<double>({6, 0, 2, 5}));
}

// Glyphs that cannot be drawn as described are traced with the element and left out; the glyphs
// around them keep their tiles in order.
TEST(BitmapFont, UntrustworthyDescriptionsAreTracedNeverTrusted) {
    struct Case {
        const char* description;
        const char* trace;  // empty: no trace expected
        int32_t letters;
    };
    // Each bad glyph is followed by this valid A, whose tile id is letters - 1: a left-out glyph
    // takes no tile, a kept one takes tile 0.
    const std::string good = R"(<char id="65" x="0" y="0" width="9" height="10" xadvance="9"/>)";
    // Codes must lie in 0 to 0x10FFFF, boxes must fit the 32 x 16 image even when x + width passes
    // the 32-bit range, and offsets and advances must stay within 16384; empty or non-numeric
    // numbers read as 0 and are kept untraced.
    const Case cases[] = {
        {R"(<char id="-5" x="0" y="0" width="2" height="2"/>)",
         "character id -5 is outside 0 to 0x10FFFF", 1},
        {R"(<char id="0x110000" width="2" height="2"/>)", "character id 1114112 is outside", 1},
        {R"(<char id="66" x="0" y="0" width="-3" height="2"/>)", "negative glyph size -3 x 2", 1},
        {R"(<char id="66" x="0" y="0" width="3" height="99999999"/>)",
         "does not lie inside the 32 x 16 page image", 1},
        {R"(<char id="66" x="30" y="0" width="5" height="2"/>)",
         "glyph box (30, 0, 5, 2) does not lie inside", 1},
        {R"(<char id="66" x="-1" y="0" width="1" height="2"/>)", "does not lie inside", 1},
        {R"(<char id="66" x="0x7FFFFFFF" y="0" width="0x7FFFFFFF" height="2"/>)",
         "does not lie inside", 1},
        {R"(<char id="66" width="2" height="2" yoffset="2000000000"/>)",
         "offset or advance 2000000000 is beyond 16384", 1},
        {R"(<char id="66" width="2" height="2" xadvance="-2147483648"/>)", "is beyond 16384", 1},
        {R"(<char id="66" x="ab" y="" width="2" height="2"/>)", "", 2},  // unparsable numbers are 0
    };
    for (const Case& c : cases) {
        rt::TraceCapture trace;
        auto xml = io::XmlElement::parse(
            "<font><chars>" + std::string(c.description) + good + "</chars></font>", "bad.fnt");
        BitmapFont font;
        font.loadAngelCode(smallImage(), xml);
        EXPECT_EQ(font.get_numLetters(), c.letters) << c.description;
        ASSERT_NE(font.glyph('A'), nullptr) << c.description;
        EXPECT_EQ(font.glyph('A')->tileID, c.letters - 1) << c.description;
        // An empty trace text marks a case expected to load without any trace.
        if (*c.trace) {
            ASSERT_EQ(trace.lines().size(), 1u) << c.description;
            EXPECT_EQ(trace.lines()[0].unit, "BitmapFont");
            EXPECT_NE(trace.lines()[0].message.find("bad.fnt: element <char> (line 1)"),
                      std::string::npos)
                << trace.lines()[0].message;
            EXPECT_TRUE(trace.contains(c.trace))
                << c.description << " -> " << trace.lines()[0].message;
        } else {
            EXPECT_TRUE(trace.lines().empty()) << c.description;
        }
    }
}

TEST(BitmapFont, DescriptionsWithoutAGlyphListLeaveAnEmptyFont) {
    // A <chars> list counts only inside a root <font>; each of these leaves no glyphs and a trace
    // naming the element.
    const char* texts[] = {
        "<chars><char id=\"65\" width=\"2\" height=\"2\"/></chars>",  // no <font> around it
        "<font><info face=\"x\"/></font>",
        "<font/>",
    };
    for (const char* text : texts) {
        rt::TraceCapture trace;
        BitmapFont font;
        font.loadAngelCode(smallImage(), io::XmlElement::parse(text, "empty.fnt"));
        EXPECT_EQ(font.get_numLetters(), 0) << text;
        EXPECT_TRUE(trace.contains("empty.fnt: element <")) << text;
        EXPECT_TRUE(trace.contains("no <chars> list inside a <font> element")) << text;
    }
}

// The fonts the game ships load without a complaint and hold every character its texts use.
TEST(BitmapFont, TheGameFontsLoadWholeAtEveryScale) {
    // CLATTER_SOURCE_DIR is the source tree root given at build time; the shipped fonts are a
    // default one and five scales of another.
    const std::string dir = std::string(CLATTER_SOURCE_DIR) + "/game/assets/graphics/";
    const char* files[] = {"default-font", "1x/font-17", "1.5x/font-17",
                           "2x/font-17",   "3x/font-17", "4x/font-17"};
    for (const char* f : files) {
        rt::TraceCapture trace;
        BitmapFont font;
        font.loadAngelCode(
            kit::BitmapData::load(dir + f + ".png"),
            io::XmlElement::parse(readFile(dir + f + ".fnt"), std::string(f) + ".fnt"));
        EXPECT_TRUE(trace.lines().empty())
            << f << ": " << (trace.lines().empty() ? "" : trace.lines()[0].message);
        ASSERT_NE(font.glyph(' '), nullptr) << f;
        // The space draws nothing, so it must at least move the pen.
        EXPECT_GT(font.glyph(' ')->xadvance, 0) << f;
        for (char c : std::string("-/:=ACDEFHLMNOPSTUWabcdeghiklnoprstuw"))
            EXPECT_NE(font.glyph(c), nullptr) << f << " lacks " << c;
    }
}
