/*
 * Maps a blend mode's text to the renderer's Blend value by exact, case-sensitive comparison.
 */
#include "kit/display/BlendMode.h"

namespace kit {

Blend blendFromName(const std::string& name) {
    if (name.empty() || name == BlendMode::NORMAL) return Blend::Normal;
    if (name == BlendMode::ADD) return Blend::Add;
    if (name == BlendMode::MULTIPLY) return Blend::Multiply;
    if (name == BlendMode::SCREEN) return Blend::Screen;
    if (name == BlendMode::SUBTRACT) return Blend::Subtract;
    if (name == BlendMode::ERASE) return Blend::Erase;
    if (name == BlendMode::LIGHTEN) return Blend::Lighten;
    if (name == BlendMode::DARKEN) return Blend::Darken;
    if (name == BlendMode::INVERT) return Blend::Invert;
    if (name == BlendMode::DIFFERENCE) return Blend::Difference;
    // This is reached by names that have no Blend value of their own, such as ALPHA, LAYER,
    // OVERLAY or HARDLIGHT, and by lower-case text like "add".
    return Blend::Normal;
}

}  // namespace kit
