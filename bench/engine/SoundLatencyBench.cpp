// From a key press to the sound it plays. A "space" key-state listener, registered as the game's
// scripts register theirs, plays the game's "Kick" (`playSound(getSound(1))`); the key comes
// through the headless backend, the kit's loop, Input and the engine's key poll, and
// the mixer is pulled in 512-frame buffers on the clock's schedule, as the audio device would.
//
// Printed: "call_to_sound_frames", the frames from the call to the first sample above -60 dBFS
// (target: at most one buffer, 512 frames, about 12 ms); "key_to_sound_ms_mean" and
// "key_to_sound_ms_worst", from the key event to that sample (target 25 ms: one logic step plus
// one buffer); and, in its own benchmark, the CPU time of one `playSound`.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "behavior/Script.h"
#include "engine/Data.h"
#include "engine/DefaultAssetLibrary.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "kit/app/Lib.h"
#include "kit/assets/Assets.h"
#include "kit/backend/HeadlessBackend.h"
#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"
#include "kit/sound/Mixer.h"
#include "kit/tween/Tweener.h"
#include "models/GameModel.h"
#include "models/Scene.h"
#include "models/Sound.h"
#include "models/SoundChannel.h"
#include "scripts/ClassList.h"

using com::vennic::Engine;
using com::vennic::behavior::Script;

namespace {

constexpr int B = kit::AudioFormat::BUFFER_FRAMES;
constexpr double kBufferMs = 1000.0 * B / kit::AudioFormat::RATE;
const float kThreshold = 0.001f;  // -60 dBFS

// The engine over the game's data, on the headless backend, with the mixer's device off.
struct World {
    std::shared_ptr<kit::HeadlessBackend> backend = std::make_shared<kit::HeadlessBackend>();
    std::shared_ptr<kit::Sprite> root = std::make_shared<kit::Sprite>();
    std::shared_ptr<Engine> engine;
    std::shared_ptr<Script> script = std::make_shared<Script>();
    std::filesystem::path previous = std::filesystem::current_path();
    kit::Mixer& mixer = kit::Mixer::shared();
    double nextBuffer = 0;  // clock time at which the device takes its next buffer
    std::vector<float> out = std::vector<float>(B * 2);
    double calledAt = -1;  // clock time of the last call from the listener

    World() {
        scripts::registerAllClasses();
        std::filesystem::current_path(std::filesystem::path(CLATTER_SOURCE_DIR) / "game");
        DefaultAssetLibrary::install();
        Engine::IMG_BASE = "1x";
        Engine::SCALE = 1;
        com::vennic::Data::get();
        mixer.setDeviceEnabled(false);
        kit::Lib::useBackend(backend);
        kit::Lib::open(1280, 720, 65, 0, 152, "bench");
        kit::Lib::current()->addChild(root);
        Engine::stage = kit::Lib::stage();
        engine = std::make_shared<Engine>(root);
        // The first scene goes, with the behaviours that listen to its keys (its "space" switches
        // scenes, which would drop the listener below): an empty scene instead.
        engine->cleanup();
        engine->scene = std::make_shared<com::vennic::models::Scene>(0, "Empty");
        engine->enter = nullptr;
        kit::Tweener::stopAll();
        com::vennic::Input::define("space", rt::List::make({rt::Value(32)}));
        script->addKeyStateListener("space", rt::fn([this](bool pressed, bool) {
                                        if (!pressed) return;
                                        calledAt = backend->nowMs();
                                        Script::playSound(Script::getSound(1));
                                    }));
    }
    ~World() {
        Script::stopAllSounds();
        mixer.mix(out.data(), B);
        mixer.poll();
        engine.reset();
        kit::Lib::shutdown();
        kit::Lib::useBackend(nullptr);
        com::vennic::Data::instance = nullptr;
        com::vennic::Data::theLoader = nullptr;
        com::vennic::models::GameModel::instance = nullptr;
        kit::Assets::unloadLibrary("default");
        std::filesystem::current_path(previous);
    }

    // Pulls every buffer the device would have taken by now; the clock time of the first sample
    // above the threshold in them once the listener has called, or -1.
    double pullDue() {
        double heardAt = -1;
        while (nextBuffer <= backend->nowMs()) {
            mixer.mix(out.data(), B);
            if (calledAt >= 0 && heardAt < 0 && nextBuffer > calledAt) {
                for (int i = 0; i < B; ++i)
                    if (std::fabs(out[2 * i]) > kThreshold) {
                        heardAt = nextBuffer + 1000.0 * i / kit::AudioFormat::RATE;
                        break;
                    }
            }
            nextBuffer += kBufferMs;
        }
        return heardAt;
    }
};

kit::InputRecord keyRecord(bool down) {
    kit::InputRecord r;
    r.kind = down ? kit::InputRecord::Kind::KeyDown : kit::InputRecord::Kind::KeyUp;
    r.keyCode = 32;
    return r;
}

void BM_KeyToSound(benchmark::State& state) {
    World w;
    std::vector<double> keyToSound;
    std::vector<double> callToSound;
    int phase = 0;
    for (auto _ : state) {
        // Keys land at every phase of the frame and buffer schedules over the run.
        const double keyAt = w.backend->nowMs() + 40 + (phase++ % 29) * 0.53;
        w.backend->injectAt(keyAt, keyRecord(true));
        w.backend->injectAt(keyAt + 60, keyRecord(false));
        w.calledAt = -1;
        double heardAt = -1;
        while (heardAt < 0 && w.backend->nowMs() < keyAt + 1000) {
            kit::Lib::runOnce();
            heardAt = w.pullDue();
        }
        if (heardAt < 0) {
            state.SkipWithError("the kick was not heard");
            break;
        }
        keyToSound.push_back(heardAt - keyAt);
        callToSound.push_back((heardAt - w.calledAt) * kit::AudioFormat::RATE / 1000.0);
        // Let the key come up and the sound end before the next press.
        const double until = w.backend->nowMs() + 800;
        while (w.backend->nowMs() < until) {
            kit::Lib::runOnce();
            w.pullDue();
        }
        Script::stopAllSounds();
    }
    if (keyToSound.empty()) return;
    double sum = 0;
    for (double v : keyToSound) sum += v;
    state.counters["key_to_sound_ms_mean"] = sum / static_cast<double>(keyToSound.size());
    state.counters["key_to_sound_ms_worst"] =
        *std::max_element(keyToSound.begin(), keyToSound.end());
    state.counters["call_to_sound_frames"] =
        *std::max_element(callToSound.begin(), callToSound.end());
}
BENCHMARK(BM_KeyToSound)->Iterations(58)->Unit(benchmark::kMillisecond);

void BM_PlaySoundCall(benchmark::State& state) {
    World w;
    auto kick = Script::getSound(1);
    for (auto _ : state) {
        Script::playSound(kick);
        state.PauseTiming();
        Script::stopAllSounds();
        w.mixer.mix(w.out.data(), B);
        w.mixer.poll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlaySoundCall)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
