#include "graphics/G.h"

namespace com::vennic::graphics {

RT_DEFINE_CLASS(G, "com.vennic.graphics.G", rt::Object) {
    c.ctor<>();
    c.field("x", &G::x);
    c.field("y", &G::y);
    c.field("scaleX", &G::scaleX);
    c.field("scaleY", &G::scaleY);
    c.field("alpha", &G::alpha);
    c.field("strokeSize", &G::strokeSize);
    c.field("fillColor", &G::fillColor);
    c.field("strokeColor", &G::strokeColor);
    c.field("font", &G::font);
    c.field("defaultFont", &G::defaultFont);
    c.field("drawActor", &G::drawActor);
    c.field("actor", &G::actor);
}

}  // namespace com::vennic::graphics
