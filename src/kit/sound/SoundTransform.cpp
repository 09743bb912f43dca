/*
 * Gives SoundTransform a text form showing both values, and registers volume and pan as runtime
 * fields.
 */
#include "kit/sound/SoundTransform.h"

namespace kit {

std::string SoundTransform::toString() const {
    return "(volume=" + rt::floatText(volume) + ", pan=" + rt::floatText(pan) + ")";
}

RT_DEFINE_CLASS(SoundTransform, "kit.SoundTransform", rt::Object) {
    c.field("volume", &SoundTransform::volume);
    c.field("pan", &SoundTransform::pan);
}

}  // namespace kit
