/*
 * Defines eight colour-deficiency values as shared objects with indices 0 to 7, each set at static
 * initialisation. `createByName` finds one by its name through a fixed table of pointers to those
 * statics. The class description offers them by name as statics, together with the lookup.
 */
#include "utils/ColorDeficiencyTypes.h"

#include <array>

#include "rt/Trace.h"

namespace com::vennic::utils {

namespace {
using Ref = ColorDeficiencyTypes::Ref;

// The table holds the addresses of the static Refs, so a lookup sees whatever each Ref holds at
// call time. Its order follows indices 0 to 7.
const std::array<Ref*, 8>& all() {
    static const std::array<Ref*, 8> values = {
        &ColorDeficiencyTypes::Protanopia,    &ColorDeficiencyTypes::Protanomaly,
        &ColorDeficiencyTypes::Deuteranopia,  &ColorDeficiencyTypes::Deuteranomaly,
        &ColorDeficiencyTypes::Tritanopia,    &ColorDeficiencyTypes::Tritanomaly,
        &ColorDeficiencyTypes::Achromatopsia, &ColorDeficiencyTypes::Achromatomaly};
    return values;
}
}  // namespace

// These are defined in this file in index order. The table is only read when `createByName` runs.
Ref ColorDeficiencyTypes::Protanopia = std::make_shared<ColorDeficiencyTypes>(0, "Protanopia");
Ref ColorDeficiencyTypes::Protanomaly = std::make_shared<ColorDeficiencyTypes>(1, "Protanomaly");
Ref ColorDeficiencyTypes::Deuteranopia = std::make_shared<ColorDeficiencyTypes>(2, "Deuteranopia");
Ref ColorDeficiencyTypes::Deuteranomaly =
    std::make_shared<ColorDeficiencyTypes>(3, "Deuteranomaly");
Ref ColorDeficiencyTypes::Tritanopia = std::make_shared<ColorDeficiencyTypes>(4, "Tritanopia");
Ref ColorDeficiencyTypes::Tritanomaly = std::make_shared<ColorDeficiencyTypes>(5, "Tritanomaly");
Ref ColorDeficiencyTypes::Achromatopsia =
    std::make_shared<ColorDeficiencyTypes>(6, "Achromatopsia");
Ref ColorDeficiencyTypes::Achromatomaly =
    std::make_shared<ColorDeficiencyTypes>(7, "Achromatomaly");

// The search is linear and compares exact, case-sensitive strings, returning the first match. A
// name that matches nothing is traced, and the function returns nullptr.
Ref ColorDeficiencyTypes::createByName(const std::string& valueName) {
    for (Ref* value : all())
        if ((*value)->name == valueName) return *value;
    rt::trace("ColorDeficiencyTypes", __LINE__, "No colour deficiency named: " + valueName);
    return nullptr;
}

// Only the eight values and the lookup are offered; no constructor is registered.
RT_DEFINE_CLASS(ColorDeficiencyTypes, "com.vennic.utils.ColorDeficiencyTypes", rt::Object) {
    c.staticField("Protanopia", &ColorDeficiencyTypes::Protanopia);
    c.staticField("Protanomaly", &ColorDeficiencyTypes::Protanomaly);
    c.staticField("Deuteranopia", &ColorDeficiencyTypes::Deuteranopia);
    c.staticField("Deuteranomaly", &ColorDeficiencyTypes::Deuteranomaly);
    c.staticField("Tritanopia", &ColorDeficiencyTypes::Tritanopia);
    c.staticField("Tritanomaly", &ColorDeficiencyTypes::Tritanomaly);
    c.staticField("Achromatopsia", &ColorDeficiencyTypes::Achromatopsia);
    c.staticField("Achromatomaly", &ColorDeficiencyTypes::Achromatomaly);
    c.staticMethod("createByName", &ColorDeficiencyTypes::createByName);
}

}  // namespace com::vennic::utils
