/*
 * Implements the solid colour background: two sentinel values pick white or no drawing, and draw
 * fills the whole screen with one colour.
 */
#include "models/background/ColorBackground.h"

#include "kit/display/Graphics.h"

namespace com::vennic::models::background {

ColorBackground::ColorBackground(int32_t bgColor)
    : Resource(0, "Color Background", -1), bgColor(bgColor) {
    // WHITE (-1) becomes opaque-free white 0xFFFFFF; any other value is kept as given.
    if (bgColor == WHITE) this->bgColor = 0xFFFFFF;
    transparent = bgColor == TRANSPARENT;
}

std::shared_ptr<ColorBackground> ColorBackground::ofColor(int32_t argb) {
    // Passing 0 in place of TRANSPARENT keeps the constructor from flagging it; bgColor is then
    // overwritten with the raw value and transparent forced off.
    auto c = std::make_shared<ColorBackground>(argb == TRANSPARENT ? 0 : argb);
    c->bgColor = argb == WHITE ? 0xFFFFFF : argb;
    c->transparent = false;
    return c;
}

void ColorBackground::draw(kit::Graphics& g, int32_t x, int32_t y, int32_t screenWidth,
                           int32_t screenHeight) {
    // Returning early leaves whatever was drawn before in place.
    if (transparent) return;
    g.clear();
    g.beginFill(bgColor, 1);
    g.drawRect(0, 0, screenWidth, screenHeight);
    g.endFill();
}

RT_DEFINE_CLASS(ColorBackground, "com.vennic.models.background.ColorBackground", Resource) {
    c.ctor<int32_t>();
    c.staticField("WHITE", &ColorBackground::WHITE);
    c.staticField("TRANSPARENT", &ColorBackground::TRANSPARENT);
    c.field("bgColor", &ColorBackground::bgColor);
    describeBackground(c);
}

}  // namespace com::vennic::models::background
