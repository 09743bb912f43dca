#include "kit/sound/SoundChannel.h"

namespace kit {

SoundChannel::SoundChannel(Mixer& mixer, VoiceStateRef voice, double volume, double pan)
    : mixer_(&mixer), voice_(std::move(voice)), volume_(volume), pan_(pan) {}

std::shared_ptr<SoundChannel> SoundChannel::start(Mixer& mixer, AudioSourcePtr source,
                                                  double startMs, int32_t loops,
                                                  const SoundTransformRef& transform,
                                                  const std::string& name) {
    double volume = transform ? transform->volume : 1.0;
    double pan = transform ? transform->pan : 0.0;
    auto voice = mixer.start(std::move(source), AudioFormat::msToFrames(startMs), loops, volume,
                             pan, {}, name);
    if (!voice) return nullptr;
    auto channel = std::make_shared<SoundChannel>(mixer, voice, volume, pan);
    // Completions run only in the mixer's poll on this (the main) thread, so setting it after the
    // start cannot miss the end. The voice holds the channel until then, so a channel nobody
    // keeps still reports its end to its listeners.
    voice->onComplete = [channel] { channel->completed(); };
    return channel;
}

double SoundChannel::position() const {
    return AudioFormat::framesToMs(stopped_ ? stoppedAt_ : voice_->position.load());
}

SoundTransformRef SoundChannel::soundTransform() const {
    return std::make_shared<SoundTransform>(volume_, pan_);
}

void SoundChannel::setSoundTransform(const SoundTransformRef& t) {
    volume_ = t ? t->volume : 1.0;
    pan_ = t ? t->pan : 0.0;
    if (!finished()) mixer_->setTransform(voice_, volume_, pan_);
}

void SoundChannel::stop() {
    if (stopped_) return;
    stoppedAt_ = voice_->position.load();
    stopped_ = true;
    mixer_->stop(voice_);
}

void SoundChannel::completed() {
    if (stopped_) return;  // stopped while the end was on its way to the main thread
    dispatchEvent(std::make_shared<Event>(SOUND_COMPLETE));
}

RT_DEFINE_CLASS(SoundChannel, "kit.SoundChannel", EventDispatcher) {
    c.method("stop", &SoundChannel::stop);
    c.method("position", &SoundChannel::position);
    c.method("soundTransform", &SoundChannel::soundTransform);
    c.method("setSoundTransform", &SoundChannel::setSoundTransform);
}

}  // namespace kit
