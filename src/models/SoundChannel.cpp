#include "models/SoundChannel.h"

#include "engine/Engine.h"
#include "kit/tween/Tweener.h"
#include "models/Sound.h"

namespace com::vennic::models {

double SoundChannel::masterVolume = 1.0;
bool SoundChannel::muted = false;

namespace {
const std::string& kComplete = kit::SoundChannel::SOUND_COMPLETE;

// A function that calls a member of the channel while the channel lives, and does nothing after.
template <class... A>
rt::FunctionRef bind(SoundChannel& channel, void (SoundChannel::*member)(A...)) {
    std::weak_ptr<SoundChannel> weak =
        std::static_pointer_cast<SoundChannel>(channel.shared_from_this());
    return rt::fn([weak, member](std::remove_cvref_t<A>... args) {
        if (auto self = weak.lock()) ((*self).*member)(args...);
    });
}
}  // namespace

SoundChannel::SoundChannel(Engine* engine, int32_t channelNum)
    : channelNum(channelNum),
      engine(engine),
      transform(std::make_shared<kit::SoundTransform>(1.0, 0.0)) {}

const rt::FunctionRef& SoundChannel::stoppedHandler() {
    if (!stoppedHandler_) stoppedHandler_ = bind(*this, &SoundChannel::stopped);
    return stoppedHandler_;
}

const rt::FunctionRef& SoundChannel::loopedHandler() {
    if (!loopedHandler_) loopedHandler_ = bind(*this, &SoundChannel::looped);
    return loopedHandler_;
}

const rt::FunctionRef& SoundChannel::updateHandler() {
    if (!updateHandler_) updateHandler_ = bind(*this, &SoundChannel::onUpdate);
    return updateHandler_;
}

kit::SoundChannelRef SoundChannel::playSound(const std::shared_ptr<Sound>& clip) {
    return start(clip, false);
}

kit::SoundChannelRef SoundChannel::loopSound(const std::shared_ptr<Sound>& clip) {
    return start(clip, true);
}

kit::SoundChannelRef SoundChannel::start(const std::shared_ptr<Sound>& clip, bool loop) {
    if (currentSound)
        currentSound->stop();  // a stopped instance sends no event, so its handler can stay
    if (clip) {
        clip->volume = volume * masterVolume;
        currentClip = clip;
        currentSound = loop ? clip->loop(channelNum) : clip->play(channelNum);
        if (!currentSound) {
            currentClip = nullptr;
            return nullptr;
        }
        setVolume(volume);
        currentSound->addEventListener(kComplete, stoppedHandler());
    }
    position = 0;
    if (clip) currentSource = clip->src;
    looping = loop;
    return currentSound;
}

void SoundChannel::setPause(bool pause) {
    if (!currentSound) return;
    if (pause) {
        currentSound->removeEventListener(kComplete, loopedHandler());
        // A paused instance is already stopped and still answers the position it stopped at, so a
        // second pause keeps the saved position.
        position = currentSound->position();
        currentSound->stop();
        return;
    }
    // Only a paused channel resumes: an instance still playing would otherwise be orphaned beside
    // the new one, out of reach of stopSound.
    if (!currentSource || !currentClip || !currentSound->finished()) return;
    currentSound = currentClip->play(channelNum, position);
    if (!currentSound) return;
    currentSound->setSoundTransform(transform);
    // The rest of a looping sound plays once and then the loop starts over; the end of any other
    // sound is reported like the end of a first start, so that the channel is freed.
    currentSound->addEventListener(kComplete, looping ? loopedHandler() : stoppedHandler());
}

void SoundChannel::looped(const rt::Value&) {
    if (currentSound) currentSound->removeEventListener(kComplete, loopedHandler());
    loopSound(currentClip);
}

void SoundChannel::stopped(const rt::Value&) {
    if (currentSound) currentSound->removeEventListener(kComplete, stoppedHandler());
    if (engine) engine->soundFinished(channelNum);
}

void SoundChannel::stopSound() {
    if (currentSound) currentSound->stop();
    position = 0;
    currentSource = nullptr;
    currentSound = nullptr;
}

void SoundChannel::fadeTo(double level, double time) {
    if (!currentSound) return;
    kit::Tweener::tween(transform, time, {{"volume", level}})->onUpdate(updateHandler());
}

void SoundChannel::fadeInSound(double time) {
    fadeTo(1.0, time);
}

void SoundChannel::fadeOutSound(double time) {
    fadeTo(0.0, time);
}

void SoundChannel::onUpdate() {
    if (currentSound) currentSound->setSoundTransform(transform);
}

void SoundChannel::setVolume(double v) {
    volume = v;
    if (!currentSound) return;
    transform->volume = v * masterVolume;
    currentSound->setSoundTransform(transform);
}

namespace {
// The owning engine is held by a plain pointer; by name it reads as the shared object (null when
// nothing shares ownership of it).
rt::Value engineOf(rt::Object&, SoundChannel& channel) {
    return channel.engine ? rt::Value(channel.engine->weak_from_this().lock()) : rt::Value();
}
}  // namespace

RT_DEFINE_CLASS(SoundChannel, "com.vennic.models.SoundChannel", rt::Object) {
    c.ctor<std::shared_ptr<Engine>, int32_t>();
    c.staticField("masterVolume", &SoundChannel::masterVolume);
    c.staticField("muted", &SoundChannel::muted);
    c.field("currentSource", &SoundChannel::currentSource);
    c.field("currentSound", &SoundChannel::currentSound);
    c.field("currentClip", &SoundChannel::currentClip);
    c.field("volume", &SoundChannel::volume);
    c.field("channelNum", &SoundChannel::channelNum);
    c.field("looping", &SoundChannel::looping);
    c.field("position", &SoundChannel::position);
    c.field("engine", &engineOf, nullptr);
    c.field("transform", &SoundChannel::transform);
    c.method("playSound", &SoundChannel::playSound);
    c.method("loopSound", &SoundChannel::loopSound);
    c.method("setPause", &SoundChannel::setPause);
    c.method("looped", &SoundChannel::looped);
    c.method("stopped", &SoundChannel::stopped);
    c.method("stopSound", &SoundChannel::stopSound);
    c.method("fadeInSound", &SoundChannel::fadeInSound);
    c.method("fadeOutSound", &SoundChannel::fadeOutSound);
    c.method("onUpdate", &SoundChannel::onUpdate);
    c.method("setVolume", &SoundChannel::setVolume);
}

}  // namespace com::vennic::models
