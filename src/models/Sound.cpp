#include "models/Sound.h"

namespace com::vennic::models {

Sound::Sound(int32_t ID, std::string name, bool streaming, bool looping, double panning, double volume,
             const std::string& /*ext*/)
    : Resource(ID, std::move(name), -1), streaming(streaming), looping(looping), panning(panning), volume(volume) {
    loadGraphics();
}

std::string Sound::filePath() const {
    return std::string(streaming ? "assets/music/" : "assets/sfx/") + "sound-" + std::to_string(ID) + "." + ext;
}

RT_DEFINE_CLASS(Sound, "com.vennic.models.Sound", Resource) {
    c.field("streaming", &Sound::streaming);
    c.field("looping", &Sound::looping);
    c.field("panning", &Sound::panning);
    c.field("volume", &Sound::volume);
    c.field("ext", &Sound::ext);
    c.field("src", &Sound::src);
}

}  // namespace com::vennic::models
