/*
 * Implements the vertical gradient background, redrawn over the whole screen on each draw call.
 */
#include "models/background/GradientBackground.h"

#include <numbers>

#include "kit/display/Graphics.h"

namespace com::vennic::models::background {

void GradientBackground::draw(kit::Graphics& g, int32_t x, int32_t y, int32_t screenWidth,
                              int32_t screenHeight) {
    auto box = std::make_shared<kit::Matrix>();
    // An angle of pi/2 turns the default horizontal gradient so that it runs from top to bottom.
    box->createGradientBox(screenWidth, screenHeight, std::numbers::pi / 2, 0, 0);
    g.clear();
    // Both colours are fully opaque; ratios 0 and 255 stretch them over the whole box, and PAD
    // fills past its ends with the end colours.
    g.beginGradientFill(kit::Graphics::LINEAR, {topColor, bottomColor}, {1.0, 1.0}, {0, 255}, box,
                        kit::Graphics::PAD);
    g.drawRect(0, 0, screenWidth, screenHeight);
    g.endFill();
}

RT_DEFINE_CLASS(GradientBackground, "com.vennic.models.background.GradientBackground", Resource) {
    c.ctor<int32_t, int32_t>();
    c.field("topColor", &GradientBackground::topColor);
    c.field("bottomColor", &GradientBackground::bottomColor);
    describeBackground(c);
}

}  // namespace com::vennic::models::background
