#include "kit/sound/Mixer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "kit/backend/SdlAudio.h"
#include "kit/sound/AudioFormat.h"
#include "kit/thread/MainThread.h"
#include "rt/Runtime.h"

namespace kit {

struct Mixer::Voice {
    AudioSourcePtr source;
    VoiceStateRef state;
    int64_t startFrame = 0;
    int64_t loopsLeft = 0;
    int64_t pos = 0;
    float gainL = 0, gainR = 0;      // applied at the end of the last buffer
    float targetL = 0, targetR = 0;  // wanted from the end of the next buffer
    bool natural = false;            // ended by playing to its end
};

struct Mixer::Command {
    enum Kind { Start, Stop, Transform } kind = Start;
    std::unique_ptr<Voice> voice;        // Start
    const VoiceState* target = nullptr;  // Stop, Transform
    float left = 0, right = 0;           // Transform
};

namespace {
// The limiter's release: how fast the gain recovers after a loud passage (about 100 ms).
const float kRelease = 1.0f - std::exp(-1.0f / (0.1f * AudioFormat::RATE));
int64_t steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

Mixer::Mixer() {
    commands_.reserve(64);
    taken_.reserve(64);
    retired_.reserve(64);
    voices_.reserve(64);
}

Mixer::~Mixer() {
    closeDevice();
    // Completions hold the channels that hold the states; nothing will run them now.
    for (auto& v : voices_) v->state->onComplete = nullptr;
    for (auto& v : retired_) v->state->onComplete = nullptr;
    for (auto& c : commands_)
        if (c.voice) c.voice->state->onComplete = nullptr;
}

Mixer& Mixer::shared() {
    static Mixer* mixer = [] {
        // Lives for the process: the device thread may still call it at exit.
        auto* m = new Mixer();
        MainThread::addPoller([m] { m->poll(); });
        return m;
    }();
    return *mixer;
}

void Mixer::setDeviceEnabled(bool enabled) {
    deviceEnabled_ = enabled;
    if (!enabled) closeDevice();
    // Disabled, the caller pulls the buffers; enabled under a followed clock, the clock plays.
    virtualOutput_ = enabled && clockMs_;
    if (virtualOutput_) virtualSinceNs_ = nowNs();
}

bool Mixer::ensureDevice() {
    if (deviceOpen_) return true;
    if (!deviceEnabled_) return false;
    if (clockMs_) {
        if (!virtualOutput_) {
            virtualOutput_ = true;
            virtualSinceNs_ = nowNs();
        }
        return false;
    }
    std::string error;
    deviceOpen_ = SdlAudio::open(
        [](void* self, float* out, int frames) { static_cast<Mixer*>(self)->mix(out, frames); },
        this, error);
    if (!deviceOpen_) {
        rt::trace("Mixer", 0, "Could not open the audio device: " + error + "; playing silently");
        deviceEnabled_ = false;  // do not retry on every play
        virtualOutput_ = true;
        virtualSinceNs_ = nowNs();
    }
    return deviceOpen_;
}

void Mixer::followClock(std::function<int64_t()> nowMs) {
    clockMs_ = std::move(nowMs);
    closeDevice();
    // With a clock, time starts now by it and the voices go on playing by it; without one, the
    // next start opens the device again.
    virtualOutput_ = clockMs_ && deviceEnabled_;
    if (virtualOutput_) virtualSinceNs_ = nowNs();
}

int64_t Mixer::nowNs() const {
    return clockMs_ ? clockMs_() * 1000000 : steadyNs();
}

void Mixer::closeDevice() {
    if (!deviceOpen_) return;
    SdlAudio::close();
    deviceOpen_ = false;
}

void Mixer::gains(double volume, double pan, float& left, float& right) {
    if (!std::isfinite(volume) || volume < 0) volume = 0;
    if (!std::isfinite(pan)) pan = 0;
    pan = std::clamp(pan, -1.0, 1.0);
    left = static_cast<float>(volume * (pan > 0 ? 1.0 - pan : 1.0));
    right = static_cast<float>(volume * (pan < 0 ? 1.0 + pan : 1.0));
}

VoiceStateRef Mixer::start(AudioSourcePtr source, int64_t startFrame, int32_t loops, double volume,
                           double pan, std::function<void()> onComplete, std::string name) {
    if (!source) return nullptr;
    auto voice = std::make_unique<Voice>();
    startFrame = std::max<int64_t>(0, startFrame);
    int64_t length = source->lengthFrames();
    if (length >= 0) startFrame = std::min(startFrame, length);
    if (startFrame > 0 && !source->seek(startFrame)) return nullptr;
    voice->state = std::make_shared<VoiceState>();
    voice->state->position = startFrame;
    voice->state->onComplete = std::move(onComplete);
    voice->state->name = std::move(name);
    voice->source = std::move(source);
    voice->startFrame = startFrame;
    voice->pos = startFrame;
    voice->loopsLeft = std::max<int32_t>(0, loops);
    gains(volume, pan, voice->targetL, voice->targetR);
    if (startObserver_) startObserver_(voice->state->name, volume, voice->loopsLeft);
    voice->gainL = voice->targetL;  // a new voice starts at its level, without a ramp
    voice->gainR = voice->targetR;
    VoiceStateRef state = voice->state;
    ensureDevice();
    std::lock_guard<std::mutex> lock(commandMutex_);
    Command c;
    c.kind = Command::Start;
    c.voice = std::move(voice);
    commands_.push_back(std::move(c));
    return state;
}

void Mixer::stop(const VoiceStateRef& voice) {
    if (!voice) return;
    std::lock_guard<std::mutex> lock(commandMutex_);
    Command c;
    c.kind = Command::Stop;
    c.target = voice.get();
    commands_.push_back(std::move(c));
}

void Mixer::setTransform(const VoiceStateRef& voice, double volume, double pan) {
    if (!voice) return;
    Command c;
    c.kind = Command::Transform;
    c.target = voice.get();
    gains(volume, pan, c.left, c.right);
    std::lock_guard<std::mutex> lock(commandMutex_);
    commands_.push_back(std::move(c));
}

void Mixer::applyCommands() {
    {
        std::lock_guard<std::mutex> lock(commandMutex_);
        taken_.swap(commands_);
    }
    for (Command& c : taken_) {
        if (c.kind == Command::Start) {
            voices_.push_back(std::move(c.voice));
            continue;
        }
        for (size_t i = 0; i < voices_.size(); ++i) {
            Voice& v = *voices_[i];
            if (v.state.get() != c.target) continue;
            if (c.kind == Command::Transform) {
                v.targetL = c.left;
                v.targetR = c.right;
            } else {
                std::lock_guard<std::mutex> lock(commandMutex_);
                retired_.push_back(std::move(voices_[i]));
                voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
            }
            break;
        }
    }
    taken_.clear();
}

void Mixer::mix(float* out, int frames) {
    if (frames <= 0) return;
    applyCommands();
    const size_t n = static_cast<size_t>(frames) * AudioFormat::CHANNELS;
    if (accum_.size() < n) {
        accum_.resize(n);
        scratch_.resize(n);
    }
    std::fill(accum_.begin(), accum_.begin() + static_cast<std::ptrdiff_t>(n), 0.0f);

    for (size_t vi = 0; vi < voices_.size();) {
        Voice& v = *voices_[vi];
        int produced = 0;
        bool ended = false;
        bool rewound = false;  // a repeat that yields nothing at once would spin for ever
        while (produced < frames) {
            int want = frames - produced;
            int got = v.source->read(scratch_.data() + static_cast<size_t>(produced) * 2, want);
            produced += got;
            v.pos += got;
            if (got > 0) rewound = false;
            if (got == want) break;
            if (v.source->failed() || v.loopsLeft <= 0 || rewound ||
                !v.source->seek(v.startFrame)) {
                ended = true;
                v.natural = true;
                break;
            }
            --v.loopsLeft;
            v.pos = v.startFrame;
            rewound = true;
        }
        // Gains ramp linearly across the buffer from their last value to the wanted one.
        const float stepL = (v.targetL - v.gainL) / static_cast<float>(frames);
        const float stepR = (v.targetR - v.gainR) / static_cast<float>(frames);
        float gl = v.gainL, gr = v.gainR;
        const float* s = scratch_.data();
        float* a = accum_.data();
        for (int i = 0; i < produced; ++i) {
            gl += stepL;
            gr += stepR;
            a[2 * i] += s[2 * i] * gl;
            a[2 * i + 1] += s[2 * i + 1] * gr;
        }
        v.gainL = v.targetL;
        v.gainR = v.targetR;
        v.state->position.store(v.pos);
        if (ended) {
            v.state->ended.store(true);
            std::lock_guard<std::mutex> lock(commandMutex_);
            retired_.push_back(std::move(voices_[vi]));
            voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(vi));
        } else {
            ++vi;
        }
    }
    activeCount_.store(static_cast<int>(voices_.size()));

