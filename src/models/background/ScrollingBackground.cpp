#include "models/background/ScrollingBackground.h"

namespace com::vennic::models::background {

RT_DEFINE_CLASS(ScrollingBackground, "com.vennic.models.background.ScrollingBackground",
                ImageBackground) {
    c.field("xVelocity", &ScrollingBackground::xVelocity);
    c.field("yVelocity", &ScrollingBackground::yVelocity);
}

}  // namespace com::vennic::models::background
