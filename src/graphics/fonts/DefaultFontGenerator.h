#pragma once
// Builds the labels' built-in font from glyph data compiled into the program and stores it in
// the named-font registry under "default". Each glyph of the data is its character, one digit of
// width, one digit of height, then its pixels row by row ("1" set, "0" clear). The glyphs are
// painted into a pixelizer sheet, one 7-pixel cell each on a grey background, which a new bitmap
// font then reads.

#include <string>

#include "rt/Runtime.h"

namespace com::vennic::graphics::fonts {

class DefaultFontGenerator : public rt::Object {
    RT_CLASS(DefaultFontGenerator)
public:
    static std::string fontData;

    static void generateAndStoreDefaultFont();
};

}  // namespace com::vennic::graphics::fonts
