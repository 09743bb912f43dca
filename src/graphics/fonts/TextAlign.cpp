/*
 * Registers the three alignment constants as static fields of TextAlign, so runtime code can read
 * them by name.
 */
#include "graphics/fonts/TextAlign.h"

namespace com::vennic::graphics::fonts {

RT_DEFINE_CLASS(TextAlign, "com.vennic.graphics.fonts.TextAlign", rt::Object) {
    c.staticField("LEFT", &TextAlign::LEFT);
    c.staticField("RIGHT", &TextAlign::RIGHT);
    c.staticField("CENTER", &TextAlign::CENTER);
}

}  // namespace com::vennic::graphics::fonts
