/*
 * Registers the scrolling background for access by name, adding its two velocities to the image
 * background's members.
 */
#include "models/background/ScrollingBackground.h"

#include "rt/List.h"

namespace com::vennic::models::background {

RT_DEFINE_CLASS(ScrollingBackground, "com.vennic.models.background.ScrollingBackground",
                ImageBackground) {
    // The image background's arguments, then xVelocity and yVelocity.
    c.ctor<int32_t, int32_t, std::string, std::vector<int32_t>, double, double, bool, double,
           double>();
    c.field("xVelocity", &ScrollingBackground::xVelocity);
    c.field("yVelocity", &ScrollingBackground::yVelocity);
}

}  // namespace com::vennic::models::background
