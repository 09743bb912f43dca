/*
 * Registers Sprite and MovieClip with the runtime; a sprite's content bounds come from its own
 * drawing, which scripts reach through a getter.
 */
#include "kit/display/Sprite.h"

namespace kit {

void Sprite::contentBounds(Bounds& out) const {
    graphics->bounds(out);
}

namespace {
rt::Value graphicsOf(Sprite& s) {
    return rt::Value(s.graphics);
}
}  // namespace

RT_DEFINE_CLASS(Sprite, "kit.Sprite", DisplayObjectContainer) {
    c.ctor<>();
    c.field("buttonMode", &Sprite::buttonMode);
    c.field("useHandCursor", &Sprite::useHandCursor);
    // Only a getter is registered, so scripts can draw into the object but not replace it.
    c.method("get_graphics", &graphicsOf);
}

RT_DEFINE_CLASS(MovieClip, "kit.MovieClip", Sprite) {
    c.ctor<>();
    c.field("loaderInfo", &MovieClip::loaderInfo);
}

}  // namespace kit
