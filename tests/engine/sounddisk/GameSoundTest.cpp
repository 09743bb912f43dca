// The game's own sounds, loaded from its data and played through an audio device: SDL's disk
// driver, which writes what the device plays to a file that the test then reads back.

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "engine/Data.h"
#include "engine/DefaultAssetLibrary.h"
#include "engine/core/EngineHarness.h"
#include "kit/assets/Assets.h"
#include "kit/sound/Mixer.h"
#include "kit/sound/Sound.h"
#include "models/GameModel.h"
#include "models/Sound.h"
#include "models/SoundChannel.h"
#include "scripts/ClassList.h"

namespace {

namespace fs = std::filesystem;
using com::vennic::Data;
using com::vennic::behavior::Script;
using com::vennic::models::Sound;
using enginetest::InFolder;

// Frames of the left side from the first to the last sample that is not silent; -1 when all are.
struct Span {
    int64_t first = -1, last = -1;
    float peak = 0;
    int64_t length() const { return first < 0 ? -1 : last - first + 1; }
};

Span spanOf(const std::vector<float>& stereo) {
    Span s;
    for (size_t i = 0; i < stereo.size(); ++i) {
        float x = std::fabs(stereo[i]);
        if (x == 0) continue;
        int64_t frame = static_cast<int64_t>(i / 2);
        if (s.first < 0) s.first = frame;
        s.last = frame;
        s.peak = std::max(s.peak, x);
    }
    return s;
}

// The sound file decoded in the mixer's format: played once on a mixer without a device.
std::vector<float> decoded(const std::string& path) {
    kit::Mixer mixer;
    mixer.setDeviceEnabled(false);
    auto sound = kit::Sound::fromFile(path);
    std::vector<float> out;
    if (!sound) return out;
    auto ch = sound->playOn(mixer);
    std::vector<float> buf(kit::AudioFormat::BUFFER_FRAMES * 2);
    while (ch && !ch->finished()) {
        mixer.mix(buf.data(), kit::AudioFormat::BUFFER_FRAMES);
        out.insert(out.end(), buf.begin(), buf.end());
    }
    return out;
}

// The engine harness over the game's data, loaded from "game/" as the game loads it.
class GameSound : public enginetest::EngineHarness {
protected:
    static void SetUpTestSuite() { scripts::registerAllClasses(); }

    void SetUp() override {
        buildDir = fs::current_path();
        EngineHarness::SetUp();
        withoutStartScripts();
        folder = std::make_unique<InFolder>(fs::path(CLATTER_SOURCE_DIR) / "game");
        DefaultAssetLibrary::install();
        kit::Assets::unloadLibrary("default");
        testdata::freshData();
        com::vennic::Engine::IMG_BASE = "1x";
        com::vennic::Engine::SCALE = 1;
        data = Data::get();
    }

    void TearDown() override {
        for (const auto& c : engine->channels) c->stopSound();
        kit::Mixer::shared().closeDevice();
        data = nullptr;
        testdata::freshData();
        kit::Assets::unloadLibrary("default");
        folder.reset();
        EngineHarness::TearDown();
    }

    fs::path buildDir;
    std::unique_ptr<InFolder> folder;
    std::shared_ptr<Data> data;
};

TEST_F(GameSound, SoundsAreFoundByIdAndByName) {
    auto kick = Script::getSound(1);
    ASSERT_TRUE(kick);
    EXPECT_EQ(kick->name, "Kick");
    EXPECT_TRUE(kick->src) << "effects are loaded with the data";
    EXPECT_EQ(Script::getSoundByName("Kick"), kick);
    EXPECT_EQ(Script::getSoundByName("Title Tune"), Script::getSound(79));
    EXPECT_FALSE(Script::getSound(79)->src) << "music opens at its start";
    EXPECT_FALSE(Script::getSound(8)) << "an actor type is no sound";
    EXPECT_FALSE(Script::getSound(9999));
    EXPECT_FALSE(Script::getSoundByName("kick")) << "names compare exactly";

    // Two sounds of one name: the first in id order.
    auto twin = std::make_shared<Sound>(100000, "Kick", true, false, 0, 1, "ogg");
    data->resources[100000] = twin;
    EXPECT_EQ(Script::getSoundByName("Kick"), kick);
    data->resources[0] = twin;
    EXPECT_EQ(Script::getSoundByName("Kick"), twin);
}

TEST_F(GameSound, AKickPlaysThroughTheDeviceOnceAndFreesItsChannel) {
    const fs::path capture = buildDir / "game-sound-capture.raw";
    fs::remove(capture);
    ASSERT_EQ(setenv("SDL_AUDIODRIVER", "disk", 1), 0);
    ASSERT_EQ(setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1), 0);
    // The headless window's manual clock would keep the sound off the device: this one plays on it.
    kit::Mixer::shared().followClock({});
    kit::Mixer::shared().setDeviceEnabled(true);

    auto kick = Script::getSound(1);
    ASSERT_TRUE(kick);
    int heard = 0;
    engine->soundListeners->set(
        rt::Value(kick), rt::Value(rt::List::make({rt::Value(rt::fn([&heard] { ++heard; }))})));
    Script::playSound(Script::getSound(1));
    ASSERT_TRUE(engine->channels[0]->currentSound);
    ASSERT_TRUE(kit::Mixer::shared().ensureDevice()) << "the disk driver opens";

    // The device plays in real time; the kit's loop delivers the end on the main thread.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (engine->channels[0]->currentSound && std::chrono::steady_clock::now() < deadline) {
        kit::Lib::runOnce();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(engine->channels[0]->currentSound) << "channel 0 is free again";
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // a little silence after it
    kit::Mixer::shared().closeDevice();
    EXPECT_EQ(heard, 1);

    std::ifstream in(capture, std::ios::binary);
    ASSERT_TRUE(in) << capture;
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<float> played(bytes.size() / sizeof(float));
    std::memcpy(played.data(), bytes.data(), played.size() * sizeof(float));

    const Span got = spanOf(played);
    const Span want = spanOf(decoded("assets/sfx/sound-1.ogg"));
    ASSERT_GT(want.length(), 0);
    ASSERT_GT(got.length(), 0) << "the capture holds sound";
    EXPECT_NEAR(static_cast<double>(got.length()), static_cast<double>(want.length()), 512);
    EXPECT_GT(got.peak, 0.05f);
}

}  // namespace
