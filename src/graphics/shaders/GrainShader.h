/*
 * Declares the grain effect: a constructor whose unset arguments take defaults, setters that each
 * write one float uniform of the pass, and a pair of methods that switch colour on and off.
 */
#pragma once
// Animated film grain from gradient noise, stronger in the dark parts of the screen.

#include <optional>
#include <string>

#include "graphics/shaders/BasicShader.h"

namespace com::vennic::graphics::shaders {

class GrainShader : public BasicShader {
    RT_CLASS(GrainShader)
public:
    explicit GrainShader(std::optional<double> grainAmount = std::nullopt,
                         std::optional<bool> colored = std::nullopt,
                         std::optional<double> colorAmount = std::nullopt,
                         std::optional<double> grainSize = std::nullopt,
                         std::optional<double> luminance = std::nullopt);
    virtual void enableColor();
    virtual void disableColor();
    virtual void setGrainAmount(double x);
    virtual void setColorAmount(double x);
    virtual void setGrainSize(double x);
    virtual void setLuminance(double x);
};

}  // namespace com::vennic::graphics::shaders
