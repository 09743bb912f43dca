#pragma once
// Our mixer: any number of playing voices summed in float, then passed through a peak limiter so
// that loud mixes are turned down smoothly instead of clipping. The audio device (or a test)
// pulls buffers with `mix`; the main thread starts, stops and changes voices through commands
// that `mix` takes over at the start of each buffer under one short lock, and learns of voices
// that ended through `poll`, which runs their completion on the main thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kit/sound/AudioSource.h"

namespace kit {

// What a voice shares with the main thread.
struct VoiceState {
    std::atomic<int64_t> position{0};  // frames from the start of the sound
    std::atomic<bool> ended{false};    // played to its end (or stopped)
    // Main thread only: called by `poll` when the voice played to its natural end.
    std::function<void()> onComplete;
    // Main thread only: the sound's name for failure traces.
    std::string name;
};
using VoiceStateRef = std::shared_ptr<VoiceState>;

class Mixer {
public:
    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // The process's mixer, which the kit's sounds play on. The audio device is opened on the
    // first start unless `setDeviceEnabled(false)` was called (tests pull buffers themselves).
    static Mixer& shared();
    void setDeviceEnabled(bool enabled);
    bool deviceEnabled() const { return deviceEnabled_; }
    // Opens the device when enabled and not yet open; false when there is no device. Without a
    // device the mixer keeps time by itself: each `poll` mixes (and drops) the sound that would
    // have played since the last one, so sounds still end and report their end.
    bool ensureDevice();
    void closeDevice();
    // Makes the mixer keep time by `nowMs` (milliseconds, never going back) instead of playing on
    // the device: each `poll` mixes (and drops) what would have played since the last one by that
    // clock, so sounds last as long as they do in the game's own time, whatever the wall clock
    // does. An empty function goes back to the device. With the device disabled nothing changes:
    // whoever disabled it pulls the buffers.
    void followClock(std::function<int64_t()> nowMs);

    // Main thread. Starts `source` at `startFrame`, playing it `1 + loops` times in all (each
    // repeat starts again at `startFrame`), with the given volume and pan. Returns the state to
    // watch, or nullptr when the source cannot seek to the start frame.
    VoiceStateRef start(AudioSourcePtr source, int64_t startFrame, int32_t loops, double volume,
                        double pan, std::function<void()> onComplete = {}, std::string name = {});
    // Main thread: follows the voices as they start (name, volume, loops), for whoever needs to
    // know what was played and when: a play-through test, a tool. An empty function stops it.
    using StartObserver =
        std::function<void(const std::string& name, double volume, int32_t loops)>;
    void observeStarts(StartObserver observer) { startObserver_ = std::move(observer); }
    // Main thread: stops a voice; no completion runs for it.
    void stop(const VoiceStateRef& voice);
    // Main thread: changes a voice's volume and pan (ramped over the next buffer).
    void setTransform(const VoiceStateRef& voice, double volume, double pan);
    // Main thread: frees finished voices and runs the completions of those that played to their
    // end, in the order they ended. Traces decoding failures.
    void poll();

    // The mixing thread (the device callback, or a test or benchmark while the device is closed;
    // never two at once): fills `out` with `frames` stereo frames of mixed sound.
    void mix(float* out, int frames);

    // Voices being mixed right now (audio side view, for tests and benchmarks).
    int activeVoices() const { return activeCount_.load(); }
    // Gains of the limiter: left, right for a volume and pan.
    static void gains(double volume, double pan, float& left, float& right);
    // Highest sample level the limiter lets through.
    static constexpr float CEILING = 0.98f;

    struct Voice;
    struct Command;

private:
    void applyCommands();
    int64_t nowNs() const;  // by the followed clock, else the steady clock

    std::mutex commandMutex_;
    std::vector<Command> commands_;                // main -> audio
    std::vector<Command> taken_;                   // audio side, reused
    std::vector<std::unique_ptr<Voice>> retired_;  // audio -> main, under commandMutex_
    std::vector<std::unique_ptr<Voice>> voices_;   // audio side only
    std::vector<float> scratch_;
    std::vector<float> accum_;
    float limiterGain_ = 1.0f;
    std::atomic<int> activeCount_{0};
    bool deviceEnabled_ = true;
    bool deviceOpen_ = false;
    bool virtualOutput_ = false;
    int64_t virtualSinceNs_ = 0;
    std::function<int64_t()> clockMs_;  // set by followClock
    bool pollerAdded_ = false;
    StartObserver startObserver_;
};

}  // namespace kit
