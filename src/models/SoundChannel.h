#pragma once
// One of the engine's playback slots. A channel is free while it has no playing instance
// (`currentSound` none), playing, or paused (the instance stopped, its position kept, the channel
// still busy). It starts, loops, pauses, resumes, stops and fades the sound resources it is given,
// at its own volume times the master volume of all channels, and tells the engine when a sound it
// started has played to its end.

#include <cstdint>
#include <memory>

#include "kit/sound/Sound.h"
#include "kit/sound/SoundChannel.h"
#include "kit/sound/SoundTransform.h"
#include "rt/Runtime.h"

namespace com::vennic {
class Engine;
}

namespace com::vennic::models {

class Sound;

class SoundChannel : public rt::Object {
    RT_CLASS(SoundChannel)
public:
    SoundChannel(Engine* engine, int32_t channelNum);
    // The form scripts create by name.
    SoundChannel(const std::shared_ptr<Engine>& engine, int32_t channelNum)
        : SoundChannel(engine.get(), channelNum) {}

    // The factor applied to every channel's volume; reaches a channel when its `setVolume` runs.
    static double masterVolume;
    // Kept for scripts that read or write it by name; playback does not consult it.
    static bool muted;

    std::shared_ptr<kit::Sound> currentSource;  // the kit sound last started, none after a stop
    std::shared_ptr<kit::SoundChannel>
        currentSound;                    // the playing (or paused) instance; none: free
    std::shared_ptr<Sound> currentClip;  // the resource last started, kept for resuming
    double volume = 1.0;
    int32_t channelNum;
    bool looping = false;
    double position = 0;  // ms, saved by a pause
    Engine* engine;
    std::shared_ptr<kit::SoundTransform> transform;  // the level and pan handed to the instance

    // Stop what plays, then start `clip` once (`playSound`) or repeating (`loopSound`) at this
    // channel's level. With no clip the channel only stops. Returns the new instance or none.
    virtual kit::SoundChannelRef playSound(const std::shared_ptr<Sound>& clip);
    virtual kit::SoundChannelRef loopSound(const std::shared_ptr<Sound>& clip);
    // true: stop the instance and keep its position; false: play on from there.
    virtual void setPause(bool pause);
    // "soundComplete" of a resumed looping sound: the loop starts over from the beginning.
    virtual void looped(const rt::Value& event);
    // "soundComplete" of a sound this channel started: the engine runs the sound's listeners and
    // frees the channel.
    virtual void stopped(const rt::Value& event);
    // Stops what plays and frees the channel, without completion listeners.
    virtual void stopSound();
    // Tween the instance's level to full (1) or silence (0) over `time` seconds. The end level is
    // absolute: neither `volume` nor the master volume enters it, and `volume` keeps its value.
    virtual void fadeInSound(double time);
    virtual void fadeOutSound(double time);
    // Each fade step: hands `transform` to the instance.
    virtual void onUpdate();
    // Stores the channel's own volume and applies volume x master volume to the instance.
    virtual void setVolume(double volume);

private:
    kit::SoundChannelRef start(const std::shared_ptr<Sound>& clip, bool loop);
    void fadeTo(double level, double time);
    // The handlers are made once per channel, since the kit removes a listener by identity.
    const rt::FunctionRef& stoppedHandler();
    const rt::FunctionRef& loopedHandler();
    const rt::FunctionRef& updateHandler();

    rt::FunctionRef stoppedHandler_, loopedHandler_, updateHandler_;
};

using SoundChannelRef = std::shared_ptr<SoundChannel>;

}  // namespace com::vennic::models
