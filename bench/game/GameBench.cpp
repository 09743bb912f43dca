// The game itself.
//
// Start: from the process entry's first step (the class registry) to the title's first frame on
// screen: the window (SDL, offscreen), the game's data and resources loaded from its folder, the
// title scene built, its first frame drawn and presented. Each iteration is a fresh start in the
// same process; what the process's loader does before main is not in it.
//
// Frames: one display frame of 16 ms (its fixed steps, the behaviours' listeners and tasks, the
// drawing pass and the renderer's build of the frame, handed to a device that does nothing) in
// the Drum level, started and with 50 notes on screen, and in FINAL playing back six recorded
// levels. The sound of each frame is mixed outside the measured time, as the audio device's
// thread mixes it in the game. Reports heap allocations per frame (the sounds started count).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "AllocCounter.h"
#include "BenchScene.h"
#include "behavior/Script.h"
#include "engine/Universal.h"
#include "kit/backend/SdlBackend.h"
#include "kit/render/Renderer.h"
#include "kit/sound/Mixer.h"
#include "models/Actor.h"
#include "rt/List.h"
#include "rt/Trace.h"

using namespace bench;
using com::vennic::behavior::Script;

namespace {

// The window's backend, ending the loop once the first frame has been presented.
class FirstFrameBackend : public kit::Backend {
public:
    explicit FirstFrameBackend(std::shared_ptr<kit::Backend> inner) : inner_(std::move(inner)) {}
    bool open(const kit::WindowConfig& c) override { return inner_->open(c); }
    void close() override { inner_->close(); }
    std::string error() const override { return inner_->error(); }
    double nowMs() override { return inner_->nowMs(); }
    bool wallClock() override { return inner_->wallClock(); }
    void waitUntil(double t) override { inner_->waitUntil(t); }
    void poll(std::vector<kit::InputRecord>& out) override {
        inner_->poll(out);
        if (presented_) out.push_back(kit::InputRecord{});  // Quit
    }
    kit::RenderDevice* device() override { return inner_->device(); }
    void present() override {
        inner_->present();
        presented_ = true;
    }
    void drawableSize(int32_t& w, int32_t& h) override { inner_->drawableSize(w, h); }
    void setFullScreen(bool on) override { inner_->setFullScreen(on); }
    void showCursor(bool show) override { inner_->showCursor(show); }
    kit::ScreenInfo screen() override { return inner_->screen(); }

private:
    std::shared_ptr<kit::Backend> inner_;
    bool presented_ = false;
};

void BM_StartToTitleFrame(benchmark::State& state) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto previous = std::filesystem::current_path();
    for (auto _ : state) {
        Engine::resetGameState();
        Data::instance = nullptr;
        Data::theLoader = nullptr;
        GameModel::instance = nullptr;
        kit::Assets::unloadLibrary("default");
        auto backend = std::make_shared<FirstFrameBackend>(kit::makeSdlBackend());
        kit::Lib::useBackend(backend);
        rt::TraceCapture quiet;
        scripts::registerAllClasses();
        kit::Lib::create(
            [] {
                std::filesystem::current_path(std::filesystem::path(CLATTER_SOURCE_DIR) / "game");
                Universal::main();
            },
            kWidth, kHeight, 60, 0, kit::Lib::HARDWARE, "bench");
        state.PauseTiming();
        Universal::theEngine.reset();
        kit::Lib::useBackend(nullptr);
        com::vennic::models::actor::Animation::allAnimations.clear();
        state.ResumeTiming();
    }
    Engine::resetGameState();
    std::filesystem::current_path(previous);
}
BENCHMARK(BM_StartToTitleFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The engine in one of the game's scenes, with its behaviours running.
struct InScene : GameEngine {
    kit::Renderer renderer;
    NullDevice device;
    explicit InScene(int32_t sceneID) {
        engine->cleanup();
        engine->loadScene(sceneID);
    }
    void press(int32_t code) {
        for (auto kind : {kit::InputRecord::Kind::KeyDown, kit::InputRecord::Kind::KeyUp}) {
            kit::InputRecord r;
            r.kind = kind;
            r.keyCode = code;
            kit::Lib::dispatchInput(r);
            frame(Engine::STEP_SIZE);
        }
    }
    void displayFrame() {
        frame(16);
        renderer.renderStage(*kit::Lib::stage(), device, kWidth, kHeight);
    }
    // Mixes the frame's sound, as the audio device would on its own thread, so that ended sounds
    // free their channels.
    static void mixFrame() { kit::Mixer::shared().poll(); }
};

void measureFrames(benchmark::State& state, InScene& s) {
    for (int warm = 0; warm < 50; ++warm) {
        s.displayFrame();
        InScene::mixFrame();
    }
    AllocCounter allocs;
    for (auto _ : state) {
        s.displayFrame();
        state.PauseTiming();  // the sound is mixed off the main thread in the running game
        InScene::mixFrame();
        state.ResumeTiming();
    }
    state.counters["allocs/frame"] = allocs.perIteration(state);
    state.counters["drawCalls/frame"] = s.renderer.stats().drawCalls;
}

void BM_DrumFrame(benchmark::State& state) {
    InScene s(0);
    s.press(32);  // the first hit starts the level: the marker moves and the ticker records
    // Fifty notes, as fifty hits would leave them.
    auto note = Script::getActorType(38);
    for (int32_t i = 0; i < 50; ++i)
        Script::createRecycledActor(note, 200 + 12 * i, 150 + 40 * (i % 3), Script::FRONT);
    measureFrames(state, s);
}
BENCHMARK(BM_DrumFrame)->Unit(benchmark::kMicrosecond);

void BM_FinalFrame(benchmark::State& state) {
    InScene s(4);  // any scene: the recordings are game attributes, which outlive it
    const char* levels[][2] = {{"Level1", "Level1_limit"}, {"Level 2", "Level2_limit"},
                               {"Level3", "Level3_limit"}, {"Level4", "level4_limit"},
                               {"Level5", "Level5_limit"}, {"Level6", "level6_limit"}};
    for (const auto& level : levels) {
        // 16 s of recording: a value every 500 ms, an "o" on every other step.
        std::vector<rt::Value> entries(44, rt::Value(std::string("n")));
        for (int32_t i = 0; i < 1600; ++i)
            entries.push_back(i % 50 == 0 ? rt::Value(1 + (i / 50) % 3)
                                          : rt::Value(std::string("o")));
        s.engine->setGameAttribute(level[0], rt::Value(rt::List::make(std::move(entries))));
        s.engine->setGameAttribute(level[1], rt::Value(16.0));
    }
    s.engine->cleanup();
    s.engine->loadScene(8);
    measureFrames(state, s);
}
BENCHMARK(BM_FinalFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
