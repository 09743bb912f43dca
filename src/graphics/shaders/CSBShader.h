#pragma once
// Contrast, brightness and saturation: brightness scales the colour, saturation moves it from its
// luma, contrast from mid grey.

#include <optional>
#include <string>

#include "graphics/shaders/BasicShader.h"

namespace com::vennic::graphics::shaders {

class CSBShader : public BasicShader {
    RT_CLASS(CSBShader)
public:
    explicit CSBShader(std::optional<double> contrast = std::nullopt,
                       std::optional<double> brightness = std::nullopt,
                       std::optional<double> saturation = std::nullopt);
    virtual void setContrast(double x);
    virtual void setBrightness(double x);
    virtual void setSaturation(double x);
    // An effect in which only one property takes `value`: "contrast", "saturation", or the
    // brightness for any other type; the other two are 1.
    static std::shared_ptr<CSBShader> create(std::optional<std::string> type = std::nullopt,
                                             std::optional<double> value = std::nullopt);
};

}  // namespace com::vennic::graphics::shaders
