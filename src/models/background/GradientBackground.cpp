#include "models/background/GradientBackground.h"

namespace com::vennic::models::background {

RT_DEFINE_CLASS(GradientBackground, "com.vennic.models.background.GradientBackground", Resource) {
    c.field("topColor", &GradientBackground::topColor);
    c.field("bottomColor", &GradientBackground::bottomColor);
}

}  // namespace com::vennic::models::background
