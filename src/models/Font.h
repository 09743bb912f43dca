#pragma once
// A font resource: one bitmap font made from a glyph sheet image and its BMFont description, or
// the default font ("assets/graphics/default-font.fnt" and ".png") that every font falls back to
// when its atlas is unloaded.

#include <optional>
#include <string>

#include "models/Resource.h"

namespace com::vennic::graphics::fonts {
class BitmapFont;
using BitmapFontRef = std::shared_ptr<BitmapFont>;
}  // namespace com::vennic::graphics::fonts

namespace com::vennic::models {

class Font : public Resource {
    RT_CLASS(Font)
public:
    // Loads the glyphs at once, whatever the atlas.
    Font(int32_t ID, int32_t atlasID, std::string name, bool isDefault);

    graphics::fonts::BitmapFontRef font;  // the glyphs, or null
    double fontScale = 1;                 // the asset scale for the default font, 1 for the others
    int32_t letterSpacing = 0;
    bool isDefault;

    // The default font's glyphs; null until the default font loads.
    static graphics::fonts::BitmapFontRef defaultFont;

    // Makes the bitmap font from the description and the image. A missing or malformed
    // description or a missing image is traced, and the font then has no glyphs.
    void loadGraphics() override;
    // Falls back to the default font's glyphs at scale 1 and lets the sheet image go.
    void unloadGraphics() override;
    // The bitmap font's line height, 0 without a bitmap font.
    virtual int32_t getHeight() const;
    // The whole part of `spacing`.
    virtual void setLetterSpacing(double spacing);

    // The description text of this font: the default font's file through the asset registry, or
    // the text the game configuration preloaded under "<ID>.fnt"; none when there is none.
    std::optional<std::string> descriptionText() const;
    // The file the description came from, for messages.
    std::string descriptionName() const;
};

using FontRef = std::shared_ptr<Font>;

}  // namespace com::vennic::models
