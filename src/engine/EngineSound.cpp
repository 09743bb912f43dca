// The engine's sound channels and the operations that play, stop and free them: the scripting
// API starts clips on free channels, reaches numbered ones and stops, fades and sets the volume
// of all of them, a sound resource stops its instances, and a channel whose sound ended frees
// itself here.

#include "behavior/Script.h"
#include "engine/Engine.h"
#include "models/Sound.h"
#include "models/SoundChannel.h"

namespace com::vennic {

void Engine::makeChannels() {
    channels.clear();
    for (int32_t i = 0; i < behavior::Script::CHANNELS; ++i)
        channels.push_back(std::make_shared<models::SoundChannel>(this, i));
}

models::SoundChannel* Engine::soundChannel(int32_t channelNum) const {
    if (channelNum < 0 || channelNum >= static_cast<int32_t>(channels.size())) return nullptr;
    return channels[static_cast<size_t>(channelNum)].get();
}

bool Engine::playOnFreeChannel(const std::shared_ptr<models::Sound>& clip, bool loop) {
    for (const auto& channel : channels) {
        if (channel->currentSound) continue;
        if (loop)
            channel->loopSound(clip);
        else
            channel->playSound(clip);
        return true;
    }
    return false;
}

void Engine::stopSoundInstances(const std::shared_ptr<kit::Sound>& source) {
    // The same kit object, not an equal one: music started twice has two sources, and only the
    // channels of the latest match.
    for (const auto& channel : channels)
        if (channel && channel->currentSource == source) channel->stopSound();
}

void Engine::stopAllSounds() {
    for (const auto& channel : channels) channel->stopSound();
}

void Engine::applyMasterVolume() {
    for (const auto& channel : channels) channel->setVolume(channel->volume);
}

void Engine::fadeInAllSounds(double seconds) {
    for (const auto& channel : channels) channel->fadeInSound(seconds);
}

void Engine::fadeOutAllSounds(double seconds) {
    for (const auto& channel : channels) channel->fadeOutSound(seconds);
}

void Engine::soundFinished(int32_t channelNum) {
    models::SoundChannel* channel = soundChannel(channelNum);
    if (!channel) {
        rt::trace("Engine", 0, "No sound channel " + std::to_string(channelNum));
        return;
    }
    if (soundListeners) {
        // Look both lists up before calling either, as the channel's clip is what was playing.
        rt::ListRef byChannel = soundListeners->get(rt::Value(channelNum)).as<rt::List>();
        rt::ListRef bySound = soundListeners->get(rt::Value(channel->currentClip)).as<rt::List>();
        rt::callListeners(byChannel);
        rt::callListeners(bySound);
    }
    channel->currentSound = nullptr;
}

}  // namespace com::vennic
