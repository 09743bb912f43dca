/*
 * Registers FontSymbol with the runtime under its dotted name: a no-argument constructor and the
 * four metric fields, readable by name.
 */
#include "graphics/fonts/FontSymbol.h"

namespace com::vennic::graphics::fonts {

RT_DEFINE_CLASS(FontSymbol, "com.vennic.graphics.fonts.FontSymbol", rt::Object) {
    c.ctor<>();
    c.field("xoffset", &FontSymbol::xoffset);
    c.field("yoffset", &FontSymbol::yoffset);
    c.field("xadvance", &FontSymbol::xadvance);
    c.field("tileID", &FontSymbol::tileID);
}

}  // namespace com::vennic::graphics::fonts
