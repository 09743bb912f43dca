#include "models/Font.h"

#include <cmath>

#include "engine/Data.h"
#include "models/EngineLink.h"

namespace com::vennic::models {

rt::Ref Font::defaultFont;

Font::Font(int32_t ID, int32_t atlasID, std::string name, bool isDefault)
    : Resource(ID, std::move(name), atlasID), isDefault(isDefault) {
    loadGraphics();
}

std::optional<std::string> Font::descriptionText() const {
    if (isDefault) return Data::assetText("assets/graphics/default-font.fnt");
    auto& assets = Data::get()->resourceAssets;
    auto it = assets.find(std::to_string(ID) + ".fnt");
    if (it == assets.end() || !it->second.isText()) return std::nullopt;
    return it->second.asText();
}

void Font::loadGraphics() {
    fontScale = isDefault ? engine_link::scale() : 1.0;
    letterSpacing = 0;
}

void Font::unloadGraphics() {
    font = defaultFont;
    fontScale = 1;
    letterSpacing = 0;
    Data::get()->resourceAssets.erase(std::to_string(ID) + ".png");
}

int32_t Font::getHeight() const {
    if (!font) return 0;
    return rt::Conv<int32_t>::from(rt::callMethod(*font, "getFontHeight", {}));
}

void Font::setLetterSpacing(double spacing) { letterSpacing = rt::truncToInt(spacing); }

RT_DEFINE_CLASS(Font, "com.vennic.models.Font", Resource) {
    c.field("font", &Font::font);
    c.field("fontScale", &Font::fontScale);
    c.field("letterSpacing", &Font::letterSpacing);
    c.field("isDefault", &Font::isDefault);
    c.method("getHeight", &Font::getHeight);
    c.method("setLetterSpacing", &Font::setLetterSpacing);
}

}  // namespace com::vennic::models
