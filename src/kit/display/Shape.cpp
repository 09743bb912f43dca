/*
 * Gives a shape its bounds from its own drawing, and lets scripts reach that drawing through a
 * getter.
 */
#include "kit/display/Shape.h"

namespace kit {

void Shape::contentBounds(Bounds& out) const {
    graphics->bounds(out);
}

namespace {
rt::Value graphicsOf(Shape& s) {
    return rt::Value(s.graphics);
}
}  // namespace

RT_DEFINE_CLASS(Shape, "kit.Shape", DisplayObject) {
    c.ctor<>();
    c.method("get_graphics", &graphicsOf);
}

}  // namespace kit
