// Text labels: setters and when they rebuild, line breaking, sizes, alignment, outline and
// shadow; and the labels' built-in font.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "graphics/fonts/BitmapFont.h"
#include "graphics/fonts/DefaultFontGenerator.h"
#include "graphics/fonts/Label.h"
#include "graphics/fonts/TextAlign.h"
#include "kit/display/Tilesheet.h"
#include "rt/Runtime.h"

namespace {

using com::vennic::graphics::fonts::BitmapFont;
using com::vennic::graphics::fonts::BitmapFontRef;
using com::vennic::graphics::fonts::DefaultFontGenerator;
using com::vennic::graphics::fonts::Label;
using com::vennic::graphics::fonts::TextAlign;
using kit::GraphicsOp;

constexpr size_t kRecord = 9;  // values per glyph record

// A font whose "W" advances 9 and whose space advances 3, both 7 high: "WWW " is 30 wide.
BitmapFontRef wideFont() {
    auto f = std::make_shared<BitmapFont>();
    f->reset();
    f->_tileSheet = std::make_shared<kit::Tilesheet>(std::make_shared<kit::BitmapData>(12, 7));
    f->setGlyph('W', kit::Rectangle(0, 0, 9, 7), 0, 0, 0, 9);
    f->setGlyph(' ', kit::Rectangle(9, 0, 3, 7), 1, 0, 0, 3);
    return f;
}

struct Glyph {
    double x, y, tile, r, g, b;
};

std::vector<Glyph> glyphs(const Label& l) {
    std::vector<Glyph> out;
    for (size_t i = 0; i + kRecord <= l._drawData.size(); i += kRecord) {
        const double* d = &l._drawData[i];
        out.push_back({d[0], d[1], d[2], d[5], d[6], d[7]});
    }
    return out;
}

// The rows of the visible text, keyed by their top, each as its number of glyphs.
std::map<double, int> rows(const Label& l) {
    std::map<double, int> out;
    for (const Glyph& g : glyphs(l))
        if (g.tile == 0) ++out[g.y];
    return out;
}

// The background rectangle (x, y, w, h) of the label.
std::vector<double> box(const Label& l) {
    for (const auto& c : l.canvas->commands())
        if (c.op == GraphicsOp::DrawRect) return {c.n[0], c.n[1], c.n[2], c.n[3]};
    return {};
}

std::shared_ptr<Label> label(const std::string& text, int32_t width, bool multiLine) {
    auto l = std::make_shared<Label>(wideFont());
    l->set_multiLine(multiLine);
    l->setWidth(width);
    l->set_text(text);
    return l;
}

TEST(LabelTest, ANewLabelUsesTheBuiltInFontAndShowsNothingUntilItHasRoom) {
    auto l = std::make_shared<Label>();
    ASSERT_TRUE(l->_font);
    EXPECT_EQ(l->_font, BitmapFont::fetch("default"));
    l->set_text("HELLO");
    EXPECT_TRUE(l->_drawData.empty());
    l->setWidth(200);
    EXPECT_EQ(l->_drawData.size(), 5 * kRecord);
    EXPECT_FALSE(l->_pendingTextChange);
}

TEST(LabelTest, SetterValues) {
    auto l = std::make_shared<Label>(wideFont());
    EXPECT_EQ(l->setWidth(-5), 1);
    EXPECT_EQ(l->_fieldWidth, 1);
    EXPECT_EQ(l->setWidth(0), 1);
    EXPECT_EQ(l->set_letterSpacing(-3), 3);
    EXPECT_EQ(l->_letterSpacing, 3);
    EXPECT_EQ(l->set_lineSpacing(-3), -3);
    EXPECT_EQ(l->_lineSpacing, 3);
    EXPECT_EQ(l->set_fontScale(-2), -2);
    EXPECT_EQ(l->_fontScale, 2);
    l->set_outline(true);
    EXPECT_TRUE(l->_outline);
    l->set_shadow(true);
    EXPECT_TRUE(l->_shadow);
    EXPECT_FALSE(l->_outline);
    l->set_outline(true);
    EXPECT_FALSE(l->_shadow);
}

// Scripts drive labels by property name: a read goes through the getter, a write through the
// setter (so its corrections and the rebuild happen), never straight to the stored field.
TEST(LabelTest, PropertiesByName) {
    rt::registerClasses<Label>();
    auto font = wideFont();
    auto obj = rt::createInstance("com.vennic.graphics.fonts.Label", {rt::Value(font)});
    ASSERT_TRUE(obj);
    auto& l = dynamic_cast<Label&>(*obj);
    const struct {
        const char* property;
        rt::Value given;
        rt::Value read;
    } cases[] = {
        {"text", rt::Value("W\\nW"),
         rt::Value("W\nW")},  // the setter turns "\\n" into a line break
        {"background", rt::Value(true), rt::Value(true)},
        {"backgroundColor", rt::Value(0x123456), rt::Value(0x123456)},
        {"shadow", rt::Value(true), rt::Value(true)},
        {"shadowColor", rt::Value(0x111111), rt::Value(0x111111)},
        {"outline", rt::Value(true), rt::Value(true)},
        {"outlineColor", rt::Value(0x222222), rt::Value(0x222222)},
        {"padding", rt::Value(4.9), rt::Value(4)},
        {"color", rt::Value(0xFF0000), rt::Value(0xFF0000)},
        {"useColor", rt::Value(false), rt::Value(false)},
        {"alignment", rt::Value(TextAlign::CENTER), rt::Value(TextAlign::CENTER)},
        {"multiLine", rt::Value(true), rt::Value(true)},
        {"lineSpacing", rt::Value(-3), rt::Value(3)},  // never negative
        {"fontScale", rt::Value(-2.0), rt::Value(2.0)},
        {"letterSpacing", rt::Value(-1), rt::Value(1)},
        {"autoUpperCase", rt::Value(true), rt::Value(true)},
        {"wordWrap", rt::Value(false), rt::Value(false)},
        {"fixedWidth", rt::Value(false), rt::Value(false)},
        {"font", rt::Value(font), rt::Value(font)},
    };
    for (const auto& c : cases) {
        rt::TraceCapture trace;
        rt::setField(l, c.property, c.given);
        rt::Value got = rt::getField(l, c.property);
        EXPECT_TRUE(rt::dynEquals(got, c.read))
            << c.property << " given " << rt::toText(c.given) << " read " << rt::toText(got);
        EXPECT_TRUE(trace.lines().empty()) << trace.lines().front().message;
    }
    EXPECT_FALSE(l._shadow) << "setting the outline by name turned the shadow off";
    EXPECT_EQ(l._lineSpacing, 3);

    // A write by name rebuilds the drawing like a call of the setter.
    l.setWidth(200);
    rt::setField(l, "fontScale", rt::Value(1.0));
    rt::setField(l, "outline", rt::Value(false));
    rt::setField(l, "text", rt::Value("WWW"));
    EXPECT_FALSE(l._pendingTextChange);
    EXPECT_EQ(rows(l).size(), 1u);
    EXPECT_EQ(rows(l).begin()->second, 3);
    // A read by name answers what the getter answers: the stored text.
    l._text = "set directly";
    EXPECT_EQ(rt::getField(l, "text").asText(), "set directly");
}

TEST(LabelTest, OnlyChangesRebuild) {
    auto l = label("WWW", 50, false);
    auto version = [&] { return l->canvas->version(); };
    uint64_t v = version();
    l->set_text("WWW");
    l->set_color(0);
    l->setWidth(50);
    EXPECT_EQ(version(), v);
    // The background colour is kept while the background is off, and used once it is on.
    l->set_backgroundColor(0x123456);
    EXPECT_EQ(version(), v);
    l->set_background(true);
    EXPECT_NE(version(), v);
    auto fills = std::count_if(
        l->canvas->commands().begin(), l->canvas->commands().end(),
        [](const auto& c) { return c.op == GraphicsOp::BeginFill && c.color == 0x123456u; });
    EXPECT_EQ(fills, 1);
    v = version();
    l->set_backgroundColor(0x654321);
    EXPECT_NE(version(), v);
    // Without a font the label keeps its last drawing.
    l->destroy();
    v = version();
    l->set_text("W");
    EXPECT_EQ(version(), v);
}

TEST(LabelTest, LineBreaking) {
    struct Case {
        const char* what;
        std::string text;
        int32_t width;
        bool multiLine;
        bool wordWrap;
        std::vector<int> rows;  // glyphs of "W" per row
    };
    const Case cases[] = {
        {"two words of 30 in 50", "WWW WWW", 50, true, true, {3, 3}},
        {"one line without multiLine", "WWW WWW", 50, false, true, {3}},
        {"both fit", "WWW WWW", 70, true, true, {6}},
        {"a word wider than the field is dropped", "WW WWWWWW W", 50, true, true, {2, 1}},
        {"backslash n breaks the line", "WW\\nW", 50, true, true, {2, 1}},
        {"backslash n without multiLine", "WW\\nW", 50, false, true, {2}},
        // Character wrapping: every character of each word fits, but not the space after it:
        // each word ends its line and is shown once.
        {"word fits, its space does not", "WWW WWW", 27, true, false, {3, 3}},
        {"word fits, its space does not, one line", "WWW WWW", 27, false, false, {3}},
        // A word too wide for the field is cut before the character that does not fit.
        {"characters cut at the field", "WWWWW", 20, true, false, {2}},
        {"after a fitted word", "W WWWW", 20, true, false, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto l = std::make_shared<Label>(wideFont());
        l->set_multiLine(c.multiLine);
        l->set_wordWrap(c.wordWrap);
        l->setWidth(c.width);
        l->set_text(c.text);
        std::vector<int> got;
        for (const auto& [y, n] : rows(*l)) got.push_back(n);
        EXPECT_EQ(got, c.rows);
    }
}

TEST(LabelTest, SizesWithPaddingOutlineAndShadow) {
    struct Case {
        const char* what;
        bool outline, shadow;
        std::vector<double> box;
    };
    // Two lines of height 7, field 50, padding 2, line spacing 3.
    const Case cases[] = {
        {"plain", false, false, {0, 0, 54, 14 + 4 + 3}},
        {"outline", true, false, {0, 0, 56, 16 + 4 + 3}},
        {"shadow", false, true, {0, 0, 54, 15 + 4 + 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto l = label("WWW WWW", 50, true);
        l->set_padding(2);
        l->set_lineSpacing(3);
        l->set_outline(c.outline);
        l->set_shadow(c.shadow);
        l->set_background(true);
        EXPECT_EQ(box(*l), c.box);
    }
}

TEST(LabelTest, OutlineShadowAndTextRecords) {
    auto l = label("W", 50, false);
    l->set_color(0xFF0000);
    l->set_outlineColor(0x0000FF);
    l->set_padding(1);
    l->set_outline(true);
    auto gs = glyphs(*l);
    ASSERT_EQ(gs.size(), 10u);  // nine outline copies and the text
    std::set<std::pair<double, double>> outline;
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(gs[i].b, 1);
        outline.insert({gs[i].x, gs[i].y});
    }
    EXPECT_EQ(outline.size(), 9u);
    EXPECT_EQ(gs[9].x, 2);  // in the middle of the nine copies
    EXPECT_EQ(gs[9].y, 2);
    EXPECT_EQ(gs[9].r, 1);
    EXPECT_EQ(gs[9].g, 0);

    l->set_shadow(true);
    l->set_shadowColor(0x00FF00);
    gs = glyphs(*l);
    ASSERT_EQ(gs.size(), 2u);
    EXPECT_EQ(gs[0].x, 2);
    EXPECT_EQ(gs[0].y, 2);
    EXPECT_EQ(gs[0].g, 1);
    EXPECT_EQ(gs[1].x, 1);
    EXPECT_EQ(gs[1].y, 1);

    // Without colour the glyphs keep their own.
    l->set_useColor(false);
    gs = glyphs(*l);
    EXPECT_EQ(gs[1].r, 1);
    EXPECT_EQ(gs[1].g, 1);
    EXPECT_EQ(gs[1].b, 1);
    // One batch with the font's flags.
    auto tiles =
        std::count_if(l->canvas->commands().begin(), l->canvas->commands().end(),
                      [](const auto& c) { return c.op == GraphicsOp::DrawTiles && c.flags == 15; });
    EXPECT_EQ(tiles, 1);
}

TEST(LabelTest, Alignment) {
    struct Case {
        int32_t alignment;
        bool fixedWidth;
        double firstX;
    };
    // "WWW" is 27 wide in a field of 50 with padding 4.
    const Case cases[] = {
        {TextAlign::LEFT, true, 4},
        {TextAlign::RIGHT, true, 4 + 50 - 27},   // ends at padding + field width
        {TextAlign::CENTER, true, 4 + 11},       // floor((50 - 27) / 2)
        {TextAlign::RIGHT, false, 4 + 50 - 27},  // the widest line sets the width: 50 here
        {TextAlign::CENTER, false, 4 + 15},      // floor((58 - 27) / 2)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.alignment << (c.fixedWidth ? " fixed" : " free"));
        auto l = label("WWW", 50, false);
        l->set_padding(4);
        l->set_fixedWidth(c.fixedWidth);
        l->set_alignment(c.alignment);
        auto gs = glyphs(*l);
        ASSERT_EQ(gs.size(), 3u);
        EXPECT_EQ(gs[0].x, c.firstX);
        if (c.alignment == TextAlign::RIGHT) {
            EXPECT_EQ(gs[2].x + 9, 4 + 50);
        }
    }
}

TEST(LabelTest, UpperCase) {
    auto l = std::make_shared<Label>();
    l->setWidth(300);
    l->set_text("abc");
    EXPECT_EQ(l->_text, "abc");
    EXPECT_TRUE(l->set_autoUpperCase(true));
    EXPECT_EQ(l->_text, "ABC");
    l->set_text("xy");
    EXPECT_EQ(l->get_text(), "XY");
}

TEST(BuiltInLabelFontTest, GlyphsAndSizes) {
    DefaultFontGenerator::generateAndStoreDefaultFont();
    BitmapFontRef f = BitmapFont::fetch("default");
    ASSERT_TRUE(f);
    EXPECT_EQ(DefaultFontGenerator::fontData.size(), 2867u);
    EXPECT_EQ(f->get_numLetters(), 96);
    EXPECT_EQ(f->_tileSheet->numTiles(), 96);
    EXPECT_EQ(f->getFontHeight(), 7);
    EXPECT_FALSE(f->containsCharacter("`"));
    EXPECT_TRUE(f->containsCharacter("\\"));
    const kit::BitmapData& sheet = *f->_tileSheet->image();
    auto lit = [&](const kit::Tilesheet::Tile& t, int x, int y) {
        return (static_cast<uint32_t>(sheet.getPixel32(int(t.x) + x, int(t.y) + y)) >> 24) != 0;
    };
    // The space advances 3 and shows nothing.
    const auto* space = f->glyph(' ');
    ASSERT_TRUE(space);
    EXPECT_EQ(space->xadvance, 3);
    const kit::Tilesheet::Tile* st = f->_tileSheet->tile(space->tileID);
    for (int y = 0; y < int(st->h); ++y)
        for (int x = 0; x < int(st->w); ++x) EXPECT_FALSE(lit(*st, x, y));
    // "!" is 2 x 6: rows 10, 10, 10, 00, 10, 00; its pixels are white.
    const auto* bang = f->glyph('!');
    ASSERT_TRUE(bang);
    const kit::Tilesheet::Tile* bt = f->_tileSheet->tile(bang->tileID);
    EXPECT_EQ(bt->w, 2);
    EXPECT_EQ(bt->h, 6);
    const char* rowsOfBang[] = {"10", "10", "10", "00", "10", "00"};
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(lit(*bt, x, y), rowsOfBang[y][x] == '1') << x << ", " << y;
    EXPECT_EQ(static_cast<uint32_t>(sheet.getPixel32(int(bt->x), int(bt->y))), 0xFFFFFFFFu);
}

}  // namespace
