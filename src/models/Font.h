#pragma once
// A font resource: one bitmap font (glyph sheet image and its BMFont description), or the
// default font that any font falls back to.

#include "models/Resource.h"

namespace com::vennic::models {

class Font : public Resource {
    RT_CLASS(Font)
public:
    // Loads the glyphs at once, whatever the atlas.
    Font(int32_t ID, int32_t atlasID, std::string name, bool isDefault);

    rt::Ref font;  // the bitmap font, or null
    double fontScale = 1;
    int32_t letterSpacing = 0;
    bool isDefault;

    static rt::Ref defaultFont;

    void loadGraphics() override;
    void unloadGraphics() override;
    virtual int32_t getHeight() const;
    // The whole part of `spacing`.
    virtual void setLetterSpacing(double spacing);

    // The description text of this font: the default font's file, or the text the game
    // configuration preloaded under "<ID>.fnt"; none when there is none.
    std::optional<std::string> descriptionText() const;
};

using FontRef = std::shared_ptr<Font>;

}  // namespace com::vennic::models
