// Blend-mode names, the image wrapper and fixed-grid bitmap text.

#include <gtest/gtest.h>

#include "graphics/BitmapFont.h"
#include "graphics/BitmapWrapper.h"
#include "graphics/BlendModes.h"
#include "kit/assets/AssetLibrary.h"
#include "kit/assets/Assets.h"
#include "kit/display/BlendMode.h"
#include "rt/Runtime.h"
#include "scripts/ClassList.h"

namespace {

using com::vennic::graphics::BitmapWrapper;
using com::vennic::graphics::BlendModes;
using GridFont = com::vennic::graphics::BitmapFont;

// get matches case and spelling exactly: "Add", an unknown name and the empty string all give
// nullopt. The table holds 13 names.
TEST(BlendModesTest, NamesMatchExactly) {
    EXPECT_EQ(BlendModes::get("add"), kit::BlendMode::ADD);
    EXPECT_EQ(BlendModes::get("subtract"), kit::BlendMode::SUBTRACT);
    EXPECT_EQ(BlendModes::get("normal"), kit::BlendMode::NORMAL);
    EXPECT_EQ(BlendModes::get("Add"), std::nullopt);
    EXPECT_EQ(BlendModes::get("layer"), std::nullopt);
    EXPECT_EQ(BlendModes::get(""), std::nullopt);
    EXPECT_EQ(BlendModes::stringBlendMap.size(), 13u);
}

// setOrigin keeps the picture in place: the wrapper moves by the origin and the image child moves
// back by the same amount, so 110 + (-10) still puts the picture at 100.
TEST(BitmapWrapperTest, OriginMovesTheWrapperNotTheImage) {
    auto img = std::make_shared<kit::Bitmap>(std::make_shared<kit::BitmapData>(30, 30));
    auto w = std::make_shared<BitmapWrapper>(img);
    EXPECT_EQ(w->numChildren(), 1);
    w->x = 100;
    w->y = 50;
    w->setOrigin(10, 20);
    EXPECT_EQ(w->x, 110);
    EXPECT_EQ(w->y, 70);
    EXPECT_EQ(img->x, -10);
    EXPECT_EQ(img->y, -20);
    // set_imgX places the origin point: x becomes 0 + 10 = 10 and the value set is returned.
    // Likewise set_imgY(5) gives y = 5 + 20 = 25.
    EXPECT_EQ(w->set_imgX(0), 0);
    EXPECT_EQ(w->x, 10);
    w->set_imgY(5);
    EXPECT_EQ(w->y, 25);
    EXPECT_EQ(w->get_imgY(), 5);
    w->set_smoothing(true);
    EXPECT_TRUE(img->smoothing);
    EXPECT_TRUE(w->get_smoothing());
    // Tweens move the origin point through the field and place the image through the setter.
    rt::setField(*w, "imgX", rt::Value(7.0));
    // Writing imgX only as a field doesn't move the wrapper. Calling the setter with the stored
    // value then gives x = 7 + 10 = 17.
    w->set_imgX(w->get_imgX());
    EXPECT_EQ(w->x, 17);
}

// Images registered under ids, for the asset registry.
class ImageLibrary : public kit::AssetLibrary {
public:
    // Bitmaps by id. exists ignores its second argument, and getBitmapData returns nullptr for an
    // id it doesn't hold.
    std::map<std::string, kit::BitmapDataRef> images;
    bool exists(const std::string& id, const std::string&) override { return images.count(id) > 0; }
    kit::BitmapDataRef getBitmapData(const std::string& id) override {
        auto it = images.find(id);
        return it == images.end() ? nullptr : it->second;
    }
};

// A font image of cells 8 x 8 in one row: cell i is filled with colour 0xFF000000 + i + 1.
class GridFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        lib = std::make_shared<ImageLibrary>();
        // An 80 x 8 transparent surface with ten cells. The low byte of each cell's colour is its
        // index plus one, so cellAt can tell which cell a pixel came from.
        auto img = std::make_shared<kit::BitmapData>(80, 8, true, 0);
        for (int i = 0; i < 10; ++i)
            img->fillRect(kit::Rectangle(i * 8, 0, 8, 8),
                          static_cast<int32_t>(0xFF000000u + i + 1));
        lib->images["grid.png"] = img;
        kit::Assets::registerLibrary("default", lib);
        // Clearing the cache keeps an image loaded in an earlier test from standing in for this
        // library's image.
        kit::Assets::clearCache();
    }
    void TearDown() override {
        kit::Assets::unloadLibrary("default");
        kit::Assets::clearCache();
    }

    static std::shared_ptr<GridFont> font(int32_t perRow = 10) {
        // Ten 8 x 8 cells for the letters A to J. By default all ten sit in one row.
        return std::make_shared<GridFont>("grid.png", 8, 8, "ABCDEFGHIJ", perRow);
    }
    // Which cell's colour the surface shows at (x, y); 0 for none.
    static int cellAt(const kit::BitmapData& s, int x, int y) {
        auto p = static_cast<uint32_t>(s.getPixel32(x, y));
        // Any pixel with a nonzero alpha byte reports its low byte; cell 2 (colour 0xFF000003),
        // for example, gives 3. Transparent pixels give 0.
        return p >> 24 ? int(p & 0xFF) : 0;
    }

    std::shared_ptr<ImageLibrary> lib;
};

