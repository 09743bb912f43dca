/*
 * Tests the Mixer by pulling stereo buffers by hand with the audio device off, then checking
 * levels and positions sample by sample. Helpers build constant-level or ramped PcmData, wrap it
 * in a PcmSource and call mix into a prefilled buffer. Voices are started with start(source, start
 * frame, loops, volume, pan, completion). Completion callbacks run only from poll, so the tests
 * poll after mixing before counting them. The clock tests swap the device for a followed clock and
 * check that only the clock's advance moves playback.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "kit/sound/Mixer.h"
#include "kit/sound/PcmData.h"

using kit::AudioFormat;
using kit::Mixer;

namespace {

// Frames per mixed buffer; changes made between pulls are checked at the next buffer's edges.
constexpr int B = AudioFormat::BUFFER_FRAMES;

// A sound of `frames` frames whose every sample is `level` (so gains read straight off the mix).
kit::PcmDataRef flat(int64_t frames, float level = 0.5f) {
    auto d = std::make_shared<kit::PcmData>();
    // Samples are interleaved left/right pairs, hence two floats per frame.
    d->samples.assign(static_cast<size_t>(frames) * 2, level);
    return d;
}
// A sound whose left sample at frame i is i (a ramp), to see where in the sound playback is.
kit::PcmDataRef ramp(int64_t frames) {
    auto d = std::make_shared<kit::PcmData>();
    for (int64_t i = 0; i < frames; ++i) {
        // Left sample at frame i is i * 1e-4, so frame 40 reads 0.004 and a level divided by 1e-4
        // gives the frame played.
        d->samples.push_back(static_cast<float>(i) * 1e-4f);
        d->samples.push_back(0);
    }
    return d;
}
kit::AudioSourcePtr src(kit::PcmDataRef d) {
    // The PcmData is shared, so one sound can feed many voices, as the 32-voice test does.
    return std::make_unique<kit::PcmSource>(d);
}

std::vector<float> pull(Mixer& m, int frames) {
    // Prefilled with -7 so any sample mix leaves unwritten fails the exact-zero checks instead of
    // passing by chance.
    std::vector<float> out(static_cast<size_t>(frames) * 2, -7.0f);
    m.mix(out.data(), frames);
    return out;
}

class MixerTest : public ::testing::Test {
protected:
    // With the device off, the test thread is the only caller of mix.
    void SetUp() override { mixer.setDeviceEnabled(false); }
    Mixer mixer;
};

}  // namespace

TEST_F(MixerTest, VolumeAndPanSetTheLevelOfEachSide) {
    struct Case {
        double volume, pan;
        float left, right;
    };
    // Expected levels for a 0.5 sample: pan 0.5 halves only the left (0.25, 0.5); volume 0.4 at
    // pan -0.5 gives 0.2 and 0.1; negative or NaN volume is silence, and pan 7 acts as full right.
    for (Case c :
         {Case{1, 0, 0.5f, 0.5f}, Case{0.5, 0, 0.25f, 0.25f}, Case{1, -1, 0.5f, 0},
          Case{1, 1, 0, 0.5f}, Case{1, 0.5, 0.25f, 0.5f}, Case{0.4, -0.5, 0.2f, 0.1f},
          Case{0, 0, 0, 0}, Case{-1, 0, 0, 0}, Case{1, 7, 0, 0.5f}, Case{NAN, NAN, 0, 0}}) {
        Mixer m;
        m.setDeviceEnabled(false);
        m.start(src(flat(4 * B)), 0, 0, c.volume, c.pan);
        auto out = pull(m, B);
        // Indices 100 and 101 are frame 50's left and right.
        EXPECT_FLOAT_EQ(out[100], c.left) << c.volume << " " << c.pan;
        EXPECT_FLOAT_EQ(out[101], c.right) << c.volume << " " << c.pan;
    }
}

TEST_F(MixerTest, SilenceWithoutVoicesAndTheFirstBufferAfterStartIsAudible) {
    auto out = pull(mixer, B);
    for (float s : out) ASSERT_EQ(s, 0.0f);
    mixer.start(src(flat(10 * B)), 0, 0, 1, 0);
    out = pull(mixer, B);
    EXPECT_EQ(out[0], 0.5f) << "a started voice is heard from the first frame of the next buffer";
}

TEST_F(MixerTest, LoopsPlayTheSoundOnceMoreEachFromTheStartPosition) {
    // 100 frames from frame 40 of a 100-frame sound, looped twice: 60 + 60 + 60 frames.
    int completions = 0;
    // From frame 40 each pass plays frames 40 to 99, 60 frames; one play plus two loops is 180
    // frames.
    auto voice = mixer.start(src(ramp(100)), 40, 2, 1, 0, [&] { ++completions; });
    auto out = pull(mixer, B);
    std::vector<float> left;
    for (int i = 0; i < 200; ++i) left.push_back(out[2 * i]);
    // Frame i reads 40 + i % 60, so frame 60 is back at frame 40 after the first loop.
    for (int i = 0; i < 180; ++i)
        EXPECT_FLOAT_EQ(left[i], static_cast<float>(40 + i % 60) * 1e-4f) << "frame " << i;
    for (int i = 180; i < 200; ++i) EXPECT_EQ(left[i], 0.0f);
    EXPECT_TRUE(voice->ended);
    // ended is already set by mix, but the callback waits for poll, and the second poll shows it
    // runs once.
    EXPECT_EQ(completions, 0) << "completion waits for the main thread's poll";
    mixer.poll();
    EXPECT_EQ(completions, 1);
    mixer.poll();
    EXPECT_EQ(completions, 1);
}

TEST_F(MixerTest, StopSilencesAtOnceWithoutCompletionAndKeepsThePosition) {
    int completions = 0;
    auto voice = mixer.start(src(flat(10 * B)), 0, 0, 1, 0, [&] { ++completions; });
    pull(mixer, B);
    pull(mixer, 100);
    // Position counts frames across a whole and a partial pull: B + 100.
    EXPECT_EQ(voice->position.load(), B + 100);
    mixer.stop(voice);
    auto out = pull(mixer, B);
    for (float s : out) ASSERT_EQ(s, 0.0f);
    mixer.poll();
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(voice->position.load(), B + 100);
    EXPECT_EQ(mixer.activeVoices(), 0);
}

TEST_F(MixerTest, AStartBeyondTheEndEndsAtOnceAndEndlessLoopsOfNothingDoNotHang) {
    int completions = 0;
    // Three degenerate starts: past the end of a 100-frame sound, 1e8 loops of an empty sound, and
    // 1e8 loops starting at the very end; all must end within one buffer.
    mixer.start(src(flat(100)), 5000, 0, 1, 0, [&] { ++completions; });
    mixer.start(src(flat(0)), 0, 100000000, 1, 0, [&] { ++completions; });
    mixer.start(src(flat(100)), 100, 100000000, 1, 0, [&] { ++completions; });
    pull(mixer, B);
    mixer.poll();
    EXPECT_EQ(completions, 3);
}

TEST_F(MixerTest, ThirtyTwoLoudVoicesAreLimitedWithoutClipping) {
    // 32 full-scale sines in phase: their sum peaks at 32.
    auto sine = std::make_shared<kit::PcmData>();
    // A period of 100 frames.
    const int period = 100;
    for (int i = 0; i < 20 * B; ++i) {
        float s = std::sin(2 * M_PI * i / period);
        sine->samples.push_back(s);
        sine->samples.push_back(s);
    }
    // 32 voices on the same data from frame 0 are in phase, so the unlimited sum would reach 32.
    for (int i = 0; i < 32; ++i) mixer.start(src(sine), 0, 0, 1, 0);
    for (int b = 0; b < 8; ++b) {
        auto out = pull(mixer, B);
        float peak = 0;
        int atRail = 0;
        for (float s : out) {
            peak = std::max(peak, std::fabs(s));
            if (std::fabs(s) >= 0.999f) ++atRail;
        }
        EXPECT_LE(peak, Mixer::CEILING + 1e-6f);
        EXPECT_GT(peak, 0.5f) << "turned down, not muted";
        EXPECT_EQ(atRail, 0) << "no sample sits at the rail, as clipped ones would";
        // The shape is kept: each sample is the sine scaled by one gain per buffer at most
        // drifting slowly, so neighbouring ratios agree closely where the sine is not near 0.
        for (int i = 1; i < B; ++i) {
            float ref0 = std::sin(2 * M_PI * ((b * B + i - 1) % period) / period);
            float ref1 = std::sin(2 * M_PI * ((b * B + i) % period) / period);
            // Near zero crossings the sample-to-reference ratio is unstable, so those frames are
            // skipped.
            if (std::fabs(ref0) < 0.3f || std::fabs(ref1) < 0.3f) continue;
            // Each ratio is the gain applied at that frame; neighbouring gains may differ by 0.01
            // at most.
            EXPECT_NEAR(out[2 * i] / ref1, out[2 * (i - 1)] / ref0, 0.01f) << b << ":" << i;
        }
    }
}

TEST_F(MixerTest, ATransformChangeRampsAcrossOneBuffer) {
    auto voice = mixer.start(src(flat(10 * B, 1.0f)), 0, 0, 0.2, 0);
    pull(mixer, B);
    // From 0.2 to 0.6, the next buffer ramps across its frames: about 0.2 at the start, 0.4 at the
    // middle, 0.6 at the end, then 0.6 steady.
    mixer.setTransform(voice, 0.6, 0);
    auto out = pull(mixer, B);
    EXPECT_NEAR(out[0], 0.2f, 0.01f);
    EXPECT_NEAR(out[2 * (B / 2)], 0.4f, 0.01f);
    EXPECT_NEAR(out[2 * (B - 1)], 0.6f, 0.001f);
    out = pull(mixer, B);
    EXPECT_FLOAT_EQ(out[0], 0.6f);
}

TEST(MixerClockTest, AFollowedClockDecidesHowLongSoundsPlay) {
    Mixer m;
    int64_t clock = 1000;
    // The clock counts milliseconds: 50 added gives RATE / 20 frames, as checked below.
    m.followClock([&clock] { return clock; });
    int completions = 0;
    // Frames in 100 ms, the whole sound's length.
    const int64_t tenth = AudioFormat::RATE / 10;
    auto voice = m.start(src(flat(tenth)), 0, 0, 1, 0, [&] { ++completions; });
    ASSERT_TRUE(voice);
    EXPECT_FALSE(m.ensureDevice()) << "no device while a clock is followed";

    m.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    m.poll();
    EXPECT_EQ(voice->position.load(), 0) << "wall time passing plays nothing";

    clock += 50;
    m.poll();
    EXPECT_EQ(voice->position.load(), AudioFormat::RATE / 20);
    EXPECT_FALSE(voice->ended.load());

    // 110 ms have now passed, more than the 100 ms sound, so this poll plays to the end.
    clock += 60;
    m.poll();  // plays the rest and retires the voice
    m.poll();  // runs its completion
    EXPECT_TRUE(voice->ended.load());
    EXPECT_EQ(completions, 1);
}

TEST(MixerClockTest, WithTheDeviceDisabledTheCallerStillPullsTheBuffers) {
    Mixer m;
    m.setDeviceEnabled(false);
    int64_t clock = 0;
    m.followClock([&clock] { return clock; });
    auto voice = m.start(src(flat(4 * B)), 0, 0, 1, 0);
    clock += 1000;
    m.poll();
    // With the device disabled, advancing the clock and polling mixes nothing; only pull moves the
    // position, by exactly B.
    EXPECT_EQ(voice->position.load(), 0) << "the clock mixes nothing on its own";
    auto out = pull(m, B);
    EXPECT_EQ(out[0], 0.5f);
    EXPECT_EQ(voice->position.load(), B);
}
