#pragma once
// The eight simulated kinds of colour-vision deficiency. Each value is one shared instance, so
// values compare by identity; `createByName` gives the value of a name.

#include <cstdint>
#include <string>

#include "rt/Runtime.h"

namespace com::vennic::utils {

class ColorDeficiencyTypes : public rt::Object {
    RT_CLASS(ColorDeficiencyTypes)
public:
    using Ref = std::shared_ptr<ColorDeficiencyTypes>;
    ColorDeficiencyTypes(int32_t index, std::string name) : index(index), name(std::move(name)) {}

    int32_t index;
    std::string name;

    static Ref Protanopia, Protanomaly, Deuteranopia, Deuteranomaly, Tritanopia, Tritanomaly,
        Achromatopsia, Achromatomaly;
    // The value of that name; null, with a trace, for a name that is no value.
    static Ref createByName(const std::string& valueName);
};

}  // namespace com::vennic::utils