TEST_F(GridFontTest, CellsAreLaidOutRowByRow) {
    // The expectations below pin the four trailing arguments: F, index 5 with 5 cells per row,
    // starts the second row at y = 4 + 8 + 2. B sits at x = 3 + 8 + 1. So 1 is the gap between
    // columns, 2 the gap between rows and 3, 4 the offset of the first cell.
    auto f = std::make_shared<GridFont>("grid.png", 8, 8, "ABCDEFGHIJ", 5, 1, 2, 3, 4);
    const kit::Rectangle* sixth = f->cellOf('F');
    ASSERT_TRUE(sixth);
    EXPECT_EQ(sixth->x, 3);
    EXPECT_EQ(sixth->y, 4 + 8 + 2);
    EXPECT_EQ(f->cellOf('B')->x, 3 + 9);
    EXPECT_FALSE(f->cellOf('K'));
}

TEST_F(GridFontTest, SingleLineSizeAndCells) {
    auto f = font();
    // The third argument is the space between letters, so the width is 8 + 1 + 8 = 18.
    f->setText("AB", false, 1);
    ASSERT_TRUE(f->bitmapData);
    EXPECT_EQ(f->bitmapData->width(), 18);
    EXPECT_EQ(f->bitmapData->height(), 8);
    EXPECT_EQ(cellAt(*f->bitmapData, 0, 0), 1);
    EXPECT_EQ(cellAt(*f->bitmapData, 8, 4), 0);  // the spacing column stays clear
    EXPECT_EQ(cellAt(*f->bitmapData, 9, 4), 2);
    // Characters without a cell count in the size but take no room.
    f->setText("A?B");
    // Width 3 x 8 = 24 with no letter spacing. The earlier spacing of 1 isn't kept, and '?' has no
    // cell, so B is drawn in the second slot.
    EXPECT_EQ(f->bitmapData->width(), 24);
    EXPECT_EQ(cellAt(*f->bitmapData, 8, 0), 2);
    EXPECT_EQ(cellAt(*f->bitmapData, 16, 0), 0);
    EXPECT_EQ(f->removeUnsupportedCharacters(), "AB");
}

TEST_F(GridFontTest, UpperCaseUnlessLowerCaseIsAllowed) {
    auto f = font();
    f->set_text("ab");
    EXPECT_EQ(f->get_text(), "AB");
    EXPECT_EQ(cellAt(*f->bitmapData, 0, 0), 1);
    // The final true keeps lower case. 'a' has no cell, so nothing is drawn.
    f->setText("ab", false, 0, 0, "left", true);
    EXPECT_EQ(f->get_text(), "ab");
    EXPECT_EQ(cellAt(*f->bitmapData, 0, 0), 0);
}

