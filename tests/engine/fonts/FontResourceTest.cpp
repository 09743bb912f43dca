// Font resources: the default font through the asset registry, resource fonts through the data
// loader's preloaded descriptions and images, scale, letter spacing, unloading and bad input.
#include <gtest/gtest.h>

#include "FontFixture.h"
#include "engine/Engine.h"
#include "engine/data/DataFixture.h"
#include "engine/data/FixtureAssets.h"
#include "graphics/fonts/BitmapFont.h"
#include "io/FontReader.h"
#include "kit/assets/Assets.h"
#include "models/Font.h"

using namespace com::vennic;
using models::Font;
using models::FontRef;

namespace {

// The fixture's asset classes are registered during static initialization, before the tests run.
const bool registered = (rt::registerClasses<scripts::MyAssets>(), true);

using fontfixture::readFile;
std::string fixturePath(const std::string& name) {
    return fontfixture::path(name);
}

// Serves the default font's two files from the font fixture.
class DefaultFontLibrary : public kit::AssetLibrary {
public:
    bool withImage = true;
    // Only the default font's description and image exist, each under its own type or an empty
    // type; withImage false hides the image.
    bool exists(const std::string& id, const std::string& type) override {
        return (id == "assets/graphics/default-font.fnt" && (type == "TEXT" || type.empty())) ||
               (withImage && id == "assets/graphics/default-font.png" &&
                (type == "IMAGE" || type.empty()));
    }
    rt::Value getText(const std::string& id) override {
        // Every text request answers with the fixture description, whatever the id.
        return rt::Value(readFile(fixturePath("small.fnt")));
    }
    kit::BitmapDataRef getBitmapData(const std::string& id) override {
        return kit::BitmapData::load(fixturePath("small.png"));
    }
};

// The default font made from the fixture, with the registry's image cache emptied around it.
FontRef makeDefaultFont(bool withImage = true) {
    auto lib = std::make_shared<DefaultFontLibrary>();
    lib->withImage = withImage;
    // The library is registered and the cache cleared before the font is made, so it loads from
    // this library and not from an image cached earlier.
    kit::Assets::registerLibrary("default", lib);
    kit::Assets::clearCache();
    // Id -1 with the last argument true makes the default font, which loads while constructed, so
    // the library can be unloaded right after.
    auto font = std::make_shared<Font>(-1, 0, "", true);
    kit::Assets::unloadLibrary("default");
    return font;
}

// A resource font description over small.png: one glyph 14 pixels high.
const char* kTallDescription =
    R"(<font><chars><char id="67" x="24" y="0" width="4" height="14" xadvance="5"/></chars></font>)";

class FontResource : public ::testing::Test {
protected:
    void SetUp() override {
        // Swallows the traces the fixture data prints while loading.
        rt::TraceCapture quiet;
        data = fixture::loadFixture();
    }
    void TearDown() override {
        // SCALE and defaultFont are static, so both are put back after each test.
        Engine::SCALE = savedScale;
        Font::defaultFont = nullptr;
    }
    // Font 7 loaded again with the given description and image in the preloaded assets.
    FontRef resourceFont(const rt::Value& description, const rt::Value& image) {
        // Resource assets are keyed by font id, so font 7 reads 7.fnt and 7.png; an empty Value
        // makes that asset missing.
        data->resourceAssets["7.fnt"] = description;
        data->resourceAssets["7.png"] = image;
        // The font loads its glyphs while constructed.
        return std::make_shared<Font>(7, 0, "Score Font", false);
    }
    std::shared_ptr<Data> data;
    // Read when the fixture object is built, before SetUp, so TearDown restores the scale the test
    // started with.
    double savedScale = Engine::SCALE;
};

}  // namespace

TEST_F(FontResource, DefaultFontComesFromTheRegistryAtTheAssetScale) {
    // At scale 2 the default font takes scale 2 while its height stays the 12 of its glyphs; a
    // resource font keeps scale 1 and the 14 of its one glyph.
    Engine::SCALE = 2;
    FontRef def = makeDefaultFont();
    ASSERT_TRUE(def->font);
    EXPECT_EQ(Font::defaultFont, def->font);
    EXPECT_TRUE(def->isDefault);
    EXPECT_EQ(def->fontScale, 2);
    EXPECT_EQ(def->getHeight(), 12);
    EXPECT_EQ(def->font->get_numLetters(), 4);

    FontRef res = resourceFont(rt::Value(kTallDescription),
                               rt::Value(kit::BitmapData::load(fixturePath("small.png"))));
    EXPECT_EQ(res->fontScale, 1);
    EXPECT_EQ(res->getHeight(), 14);
    EXPECT_NE(res->font, Font::defaultFont);
}

