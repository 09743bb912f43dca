/*
 * Tests Sound and SoundChannel over a Mixer with its device off, driving playback by pulling
 * buffers and reading the left samples heard. Sounds come from fixture files, raw bytes or
 * PcmData. drain pulls whole buffers until the channel reports finished or a buffer cap is
 * reached. SOUND_COMPLETE listeners are counted and fire only from mixer.poll. The two device
 * tests set SDL environment variables before building a Mixer: one routes output through the disk
 * driver into a file and reads back the float pairs, the other names a driver that cannot open and
 * checks that sounds still keep time and end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "kit/assets/ByteArray.h"
#include "kit/sound/Sound.h"
#include "kit/thread/MainThread.h"

using kit::AudioFormat;
using kit::Mixer;
using kit::Sound;
using kit::SoundChannel;

namespace {

// Frames per mixed buffer.
constexpr int B = AudioFormat::BUFFER_FRAMES;

std::string fixture(const std::string& name) {
    // CLATTER_SOURCE_DIR is a compile-time path to the source tree.
    return std::string(CLATTER_SOURCE_DIR) + "/tests/fixtures/sound/" + name;
}

// A sound whose left sample at frame i is (i + 1) / 1e5: its level tells where playback is.
kit::SoundRef rampSound(int64_t frames) {
    auto d = std::make_shared<kit::PcmData>();
    for (int64_t i = 0; i < frames; ++i) {
        // Left starts at 1e-5 rather than 0 for frame 0, so a zero left sample always means
        // silence; the right is a constant 0.25.
        d->samples.push_back(static_cast<float>(i + 1) * 1e-5f);
        d->samples.push_back(0.25f);
    }
    return Sound::fromPcm(d, "ramp");
}

std::vector<float> pull(Mixer& m, int frames) {
    // Zero-filled: silence and an unwritten tail look the same here.
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    m.mix(out.data(), frames);
    return out;
}

// Mixes until the channel has finished; the left samples heard.
std::vector<float> drain(Mixer& m, const kit::SoundChannelRef& ch, int maxBuffers = 2000) {
    std::vector<float> left;
    // The cap stops a sound that never finishes from hanging the test; the last buffer may carry
    // silence past the sound's end.
    for (int b = 0; b < maxBuffers && !ch->finished(); ++b) {
        auto out = pull(m, B);
        for (int i = 0; i < B; ++i) left.push_back(out[2 * i]);
    }
    return left;
}

int zeroCrossings(const std::vector<float>& s) {
    int n = 0;
    // Counts sign changes, treating 0 as non-negative.
    for (size_t i = 1; i < s.size(); ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++n;
    return n;
}

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override { mixer.setDeviceEnabled(false); }
    Mixer mixer;
};

rt::FunctionRef counter(int& n) {
    // The listener ignores its event value and only counts calls.
    return rt::fn([&n](rt::Value) { ++n; });
}

}  // namespace

TEST_F(SoundTest, FilesAreDecodedToTheMixerFormatAtTheirPitch) {
    struct Case {
        const char* file;
        bool music;
        double lengthMs;
        int crossings;  // a tone of f Hz crosses zero 2f times a second
    };
    for (Case c :
         {Case{"tone-22050-mono.ogg", false, 500, 441}, Case{"tone-22050-mono.ogg", true, 500, 441},
          Case{"tone-8000-mono.wav", false, 250, 200},
          Case{"tone-2s-stereo.ogg", true, 2000, 1764}}) {
        auto s = Sound::fromFile(fixture(c.file), c.music);
        ASSERT_TRUE(s) << c.file;
        // Only an Ogg file loaded as music is streamed; every other case is decoded whole.
        EXPECT_EQ(s->streamed(), c.music && std::string(c.file).ends_with(".ogg")) << c.file;
        EXPECT_NEAR(s->length(), c.lengthMs, 2) << c.file;
        auto ch = s->playOn(mixer);
        ASSERT_TRUE(ch);
        auto left = drain(mixer, ch);
        // Allows 2% plus two crossings for edges and resampling.
        EXPECT_NEAR(zeroCrossings(left), c.crossings, c.crossings / 50 + 2) << c.file;
        float peak = 0;
        for (float x : left) peak = std::max(peak, std::fabs(x));
        EXPECT_NEAR(peak, 0.5f, 0.08f) << c.file;
    }
}

TEST_F(SoundTest, MissingAndDamagedFilesGiveATraceAndSilenceNotACrash) {
    rt::TraceCapture trace;
    // A missing file, undecodable content, a path through a regular file, and a directory.
    for (const char* bad : {"missing.ogg", "corrupt.ogg", "tone-8000-mono.wav/..", "."}) {
        trace.clear();
        EXPECT_FALSE(Sound::fromFile(fixture(bad))) << bad;
        EXPECT_FALSE(Sound::fromFile(fixture(bad), true)) << bad;
        // One trace line per failed fromFile call, two in all, each naming the file.
        EXPECT_EQ(trace.lines().size(), 2u) << bad;
        EXPECT_TRUE(trace.contains(bad)) << bad;
    }
    // A default-constructed Sound has no data to play.
    kit::Sound empty;
    EXPECT_FALSE(empty.playOn(mixer)) << "an empty sound plays nothing";

    // A file cut short in transfer still plays what it has, as an effect and as music.
    for (bool music : {false, true}) {
        auto cut = Sound::fromFile(fixture("truncated.ogg"), music);
        ASSERT_TRUE(cut);
        auto ch = cut->playOn(mixer);
        ASSERT_TRUE(ch);
        auto left = drain(mixer, ch);
        EXPECT_TRUE(ch->finished());
        // At least 22050 left samples must survive the cut.
        EXPECT_GT(left.size(), 22050u) << "the half second and more that arrived is kept";
        // Delivers any pending completion before the next case.
        mixer.poll();
    }

    // Every prefix of a good file, and the file with a run of bytes overwritten: no crash, no
    // endless sound, nothing but finite samples within range.
    std::vector<uint8_t> good;
    ASSERT_TRUE(kit::ByteArray::readFileBytes(fixture("tone-2s-stereo.ogg"), good));
    std::vector<std::vector<uint8_t>> damaged;
    // Prefixes of 0, 3, 30, 200 and 1000 bytes, half the file, and all but its last byte.
    for (size_t cut : {size_t(0), size_t(3), size_t(30), size_t(200), size_t(1000), good.size() / 2,
                       good.size() - 1})
        damaged.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    for (size_t at : {size_t(60), good.size() / 3, good.size() - 200}) {
        auto v = good;
        for (size_t i = at; i < std::min(v.size(), at + 100); ++i)
            v[i] = static_cast<uint8_t>(i * 37);
        damaged.push_back(v);
    }
    for (size_t k = 0; k < damaged.size(); ++k) {
        for (bool music : {false, true}) {
            auto s = Sound::fromBytes(damaged[k], "damaged", music);
            // A variant may be refused when loaded or when played; only those that play are
            // checked.
            if (!s) continue;
            auto ch = s->playOn(mixer, 0, 0);
            if (!ch) continue;
            // Every playable variant must finish within 400 buffers.
            auto left = drain(mixer, ch, 400);
            EXPECT_TRUE(ch->finished()) << "variant " << k;
            // Every sample heard must be finite and within [-1, 1].
            for (float x : left) ASSERT_TRUE(std::isfinite(x) && std::fabs(x) <= 1.0f);
            mixer.poll();
        }
    }
    // At least one refusal along the way was traced under the name given.
    EXPECT_TRUE(trace.contains("damaged"));
}

TEST_F(SoundTest, AWavWhoseSizesClaimMoreThanItHoldsPlaysWhatItHolds) {
    // The fixture: RIFF size at 4, "data" chunk size at 40, then 250 ms of 16-bit samples at 8 kHz.
    std::vector<uint8_t> good;
    ASSERT_TRUE(kit::ByteArray::readFileBytes(fixture("tone-8000-mono.wav"), good));
    auto setSize = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
        // Writes v little-endian at byte offset at.
        for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    struct Case {
        const char* what;
        size_t keep;        // bytes of the file kept
        uint32_t dataSize;  // the data chunk's size as written
        uint32_t riffSize;
        double lengthMs;
    };
    // The true sizes: RIFF counts the file minus 8 bytes, the data chunk the file minus the
    // 44-byte header.
    const uint32_t riff = uint32_t(good.size() - 8), data = uint32_t(good.size() - 44);
    // Oversized claims must still yield the 250 ms actually held; keeping half the samples yields
    // 125 ms.
    for (Case c : {Case{"data size near 4 GB", good.size(), 0xFFFFFFA0u, riff, 250},
                   Case{"both sizes near 4 GB", good.size(), 0xFFFFFFA0u, 0xFFFFFFF0u, 250},
                   Case{"cut in half", 44 + (good.size() - 44) / 2, data, riff, 125}}) {
        std::vector<uint8_t> bytes(good.begin(), good.begin() + std::ptrdiff_t(c.keep));
        setSize(bytes, 4, c.riffSize);
        setSize(bytes, 40, c.dataSize);
        auto s = Sound::fromBytes(bytes, "damaged.wav");
        ASSERT_TRUE(s) << c.what;
        EXPECT_NEAR(s->length(), c.lengthMs, 2) << c.what;
    }
    // A data chunk with no samples at all is refused with a reason, not read.
    std::vector<uint8_t> empty(good.begin(), good.begin() + 44);
    // Header only: a RIFF size of 36 is the 44 header bytes minus 8, with a zero-length data
    // chunk.
    setSize(empty, 4, 36);
    setSize(empty, 40, 0);
    rt::TraceCapture trace;
    EXPECT_FALSE(Sound::fromBytes(empty, "empty.wav"));
    EXPECT_TRUE(trace.contains("no samples"));
}

TEST_F(SoundTest, CompletionIsOneEventOnTheMainThreadAfterTheLastLoop) {
    auto s = rampSound(1000);
    int complete = 0;
    // Start 0 with 2 loops: three plays of 1000 frames, 3000 in all.
    auto ch = s->playOn(mixer, 0, 2);
    ch->addEventListener(SoundChannel::SOUND_COMPLETE, counter(complete));
    auto left = drain(mixer, ch);
    ASSERT_GE(left.size(), 3000u);
    for (int loop = 0; loop < 3; ++loop)
        EXPECT_FLOAT_EQ(left[loop * 1000 + 10], 11e-5f) << "each loop starts again";
    // Sample 3000 is the first frame after the third play.
    EXPECT_EQ(left[3000], 0.0f) << "three plays in all";
    EXPECT_EQ(complete, 0) << "the event waits for the main thread";
    mixer.poll();
    EXPECT_EQ(complete, 1);
    // Another pull and poll must not send the event again.
    pull(mixer, B);
    mixer.poll();
    EXPECT_EQ(complete, 1);
}

TEST_F(SoundTest, StopKeepsThePositionAndAPlayFromItResumesWithoutAnEvent) {
    auto s = rampSound(20 * B);
    int complete = 0;
    auto ch = s->playOn(mixer);
    ch->addEventListener(SoundChannel::SOUND_COMPLETE, counter(complete));
    pull(mixer, 3 * B);
    double at = ch->position();
    // Three buffers pulled give a position of framesToMs(3 * B) milliseconds.
    EXPECT_DOUBLE_EQ(at, AudioFormat::framesToMs(3 * B));
    ch->stop();
    auto out = pull(mixer, B);
    EXPECT_EQ(out[0], 0.0f) << "silent from the next buffer";
    mixer.poll();
    EXPECT_EQ(complete, 0) << "a stopped channel sends no event";
    EXPECT_DOUBLE_EQ(ch->position(), at);

    // Playing from a position in milliseconds starts a new channel near that frame.
    auto resumed = s->playOn(mixer, at);
    EXPECT_NEAR(resumed->position(), at, 0.03);
    out = pull(mixer, 1);
    // The next frame heard is frame 3B, reading (3B + 1) * 1e-5; the tolerance allows one frame
    // either way.
    EXPECT_NEAR(out[0], (3 * B + 1) * 1e-5f, 2e-5f) << "resumes where it stopped";
}

TEST_F(SoundTest, TheTransformIsCopiedInAndOut) {
    auto d = std::make_shared<kit::PcmData>();
    // 40 * B floats are 20 * B stereo frames at 0.5.
    d->samples.assign(40 * B, 0.5f);
    auto s = Sound::fromPcm(d);
    // Volume 0.5 at pan -1: left 0.25, right silent.
    auto t = std::make_shared<kit::SoundTransform>(0.5, -1.0);
    auto ch = s->playOn(mixer, 0, 0, t);
    // The channel holds its own copy, so this change is not heard.
    t->volume = 1;  // no effect until assigned
    auto out = pull(mixer, B);
    // Indices 2 and 3 are frame 1's left and right.
    EXPECT_FLOAT_EQ(out[2], 0.25f);
    EXPECT_FLOAT_EQ(out[3], 0.0f);
    auto copy = ch->soundTransform();
    EXPECT_DOUBLE_EQ(copy->volume, 0.5);
    EXPECT_DOUBLE_EQ(copy->pan, -1.0);
    // soundTransform hands back a separate object, not the one passed in.
    EXPECT_NE(copy, t);
    ch->setSoundTransform(t);
    // One buffer is pulled and dropped so the assigned transform has fully taken effect before
    // levels are read.
    pull(mixer, B);
    out = pull(mixer, B);
    EXPECT_FLOAT_EQ(out[2], 0.5f);
    EXPECT_FLOAT_EQ(out[3], 0.0f);
}

TEST_F(SoundTest, MusicPlaysAreIndependentDecoders) {
    auto music = Sound::fromFile(fixture("tone-2s-stereo.ogg"), true);
    ASSERT_TRUE(music);
    auto a = music->playOn(mixer);
    // The second play starts 1500 ms into the 2000 ms file, leaving 500 ms.
    auto b = music->playOn(mixer, 1500);
    EXPECT_NEAR(b->position(), 1500, 0.1);
    for (int i = 0; i < 50; ++i) pull(mixer, B);  // 580 ms
    EXPECT_TRUE(b->finished()) << "the later start ends first";
    EXPECT_FALSE(a->finished());
    // Play a has advanced by exactly the frames pulled, so each play keeps its own position.
    EXPECT_NEAR(a->position(), AudioFormat::framesToMs(50 * B), 0.1);
    music->close();
    // After close no new play starts, yet a play already running goes on.
    EXPECT_FALSE(music->playOn(mixer)) << "a closed sound plays nothing";
    drain(mixer, a);
    EXPECT_TRUE(a->finished()) << "but what played goes on to its end";
}

TEST(SoundDevice, TheDiskDriverCapturesWhatWasMixed) {
    namespace fs = std::filesystem;
    fs::path file =
        fs::temp_directory_path() / ("clatter-disk-" + std::to_string(::getpid()) + ".raw");
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    ::setenv("SDL_DISKAUDIODELAY", "0", 1);
    Mixer mixer;
    // With the disk driver the device opens and mixes on its own, so the test only waits.
    ASSERT_TRUE(mixer.ensureDevice());
    auto d = std::make_shared<kit::PcmData>();
    for (int i = 0; i < 8 * B; ++i) {
        d->samples.push_back(0.375f);
        d->samples.push_back(-0.125f);
    }
    auto ch =
        Sound::fromPcm(d)->playOn(mixer, 0, 0, std::make_shared<kit::SoundTransform>(1.0, 0.0));
    // Waits up to 10 s of real time for the device to play the sound through.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ch->finished() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // The device is closed before the file is read, so no more output is written to it.
    mixer.closeDevice();
    ASSERT_TRUE(ch->finished());
    std::ifstream in(file, std::ios::binary);
    std::vector<float> captured;
    float pair[2];
    // Reads whole pairs of floats until the file runs out.
    while (in.read(reinterpret_cast<char*>(pair), sizeof pair)) {
        captured.push_back(pair[0]);
        captured.push_back(pair[1]);
    }
    fs::remove(file);
    int heard = 0;
    for (size_t i = 0; i + 1 < captured.size(); i += 2)
        if (captured[i] == 0.375f && captured[i + 1] == -0.125f) ++heard;
    EXPECT_EQ(heard, 8 * B) << "every frame of the sound reached the device, at its level";
}

TEST(SoundDevice, WithoutADeviceSoundsKeepTimeAndStillEnd) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    rt::TraceCapture trace;
    Mixer mixer;
    EXPECT_FALSE(mixer.ensureDevice());
    EXPECT_TRUE(trace.contains("Could not open the audio device"));
    auto d = std::make_shared<kit::PcmData>();
    d->samples.assign(static_cast<size_t>(AudioFormat::RATE) * 2, 0.5f);  // 1 s
    int complete = 0;
    auto ch = Sound::fromPcm(d)->playOn(mixer);
    ch->addEventListener(SoundChannel::SOUND_COMPLETE, counter(complete));
    mixer.poll();
    // The sound lasts 1 s, so completion cannot come at once.
    EXPECT_EQ(complete, 0) << "not before its time";
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Polls every 20 ms for up to 5 s until the completion arrives.
    while (complete == 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        mixer.poll();
    }
    EXPECT_EQ(complete, 1);
}