TEST_F(GridFontTest, MultiLineAlignment) {
    struct Case {
        std::string align;
        int lineTwoX;
    };
    // The second line "AB" in a surface made for the 5 characters of "ABCDE".
    const Case cases[] = {{"left", 0}, {"right", 24}, {"center", 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        auto f = font();
        f->setText("ABCDE\nAB", true, 0, 2, c.align);
        EXPECT_EQ(f->bitmapData->width(), 40);
        // Two lines of 8 plus the line spacing of 2 given in the fourth argument.
        EXPECT_EQ(f->bitmapData->height(), 18);
        EXPECT_EQ(f->getLongestLine(), 5);
        EXPECT_EQ(cellAt(*f->bitmapData, c.lineTwoX, 10), 1);
        EXPECT_EQ(cellAt(*f->bitmapData, c.lineTwoX + 8, 10), 2);
        if (c.lineTwoX > 0) {
            EXPECT_EQ(cellAt(*f->bitmapData, c.lineTwoX - 1, 10), 0);
        }
    }
}

TEST_F(GridFontTest, OneCharacter) {
    auto f = font();
    // getCharacter draws one cell into its own bitmap. C is cell 2, whose colour byte is 3. A
    // space has no cell and comes out clear.
    auto b = f->getCharacter("C");
    ASSERT_TRUE(b && b->bitmapData);
    EXPECT_EQ(cellAt(*b->bitmapData, 4, 4), 3);
    EXPECT_EQ(cellAt(*f->getCharacter(" ")->bitmapData, 4, 4), 0);
}

TEST_F(GridFontTest, MissingImageIsTracedAndShowsNothing) {
    rt::TraceCapture capture;
    // Building a font from an image no library holds writes a trace naming the image. The text
    // still takes its full size of 2 x 8 but shows nothing.
    auto f = std::make_shared<GridFont>("nothing.png", 8, 8, "AB", 2);
    EXPECT_TRUE(capture.contains("nothing.png"));
    f->set_text("AB");
    ASSERT_TRUE(f->bitmapData);
    EXPECT_EQ(f->bitmapData->width(), 16);
    EXPECT_EQ(cellAt(*f->bitmapData, 0, 0), 0);
}

TEST_F(GridFontTest, ATextTooLargeForASurfaceKeepsTheLastPicture) {
    auto f = font();
    f->set_text("AB");
    auto before = f->bitmapData;
    rt::TraceCapture capture;
    // 3000 cells of 8 would need a surface 24000 wide. The trace names that size and the old
    // bitmap stays in place.
    f->set_text(std::string(3000, 'A'));
    EXPECT_TRUE(capture.contains("24000 x 8"));
    EXPECT_EQ(f->bitmapData, before);
    f->setText("A", false, -20);  // a negative width
    EXPECT_EQ(f->bitmapData, before);
}

TEST_F(GridFontTest, MadeByName) {
    // Registering the classes lets createInstance find the font by its dotted name. The arguments
    // follow the constructor's order.
    scripts::registerAllClasses();
    auto f = rt::createInstance("com.vennic.graphics.BitmapFont",
                                {rt::Value(std::string("grid.png")), rt::Value(8), rt::Value(8),
                                 rt::Value(std::string("AB")), rt::Value(2)});
    ASSERT_TRUE(f);
    rt::callMethod(*f, "set_text", std::vector<rt::Value>{rt::Value(std::string("ba"))});
    EXPECT_EQ(rt::getField(*f, "_text").asText(), "BA");
    // The text property writes through set_text (upper case, rebuilt) and reads through get_text.
    auto* grid = dynamic_cast<GridFont*>(f.get());
    ASSERT_TRUE(grid);
    rt::setField(*f, "text", rt::Value("ab"));
    EXPECT_EQ(grid->_text, "AB");
    EXPECT_EQ(rt::getField(*f, "text").asText(), "AB");
    EXPECT_EQ(grid->bitmapData->width(), 16) << "rebuilt for two cells";
}

// The cell table by name is the list of cells by character code; a shorter list written back
// gives the codes beyond it no cell, and every code keeps its slot.
TEST_F(GridFontTest, CellsByNameAreIndexedByCharacterCode) {
    scripts::registerAllClasses();
    auto f = font();
    // grabData is read as a list indexed by character code. The entry at 'C' is the very rectangle
    // that cellOf('C') returns.
    auto cells = rt::getField(*f, "grabData").as<rt::List>();
    ASSERT_TRUE(cells);
    EXPECT_EQ(cells->get('C').as<kit::Rectangle>().get(), f->cellOf('C'));
    auto first = rt::List::make();
    // The copy covers codes 0 through 'A' only, so after the write-back B and every later code has
    // no cell.
    for (int code = 0; code <= 'A'; ++code) first->push(cells->get(code));
    rt::setField(*f, "grabData", rt::Value(first));
    EXPECT_TRUE(f->cellOf('A'));
    EXPECT_FALSE(f->cellOf('B'));
    EXPECT_FALSE(f->cellOf('\xFF')) << "the last code still has its slot";
    f->setText("AB");
    EXPECT_EQ(f->bitmapData->width(), 16) << "B counts in the size but shows nothing";
    // Column 8 is where B would have been drawn.
    EXPECT_EQ(cellAt(*f->bitmapData, 8, 4), 0);
}

}  // namespace