TEST_F(FontResource, UnloadFallsBackToTheDefaultFontAndLoadTakesTheOwnGlyphsBack) {
    Engine::SCALE = 2;
    FontRef def = makeDefaultFont();
    FontRef res = resourceFont(rt::Value(kTallDescription),
                               rt::Value(kit::BitmapData::load(fixturePath("small.png"))));
    res->setLetterSpacing(3);
    // Unloading swaps in the default font and its height, resets scale to 1 and spacing to 0, and
    // drops the image asset but not the description.
    res->unloadGraphics();
    EXPECT_EQ(res->font, Font::defaultFont);
    EXPECT_EQ(res->getHeight(), 12);
    EXPECT_EQ(res->fontScale, 1);
    EXPECT_EQ(res->letterSpacing, 0);
    EXPECT_FALSE(data->resourceAssets.count("7.png"));
    EXPECT_TRUE(data->resourceAssets.count("7.fnt"));  // the description stays for the next load

    // The image must be put back first, since loadGraphics reads both assets again.
    data->resourceAssets["7.png"] = rt::Value(kit::BitmapData::load(fixturePath("small.png")));
    res->loadGraphics();
    EXPECT_EQ(res->getHeight(), 14);
    EXPECT_NE(res->font, Font::defaultFont);
}

TEST_F(FontResource, LetterSpacingKeepsTheWholePart) {
    rt::TraceCapture quiet;  // no image
    FontRef res = resourceFont(rt::Value(kTallDescription), rt::Value());
    struct Case {
        double in;
        int32_t out;
    };
    // Spacing is truncated toward zero: 2.9 gives 2, -1.5 gives -1.
    for (const Case& c : {Case{2.9, 2}, Case{-1.5, -1}, Case{0.99, 0}, Case{7, 7}}) {
        res->setLetterSpacing(c.in);
        EXPECT_EQ(res->letterSpacing, c.out) << c.in;
    }
}

TEST_F(FontResource, TheReaderMakesResourceFontsOfFontElementsOnly) {
    io::FontReader reader;
    // The element name must match font exactly, case included.
    EXPECT_TRUE(reader.accepts("font"));
    EXPECT_FALSE(reader.accepts("Font"));
    EXPECT_FALSE(reader.accepts("sprite"));
    data->resourceAssets["7.fnt"] = rt::Value(kTallDescription);
    data->resourceAssets["7.png"] = rt::Value(kit::BitmapData::load(fixturePath("small.png")));
    auto xml =
        io::XmlElement::parse(R"(<font id="7" name="Score Font" size="99"/>)", "resources.xml");
    // read takes id 7, atlas 3, the element name, the font name and the element; the size
    // attribute does not set the height, which comes from the description.
    auto font = std::dynamic_pointer_cast<Font>(reader.read(7, 3, "font", "Score Font", xml));
    ASSERT_TRUE(font);
    EXPECT_EQ(font->atlasID, 3);
    EXPECT_FALSE(font->isDefault);
    EXPECT_EQ(font->getHeight(), 14);  // loaded at once, whatever the atlas
}

// Whatever is wrong with a font's files, the font is made, traced, and has no glyphs.
TEST_F(FontResource, MissingOrBrokenFilesAreTracedAndLeaveAFontWithoutGlyphs) {
    auto image = rt::Value(kit::BitmapData::load(fixturePath("small.png")));
    struct Case {
        rt::Value description;
        rt::Value image;
        const char* trace;
    };
    // A missing description, malformed or empty text, and a missing image each still give a font
    // object, with no glyphs and a trace naming font 7.
    const Case cases[] = {
        {rt::Value(), image, "font 7,Score Font: no description assets/graphics/"},
        {rt::Value("<font><chars><char id=\"65\"</chars></font>"), image,
         "font-7.fnt: malformed XML"},
        {rt::Value(""), image, "font-7.fnt: malformed XML"},
        {rt::Value(kTallDescription), rt::Value(), "font 7,Score Font: no image assets/graphics/"},
    };
    for (const Case& c : cases) {
        rt::TraceCapture trace;
        FontRef res = resourceFont(c.description, c.image);
        ASSERT_TRUE(res->font) << c.trace;
        EXPECT_EQ(res->font->get_numLetters(), 0) << c.trace;
        EXPECT_EQ(res->getHeight(), 0) << c.trace;
        EXPECT_TRUE(trace.contains(c.trace)) << c.trace;
        std::vector<double> drawData;
        res->font->render(drawData, "C", 0, 1, 0, 0, 0, 1.0);
        EXPECT_TRUE(drawData.empty());
    }
    FontRef noFont = resourceFont(rt::Value(kTallDescription), image);
    // With no bitmap font at all the height is still 0.
    noFont->font = nullptr;
    EXPECT_EQ(noFont->getHeight(), 0);
}

TEST_F(FontResource, ADefaultFontWithoutItsImageIsTracedAndStillTheFallback) {
    rt::TraceCapture trace;
    // The library hides the image, so the load is traced, yet the font still becomes
    // Font::defaultFont, with height 0.
    FontRef def = makeDefaultFont(false);
    EXPECT_TRUE(trace.contains("no image assets/graphics/default-font.png"));
    EXPECT_EQ(Font::defaultFont, def->font);
    EXPECT_EQ(def->getHeight(), 0);
}
