#pragma once
// The metrics of one glyph of a bitmap font, in sheet pixels, and the tile that shows it.

#include <cstdint>
#include <memory>

#include "rt/Runtime.h"

namespace com::vennic::graphics::fonts {

class FontSymbol : public rt::Object {
    RT_CLASS(FontSymbol)
public:
    FontSymbol() = default;
    FontSymbol(int32_t xoffset, int32_t yoffset, int32_t xadvance, int32_t tileID)
        : xoffset(xoffset), yoffset(yoffset), xadvance(xadvance), tileID(tileID) {}

    int32_t xoffset = 0;   // glyph image left of the pen position
    int32_t yoffset = 0;   // glyph image below the line top
    int32_t xadvance = 0;  // pen advance after the glyph
    int32_t tileID = 0;    // the glyph's tile in the font's sheet
};

using FontSymbolRef = std::shared_ptr<FontSymbol>;

}  // namespace com::vennic::graphics::fonts
