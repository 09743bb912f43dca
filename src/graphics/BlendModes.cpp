/*
 * A fixed table from the scene's lower-case blend names to the kit's blend-mode values, read by
 * get.
 */
#include "graphics/BlendModes.h"

#include "kit/display/BlendMode.h"

namespace com::vennic::graphics {

// Thirteen names; any other name has no mode.
const std::map<std::string, std::string> BlendModes::stringBlendMap = {
    {"add", kit::BlendMode::ADD},           {"alpha", kit::BlendMode::ALPHA},
    {"darken", kit::BlendMode::DARKEN},     {"difference", kit::BlendMode::DIFFERENCE},
    {"erase", kit::BlendMode::ERASE},       {"hardlight", kit::BlendMode::HARDLIGHT},
    {"invert", kit::BlendMode::INVERT},     {"lighten", kit::BlendMode::LIGHTEN},
    {"multiply", kit::BlendMode::MULTIPLY}, {"normal", kit::BlendMode::NORMAL},
    {"overlay", kit::BlendMode::OVERLAY},   {"screen", kit::BlendMode::SCREEN},
    {"subtract", kit::BlendMode::SUBTRACT},
};

// The match is exact and case-sensitive, so "Add" or " add" gives none rather than a default.
std::optional<std::string> BlendModes::get(const std::string& name) {
    auto it = stringBlendMap.find(name);
    if (it == stringBlendMap.end()) return std::nullopt;
    return it->second;
}

RT_DEFINE_CLASS(BlendModes, "com.vennic.graphics.BlendModes", rt::Object) {
    c.staticMethod("get", &BlendModes::get);
    // The fixed table of names, read-only by name.
    c.staticField("stringBlendMap", &BlendModes::stringBlendMap);
}

}  // namespace com::vennic::graphics
