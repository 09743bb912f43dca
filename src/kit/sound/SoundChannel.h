#pragma once
// One playing instance of a Sound on the mixer: its position, its volume and pan, `stop`, and the
// "soundComplete" event, dispatched on the main thread (from the frame pump) once the sound has
// played to its end, including all its loops. A stopped channel sends no event.

#include "kit/events/EventDispatcher.h"
#include "kit/sound/AudioFormat.h"
#include "kit/sound/Mixer.h"
#include "kit/sound/SoundTransform.h"

namespace kit {

class SoundChannel : public EventDispatcher {
    RT_CLASS(SoundChannel)
public:
    static inline const std::string SOUND_COMPLETE = "soundComplete";

    // Starts `source` on `mixer`; nullptr when the mixer refuses it (the start lies beyond what
    // the source can seek to).
    static std::shared_ptr<SoundChannel> start(Mixer& mixer, AudioSourcePtr source, double startMs,
                                               int32_t loops, const SoundTransformRef& transform,
                                               const std::string& name);

    // Milliseconds from the start of the sound; after a loop it counts from the loop's start
    // position again. After `stop` it keeps the position at which the channel was stopped.
    double position() const;
    // A copy of the channel's volume and pan.
    SoundTransformRef soundTransform() const;
    // Applies the values of `t` (null: volume 1, pan 0).
    void setSoundTransform(const SoundTransformRef& t);
    void stop();
    // Played to its end, or stopped.
    bool finished() const { return stopped_ || voice_->ended.load(); }

    SoundChannel(Mixer& mixer, VoiceStateRef voice, double volume, double pan);

private:
    void completed();

    Mixer* mixer_;
    VoiceStateRef voice_;
    double volume_;
    double pan_;
    bool stopped_ = false;
    int64_t stoppedAt_ = 0;
};

using SoundChannelRef = std::shared_ptr<SoundChannel>;

}  // namespace kit
