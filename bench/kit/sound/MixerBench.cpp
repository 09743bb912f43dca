// The mixer's cost and latency. One 512-frame buffer lasts 11.6 ms at 44100 Hz; mixing 32
// playing channels into it should take under 5% of that (580 us). A sound started with `play`
// should be heard within one buffer: the "latency_frames" counter is the number of frames from
// the start of the first buffer mixed after the call to its first non-silent sample.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "AllocCounter.h"
#include "kit/sound/Mixer.h"
#include "kit/sound/PcmData.h"

namespace {

constexpr int B = kit::AudioFormat::BUFFER_FRAMES;

kit::PcmDataRef tone(int64_t frames, double freq) {
    auto d = std::make_shared<kit::PcmData>();
    d->samples.resize(static_cast<size_t>(frames) * 2);
    for (int64_t i = 0; i < frames; ++i) {
        float s = static_cast<float>(0.5 * std::sin(2 * M_PI * freq * i / kit::AudioFormat::RATE));
        d->samples[2 * i] = s;
        d->samples[2 * i + 1] = s;
    }
    return d;
}

void BM_Mix32Channels(benchmark::State& state) {
    kit::Mixer mixer;
    mixer.setDeviceEnabled(false);
    auto pcm = tone(kit::AudioFormat::RATE * 2, 440);
    const int channels = static_cast<int>(state.range(0));
    for (int i = 0; i < channels; ++i)
        mixer.start(std::make_unique<kit::PcmSource>(pcm), i * 97, 1000000, 0.8, (i % 5 - 2) / 2.0);
    std::vector<float> out(B * 2);
    mixer.mix(out.data(), B);  // takes the start commands over
    AllocCounter allocs;
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        mixer.mix(out.data(), B);
        benchmark::DoNotOptimize(out.data());
    }
    double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    state.counters["voices"] = mixer.activeVoices();
    state.counters["allocs_per_buffer"] = allocs.perIteration(state);
    const double bufferNs = 1e9 * B / kit::AudioFormat::RATE;
    // Wall time of one mix as a share of the time the buffer plays for.
    state.counters["buffer_share_pct"] =
        state.iterations() ? 100.0 * ns / static_cast<double>(state.iterations()) / bufferNs : 0;
}
BENCHMARK(BM_Mix32Channels)->Arg(32)->Unit(benchmark::kMicrosecond);

void BM_PlayToFirstSound(benchmark::State& state) {
    kit::Mixer mixer;
    mixer.setDeviceEnabled(false);
    auto pcm = tone(B * 4, 440);
    std::vector<float> out(B * 2);
    double latency = 0;
    for (auto _ : state) {
        auto voice = mixer.start(std::make_unique<kit::PcmSource>(pcm), 1, 0, 1, 0);
        int first = -1;
        for (int b = 0; b < 4 && first < 0; ++b) {
            mixer.mix(out.data(), B);
            for (int i = 0; i < B; ++i)
                if (out[2 * i] != 0.0f) {
                    first = b * B + i;
                    break;
                }
        }
        latency = first;
        mixer.stop(voice);
        mixer.mix(out.data(), B);
        mixer.poll();
    }
    state.counters["latency_frames"] = latency;
    state.counters["latency_buffers"] = latency / B;
}
BENCHMARK(BM_PlayToFirstSound)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
