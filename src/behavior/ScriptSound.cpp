// The scripting functions of sound and music: finding sound resources and driving the engine's
// sound channels.

#include "behavior/Script.h"
#include "engine/Data.h"
#include "engine/Engine.h"
#include "models/Sound.h"
#include "models/SoundChannel.h"

namespace com::vennic::behavior {

using models::Sound;
using models::SoundChannel;

namespace {

// Tag under which this file's traces are written.
constexpr const char* kUnit = "Script";

// The numbered channel, or null when there is no engine or no such channel; `function` names the
// caller in the trace for a number out of range.
SoundChannel* channelAt(int32_t channelNum, const char* function) {
    // The engine is read from Script's static, so every channel lookup first needs an engine.
    Engine* engine = Script::engine;
    if (!engine) return nullptr;
    SoundChannel* channel = engine->soundChannel(channelNum);
    // Traces only when a caller name is given. The two getters pass null so that polling a missing
    // channel stays quiet.
    if (!channel && function)
        rt::trace(kUnit, 0,
                  std::string(function) + ": no sound channel " + std::to_string(channelNum));
    // Null both without an engine and for a channel number that does not exist; only the second
    // case is traced.
    return channel;
}

}  // namespace

// Both mute and unmute are empty, so master volume is only changed through setVolumeForAllSounds.
void Script::mute() {}

void Script::unmute() {}

// The lookup by id goes through Data's resource table.
std::shared_ptr<Sound> Script::getSound(int32_t soundID) {
    return Data::get()->resourceOfKind<Sound>(soundID);
}

std::shared_ptr<Sound> Script::getSoundByName(const std::string& soundName) {
    // A linear scan that returns the first sound with that name, or null if none matches.
    for (const auto& sound : Data::get()->getResourcesOfType<Sound>())
        if (sound->name == soundName) return sound;
    return nullptr;
}

void Script::playSound(const std::shared_ptr<Sound>& clip) {
    // A null clip or a missing engine does nothing quietly. A trace is written only when the
    // engine finds no free channel.
    if (clip && engine && !engine->playOnFreeChannel(clip, false))
        rt::trace(kUnit, 1987, "No channels available to play sound");
}

// Same as playSound, except that true asks the free channel to loop.
void Script::loopSound(const std::shared_ptr<Sound>& clip) {
    if (clip && engine && !engine->playOnFreeChannel(clip, true))
        rt::trace(kUnit, 2010, "No channels available to loop sound");
}

void Script::playSoundOnChannel(const std::shared_ptr<Sound>& clip, int32_t channelNum) {
    // An unknown channel number is traced by channelAt, and the sound is not played.
    if (SoundChannel* c = channelAt(channelNum, "playSoundOnChannel")) c->playSound(clip);
}

void Script::loopSoundOnChannel(const std::shared_ptr<Sound>& clip, int32_t channelNum) {
    if (SoundChannel* c = channelAt(channelNum, "loopSoundOnChannel")) c->loopSound(clip);
}

void Script::stopSoundOnChannel(int32_t channelNum) {
    if (SoundChannel* c = channelAt(channelNum, "stopSoundOnChannel")) c->stopSound();
}

void Script::pauseSoundOnChannel(int32_t channelNum) {
    if (SoundChannel* c = channelAt(channelNum, "pauseSoundOnChannel")) c->setPause(true);
}

void Script::resumeSoundOnChannel(int32_t channelNum) {
    if (SoundChannel* c = channelAt(channelNum, "resumeSoundOnChannel")) c->setPause(false);
}

// Sets this channel's own volume, apart from the master volume set by setVolumeForAllSounds.
void Script::setVolumeForChannel(double volume, int32_t channelNum) {
    if (SoundChannel* c = channelAt(channelNum, "setVolumeForChannel")) c->setVolume(volume);
}

void Script::stopAllSounds() {
    if (engine) engine->stopAllSounds();
}

void Script::setVolumeForAllSounds(double volume) {
    // The master volume is stored even without an engine, but it is only applied to channels when
    // an engine exists.
    SoundChannel::masterVolume = volume;
    if (engine) engine->applyMasterVolume();
}

// The fade time is passed to the channel unchanged.
void Script::fadeInSoundOnChannel(int32_t channelNum, double time) {
    if (SoundChannel* c = channelAt(channelNum, "fadeInSoundOnChannel")) c->fadeInSound(time);
}

void Script::fadeOutSoundOnChannel(int32_t channelNum, double time) {
    if (SoundChannel* c = channelAt(channelNum, "fadeOutSoundOnChannel")) c->fadeOutSound(time);
}

// Without an engine the fade of all sounds is skipped.
void Script::fadeInForAllSounds(double time) {
    if (engine) engine->fadeInAllSounds(time);
}

void Script::fadeOutForAllSounds(double time) {
    if (engine) engine->fadeOutAllSounds(time);
}

// Gives 0 when the channel or its current sound is missing. The position is read from
// currentSound, while the length getter below reads currentSource.
double Script::getPositionForChannel(int32_t channelNum) {
    SoundChannel* c = channelAt(channelNum, nullptr);
    return c && c->currentSound ? c->currentSound->position() : 0.0;
}

// Gives 0 when the channel or its current source is missing.
double Script::getSoundLengthForChannel(int32_t channelNum) {
    SoundChannel* c = channelAt(channelNum, nullptr);
    return c && c->currentSource ? c->currentSource->length() : 0.0;
}

// Gives 0 for a null clip or a clip without a source, which looks the same as a sound of zero
// length.
double Script::getSoundLength(const std::shared_ptr<Sound>& clip) {
    return clip && clip->src ? clip->src->length() : 0.0;
}

// The script names match the C++ names one for one.
void Script::describeSoundFunctions(rt::ClassBuilder<Script>& c) {
    c.staticMethod("mute", &Script::mute);
    c.staticMethod("unmute", &Script::unmute);
    c.staticMethod("getSound", &Script::getSound);
    c.staticMethod("getSoundByName", &Script::getSoundByName);
    c.staticMethod("playSound", &Script::playSound);
    c.staticMethod("loopSound", &Script::loopSound);
    c.staticMethod("playSoundOnChannel", &Script::playSoundOnChannel);
    c.staticMethod("loopSoundOnChannel", &Script::loopSoundOnChannel);
    c.staticMethod("stopSoundOnChannel", &Script::stopSoundOnChannel);
    c.staticMethod("pauseSoundOnChannel", &Script::pauseSoundOnChannel);
    c.staticMethod("resumeSoundOnChannel", &Script::resumeSoundOnChannel);
    c.staticMethod("setVolumeForChannel", &Script::setVolumeForChannel);
    c.staticMethod("stopAllSounds", &Script::stopAllSounds);
    c.staticMethod("setVolumeForAllSounds", &Script::setVolumeForAllSounds);
    c.staticMethod("fadeInSoundOnChannel", &Script::fadeInSoundOnChannel);
    c.staticMethod("fadeOutSoundOnChannel", &Script::fadeOutSoundOnChannel);
    c.staticMethod("fadeInForAllSounds", &Script::fadeInForAllSounds);
    c.staticMethod("fadeOutForAllSounds", &Script::fadeOutForAllSounds);
    c.staticMethod("getPositionForChannel", &Script::getPositionForChannel);
    c.staticMethod("getSoundLengthForChannel", &Script::getSoundLengthForChannel);
    c.staticMethod("getSoundLength", &Script::getSoundLength);
}

}  // namespace com::vennic::behavior