    // Peak limiter: the gain drops at once to what keeps this buffer's loudest sample under the
    // ceiling, and recovers slowly afterwards, so a loud mix is turned down instead of clipped.
    float peak = 0;
    for (size_t i = 0; i < n; ++i) {
        float x = accum_[i];
        if (!std::isfinite(x)) accum_[i] = x = 0;  // a broken source must not poison the output
        peak = std::max(peak, std::fabs(x));
    }
    const float limit = peak > CEILING ? CEILING / peak : 1.0f;
    float g = std::min(limiterGain_, limit);
    for (int i = 0; i < frames; ++i) {
        g = std::min(limit, g + (1.0f - g) * kRelease);
        out[2 * i] = std::clamp(accum_[2 * i] * g, -1.0f, 1.0f);
        out[2 * i + 1] = std::clamp(accum_[2 * i + 1] * g, -1.0f, 1.0f);
    }
    limiterGain_ = g;
}

void Mixer::poll() {
    if (virtualOutput_) {
        // At most one second at a time, so a long stall does not turn into a long mix.
        int64_t now = nowNs();
        int64_t frames = std::min<int64_t>((now - virtualSinceNs_) * AudioFormat::RATE / 1000000000,
                                           AudioFormat::RATE);
        virtualSinceNs_ += frames * 1000000000 / AudioFormat::RATE;
        if (now - virtualSinceNs_ > 1000000000) virtualSinceNs_ = now;
        std::vector<float> dropped(static_cast<size_t>(AudioFormat::BUFFER_FRAMES) * 2);
        for (int64_t done = 0; done < frames; done += AudioFormat::BUFFER_FRAMES)
            mix(dropped.data(),
                static_cast<int>(std::min<int64_t>(AudioFormat::BUFFER_FRAMES, frames - done)));
    }
    std::vector<std::unique_ptr<Voice>> done;
    {
        std::lock_guard<std::mutex> lock(commandMutex_);
        done.swap(retired_);
        retired_.reserve(64);
    }
    for (auto& v : done) {
        if (v->source->failed())
            rt::trace("Sound", 0,
                      "Could not decode sound " + v->state->name + ": " + v->source->failure());
        // The completion may hold the voice's owner, which holds the state: let go of it here.
        auto complete = std::move(v->state->onComplete);
        v->state->onComplete = nullptr;
        if (v->natural && complete) complete();
    }
}

}  // namespace kit
