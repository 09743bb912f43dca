#pragma once
// Text shown from a font image in which every character has a cell of the same size, the cells
// laid out row by row in the order of a character-set string. Setting the text rebuilds the
// bitmap's surface by copying the characters' cells side by side, line under line.
//
// Line lengths and surface sizes count every character of the text, whether it has a cell or
// not; a character without a cell is not drawn and takes no room within its line.

#include <string>
#include <vector>

#include "kit/display/Bitmap.h"
#include "kit/geom/Rectangle.h"

namespace com::vennic::graphics {

class BitmapFont : public kit::Bitmap {
    RT_CLASS(BitmapFont)
public:
    static std::string ALIGN_LEFT, ALIGN_RIGHT, ALIGN_CENTER;
    static std::string TEXT_SET1, TEXT_SET2, TEXT_SET25, TEXT_SET3, TEXT_SET4, TEXT_SET5, TEXT_SET6,
        TEXT_SET7, TEXT_SET8, TEXT_SET9, TEXT_SET10, TEXT_SET11;

    // font is the asset id of the font image; a missing image is traced and the text then shows
    // nothing (its surface keeps its size).
    BitmapFont(const std::string& font, int32_t width, int32_t height, const std::string& chars,
               int32_t charsPerRow, int32_t xSpacing = 0, int32_t ySpacing = 0, int32_t xOffset = 0,
               int32_t yOffset = 0);

    std::string align = ALIGN_LEFT;
    bool multiLine = false;
    bool autoUpperCase = true;
    int32_t customSpacingX = 0;
    int32_t customSpacingY = 0;
    std::string _text;
    kit::BitmapDataRef fontSet;
    int32_t offsetX = 0, offsetY = 0;
    int32_t characterWidth = 0, characterHeight = 0;
    int32_t characterSpacingX = 0, characterSpacingY = 0;
    int32_t characterPerRow = 0;
    // The cell of each character code (0 to 255); null for a character without a cell.
    std::vector<kit::RectangleRef> grabData = std::vector<kit::RectangleRef>(256);

    virtual std::string set_text(const std::string& t);
    virtual std::string get_text() const { return _text; }
    virtual void setText(const std::string& content, bool multiLines = false,
                         int32_t characterSpacing = 0, int32_t lineSpacing = 0,
                         const std::string& lineAlignment = "left", bool allowLowerCase = false);
    // Rebuilds the surface from the text. A surface beyond the kit's size limit is traced and the
    // last picture stays.
    virtual void buildBitmapFontText();
    virtual kit::BitmapRef getCharacter(const std::string& character);
    virtual void pasteLine(kit::BitmapData& output, const std::string& line, int32_t x = 0,
                           int32_t y = 0, int32_t spacingX = 0);
    virtual int32_t getLongestLine() const;
    virtual std::string removeUnsupportedCharacters(bool stripNewlines = true) const;

    // The cell of a character, or null.
    const kit::Rectangle* cellOf(char c) const {
        return grabData[static_cast<unsigned char>(c)].get();
    }

private:
    // A new fully transparent surface, or null (traced) when the size is beyond the kit's limit.
    kit::BitmapDataRef newSurface(int64_t width, int64_t height) const;
};

}  // namespace com::vennic::graphics
