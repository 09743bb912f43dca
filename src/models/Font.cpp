/*
 * Loads a font resource's bitmap glyphs and keeps the default font's glyphs as a shared fallback.
 * The constructor loads at once. loadGraphics takes the sheet image from the asset registry for
 * the default font, or from the preloaded resource assets for other fonts. It parses the
 * description that descriptionText returns, naming it by descriptionName in messages, and builds a
 * BitmapFont; a missing piece is traced rather than thrown. Loading the default font stores its
 * glyphs in defaultFont, which unloadGraphics hands back to any font it unloads.
 */
#include "models/Font.h"

#include "engine/Data.h"
#include "graphics/fonts/BitmapFont.h"
#include "kit/assets/Assets.h"
#include "models/EngineLink.h"

namespace com::vennic::models {

// Set only when a font with isDefault loads. Until then, unloadGraphics leaves a font with a null
// BitmapFont, and getHeight returns 0.
graphics::fonts::BitmapFontRef Font::defaultFont;

namespace {
constexpr const char* kUnit = "Font";
const std::string kDefaultDescription = "assets/graphics/default-font.fnt";
const std::string kDefaultImage = "assets/graphics/default-font.png";
}  // namespace

Font::Font(int32_t ID, int32_t atlasID, std::string name, bool isDefault)
    : Resource(ID, std::move(name), atlasID), isDefault(isDefault) {
    loadGraphics();
}

std::string Font::descriptionName() const {
    if (isDefault) return kDefaultDescription;
    // For example, ID 7 gives "assets/graphics/<base>/font-7.fnt", where <base> is
    // engine_link::imgBase().
    return "assets/graphics/" + engine_link::imgBase() + "/font-" + std::to_string(ID) + ".fnt";
}

std::optional<std::string> Font::descriptionText() const {
    if (isDefault) {
        rt::Value text = kit::Assets::getText(kDefaultDescription);
        if (!text.isText()) return std::nullopt;
        return text.asText();
    }
    auto& assets = Data::get()->resourceAssets;
    // The text is found under the key "<ID>.fnt", not under the path descriptionName builds; that
    // path is used only in messages.
    auto it = assets.find(std::to_string(ID) + ".fnt");
    if (it == assets.end() || !it->second.isText()) return std::nullopt;
    return it->second.asText();
}

void Font::loadGraphics() {
    std::shared_ptr<kit::BitmapData> image;
    std::string imageName;
    if (isDefault) {
        imageName = kDefaultImage;
        image = kit::Assets::getBitmapData(imageName);
    } else {
        imageName =
            "assets/graphics/" + engine_link::imgBase() + "/font-" + std::to_string(ID) + ".png";
        // The key "<ID>.png" is the same entry that unloadGraphics erases.
        image = Data::get()->getGraphicAsset(std::to_string(ID) + ".png", imageName);
    }
    // Stays empty when the text is missing or fails to parse, and an empty element skips
    // loadAngelCode below.
    io::XmlElement xml;
    const std::string source = descriptionName();
    if (std::optional<std::string> text = descriptionText()) {
        try {
            xml = io::XmlElement::parse(*text, source);
        } catch (const rt::TextError& e) {
            rt::trace(kUnit, 0,
                      "Warning: font " + sID + ": " + e.text() + "; the font has no glyphs");
        }
    } else {
        rt::trace(
            kUnit, 0,
            "Warning: font " + sID + ": no description " + source + "; the font has no glyphs");
    }
    if (!image)
        rt::trace(kUnit, 0,
                  "Warning: font " + sID + ": no image " + imageName + "; the font has no glyphs");

    // A BitmapFont is made even when there are no glyphs, so font is non-null after every load.
    font = std::make_shared<graphics::fonts::BitmapFont>();
    if (xml) font->loadAngelCode(image, xml);
    if (isDefault) {
        defaultFont = font;
        // Only the default font takes the engine's asset scale; every other font draws at 1.
        fontScale = engine_link::scale();
    } else {
        fontScale = 1;
    }
    letterSpacing = 0;
}

void Font::unloadGraphics() {
    font = defaultFont;
    fontScale = 1;
    letterSpacing = 0;
    // Drops the preloaded sheet image; a later loadGraphics of a non-default font looks it up
    // under this key again.
    Data::get()->resourceAssets.erase(std::to_string(ID) + ".png");
}

int32_t Font::getHeight() const {
    return font ? font->getFontHeight() : 0;
}

void Font::setLetterSpacing(double spacing) {
    // For example, 2.9 gives 2.
    letterSpacing = rt::truncToInt(spacing);
}

RT_DEFINE_CLASS(Font, "com.vennic.models.Font", Resource) {
    c.ctor<int32_t, int32_t, std::string, bool>();
    c.field("font", &Font::font);
    c.field("fontScale", &Font::fontScale);
    c.field("letterSpacing", &Font::letterSpacing);
    c.field("isDefault", &Font::isDefault);
    c.staticField("defaultFont", &Font::defaultFont);
    c.method("loadGraphics", &Font::loadGraphics);
    c.method("unloadGraphics", &Font::unloadGraphics);
    c.method("getHeight", &Font::getHeight);
    c.method("setLetterSpacing", &Font::setLetterSpacing);
}

}  // namespace com::vennic::models
