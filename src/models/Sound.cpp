#include "models/Sound.h"

#include "engine/Engine.h"
#include "kit/assets/Assets.h"
#include "kit/sound/SoundTransform.h"
#include "utils/Utils.h"

namespace com::vennic::models {

Sound::Sound(int32_t ID, std::string name, bool streaming, bool looping, double panning,
             double volume, const std::string& /*ext*/)
    : Resource(ID, std::move(name), -1),
      streaming(streaming),
      looping(looping),
      panning(panning),
      volume(volume) {
    loadGraphics();
}

std::string Sound::filePath() const {
    return std::string(streaming ? "assets/music/" : "assets/sfx/") + "sound-" +
           std::to_string(ID) + "." + ext;
}

void Sound::loadGraphics() {
    if (streaming) return;
    src = kit::Assets::getSound(filePath(), false);
}

void Sound::unloadGraphics() {
    if (streaming) return;
    if (src) {
        stopInstances();
        src->close();
    }
    src = nullptr;
}

kit::SoundChannelRef Sound::play(std::optional<int32_t>, std::optional<double> position) {
    return start(position, 0);
}

kit::SoundChannelRef Sound::loop(std::optional<int32_t>, std::optional<double> position) {
    return start(position, utils::Utils::INTEGER_MAX);
}

kit::SoundChannelRef Sound::start(std::optional<double> position, int32_t loops) {
    // Music is opened afresh for every start, so each start streams from a decoder of its own.
    if (streaming) src = kit::Assets::getMusic(filePath(), false);
    if (!src) {
        rt::trace("Sound", 0,
                  "Trying to play uninitialized sound: " + name + " - " + std::to_string(ID));
        return nullptr;
    }
    // The voice starts at the level the sound was started at, rather than at full level until the
    // channel's level reaches it a buffer later.
    return src->play(position.value_or(0.0), loops,
                     std::make_shared<kit::SoundTransform>(volume, 0.0));
}

void Sound::stopInstances() {
    if (Engine* engine = Engine::engine) engine->stopSoundInstances(src);
}

RT_DEFINE_CLASS(Sound, "com.vennic.models.Sound", Resource) {
    c.ctor<int32_t, std::string, bool, bool, double, double, std::string>();
    c.field("streaming", &Sound::streaming);
    c.field("looping", &Sound::looping);
    c.field("panning", &Sound::panning);
    c.field("volume", &Sound::volume);
    c.field("ext", &Sound::ext);
    c.field("src", &Sound::src);
    c.method("play", &Sound::play);
    c.method("loop", &Sound::loop);
    c.method("stopInstances", &Sound::stopInstances);
}

}  // namespace com::vennic::models
