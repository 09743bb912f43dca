#pragma once
// The engine harness with sound: frames run through the kit's loop on the headless backend, whose
// clock also drives the engine and the tweens, and the process's mixer has no device: the test
// pulls it in step with the clock and keeps everything it mixed, so that what was heard can be
// measured. Sound resources are made from generated samples, or from the fixture sound files
// through an asset library that the test fills.

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/EngineHarness.h"
#include "kit/assets/Assets.h"
#include "kit/assets/ManifestLibrary.h"
#include "kit/sound/Mixer.h"
#include "kit/sound/PcmData.h"
#include "kit/thread/MainThread.h"
#include "models/Sound.h"
#include "models/SoundChannel.h"

namespace soundtest {

using com::vennic::behavior::Script;
using com::vennic::models::Sound;
using com::vennic::models::SoundChannel;
using kit::AudioFormat;

constexpr int RATE = AudioFormat::RATE;

inline int64_t frames(double ms) {
    return AudioFormat::msToFrames(ms);
}

// A steady sine of `freq` Hz and amplitude `amp` on both sides.
inline kit::PcmDataRef tone(double ms, float amp = 0.5f, double freq = 441) {
    auto d = std::make_shared<kit::PcmData>();
    for (int64_t i = 0; i < frames(ms); ++i) {
        float s =
            amp * static_cast<float>(std::sin(2 * M_PI * freq * static_cast<double>(i) / RATE));
        d->samples.push_back(s);
        d->samples.push_back(s);
    }
    return d;
}

// A sound whose left sample at frame i is (i + 1) * 1e-5, so that a sample heard tells which
// frame of the sound it was; the right side is a constant 0.25.
constexpr double kRampStep = 1e-5;
inline kit::PcmDataRef ramp(double ms) {
    auto d = std::make_shared<kit::PcmData>();
    for (int64_t i = 0; i < frames(ms); ++i) {
        d->samples.push_back(static_cast<float>(static_cast<double>(i + 1) * kRampStep));
        d->samples.push_back(0.25f);
    }
    return d;
}

inline std::string soundFixture(const std::string& name) {
    return std::string(CLATTER_SOURCE_DIR) + "/tests/fixtures/sound/" + name;
}

class SoundHarness : public enginetest::EngineHarness {
protected:
    kit::Mixer& mixer = kit::Mixer::shared();
    std::vector<float> heard;  // every stereo frame mixed since the test began
    std::shared_ptr<kit::ManifestLibrary> library = std::make_shared<kit::ManifestLibrary>();

    void SetUp() override {
        EngineHarness::SetUp();
        kit::Lib::setTimer({});  // the backend's clock, for the engine and the tweens alike
        kit::Tweener::setClock({});
        mixer.setDeviceEnabled(false);
        SoundChannel::masterVolume = 1.0;
        kit::Assets::registerLibrary("default", library);
        withScene();
        withoutTransitions();
    }

    void TearDown() override {
        for (const auto& c : engine->channels) c->stopSound();
        // A second of silence lets the mixer's limiter recover from whatever this test played.
        std::vector<float> drop(AudioFormat::BUFFER_FRAMES * 2);
        for (int64_t done = 0; done < RATE; done += AudioFormat::BUFFER_FRAMES)
            mixer.mix(drop.data(), AudioFormat::BUFFER_FRAMES);
        mixer.poll();
        kit::Assets::unloadLibrary("default");
        SoundChannel::masterVolume = 1.0;
        EngineHarness::TearDown();
    }

    // Serves `file` of the sound fixtures under the asset id `id` ("SOUND" or "MUSIC").
    void serve(const std::string& id, const std::string& file, const std::string& kind = "SOUND") {
        library->path->set(id, soundFixture(file));
        library->type->set(id, kind);
    }

    // An effect resource that plays the given samples.
    static std::shared_ptr<Sound> effect(int32_t id, const std::string& name, kit::PcmDataRef pcm) {
        rt::TraceCapture quiet;  // no file stands behind it
        auto s = std::make_shared<Sound>(id, name, false, false, 0, 1, "ogg");
        s->src = kit::Sound::fromPcm(std::move(pcm), name);
        return s;
    }

    double now() const { return backend->nowMs(); }
    int64_t heardFrames() const { return static_cast<int64_t>(heard.size() / 2); }

    // Mixes up to the clock's time in device-sized buffers.
    void catchUp() {
        const int64_t due = frames(now());
        std::vector<float> buf(AudioFormat::BUFFER_FRAMES * 2);
        while (heardFrames() < due) {
            int n = static_cast<int>(
                std::min<int64_t>(AudioFormat::BUFFER_FRAMES, due - heardFrames()));
            mixer.mix(buf.data(), n);
            heard.insert(heard.end(), buf.begin(), buf.begin() + 2 * n);
        }
    }

    // Runs the kit's loop until a frame at or after `ms` more milliseconds has run.
    void run(double ms) {
        const double until = now() + ms;
        for (;;) {
            int64_t before = kit::Lib::frameCount();
            kit::Lib::runOnce();
            catchUp();
            if (kit::Lib::frameCount() > before && now() >= until) return;
        }
    }

    // Runs frames until `done` holds, for at most `ms`; true when it held.
    template <class F>
    bool runUntil(F done, double ms) {
        const double until = now() + ms;
        while (now() < until) {
            run(1);
            if (done()) return true;
        }
        return false;
    }

    // The frame of a `ramp` sound that was heard at `frame`; the constant right side gives the
    // gain it was heard at.
    double rampFrame(int64_t frame) const {
        return left(frame) / (kRampStep * right(frame) / 0.25) - 1;
    }

    double left(int64_t frame) const { return heard[static_cast<size_t>(2 * frame)]; }
    double right(int64_t frame) const { return heard[static_cast<size_t>(2 * frame + 1)]; }

    // Root mean square of the left side over the last `n` frames heard.
    double recentRms(int64_t n = 100) const {
        double sum = 0;
        for (int64_t i = heardFrames() - n; i < heardFrames(); ++i) sum += left(i) * left(i);
        return std::sqrt(sum / static_cast<double>(n));
    }

    // Largest magnitude of the left side over the last `n` frames heard.
    double recentPeak(int64_t n = 100) const {
        double peak = 0;
        for (int64_t i = heardFrames() - n; i < heardFrames(); ++i)
            peak = std::max(peak, std::fabs(left(i)));
        return peak;
    }

    SoundChannel& channel(int i) { return *engine->channels[static_cast<size_t>(i)]; }

    // A sound listener list that logs `name` when called.
    rt::Value logger(std::vector<std::string>& log, const std::string& name) {
        return rt::Value(
            rt::List::make({rt::Value(rt::fn([&log, name] { log.push_back(name); }))}));
    }
};

}  // namespace soundtest
