/*
 * Extends the image background with two velocity fields; the constructor forwards every image
 * argument unchanged, so frames load as for any image background.
 */
#pragma once
#include "models/background/ImageBackground.h"

namespace com::vennic::models::background {

// An image background that also drifts at a constant velocity.
class ScrollingBackground : public ImageBackground {
    RT_CLASS(ScrollingBackground)
public:
    ScrollingBackground(int32_t ID, int32_t atlasID, std::string name,
                        std::vector<int32_t> durations, double parallaxX, double parallaxY,
                        bool repeats, double xVelocity, double yVelocity)
        : ImageBackground(ID, atlasID, std::move(name), std::move(durations), parallaxX, parallaxY,
                          repeats),
          xVelocity(xVelocity),
          yVelocity(yVelocity) {}
    // Stored here only; this class never reads them.
    double xVelocity;
    double yVelocity;
};

}  // namespace com::vennic::models::background
