// The game played again and again in one process: the input of tests/game/playthrough.timeline
// (title to credits, then the window closes) on the headless backend, whose clock moves only as
// the loop waits, each round a fresh start of the game as the process entry makes it.
//
// Each round is one benchmark row, with the process's resident memory and the heap in use after
// it (mallinfo2: bytes handed out by malloc, mapped blocks included) and their growth since the
// first round, which should stay at 0 within the allocator's page granularity: anything more is
// a leak or a cache without bound. `steps` counts the display frames played so far (60 a second
// of play). CLATTER_SOAK_ROUNDS sets the number of rounds (default 50).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Timeline.h"
#include "engine/Data.h"
#include "engine/Engine.h"
#include "engine/Universal.h"
#include "kit/app/Lib.h"
#include "kit/assets/Assets.h"
#include "kit/display/Stage.h"
#include "kit/events/Event.h"
#include "models/GameModel.h"
#include "rt/Function.h"
#include "rt/Trace.h"
#include "scripts/ClassList.h"

namespace {

namespace fs = std::filesystem;
using com::vennic::Data;
using com::vennic::Engine;
using com::vennic::models::GameModel;

const fs::path kSource = CLATTER_SOURCE_DIR;

double residentBytes() {
    long pages = 0, resident = 0;
    std::ifstream statm("/proc/self/statm");
    statm >> pages >> resident;
    return double(resident) * double(::sysconf(_SC_PAGESIZE));
}

double heapInUse() {
    struct mallinfo2 m = ::mallinfo2();
    return double(m.uordblks + m.hblkhd);
}

struct Soak {
    std::vector<timeline::Step> steps = timeline::read(kSource / "tests/game/playthrough.timeline");
    fs::path store = fs::temp_directory_path() / ("clatter-soak-" + std::to_string(::getpid()));
    double frames = 0;
    double firstResident = 0, firstHeap = 0;
};

Soak& soak() {
    static Soak s;
    return s;
}

// One game, title to credits, as the process entry starts it; counts its frames.
void playOnce(Soak& s) {
    Engine::resetGameState();
    Data::instance = nullptr;
    Data::theLoader = nullptr;
    GameModel::instance = nullptr;
    kit::Assets::unloadLibrary("default");
    auto backend = std::make_shared<kit::HeadlessBackend>();
    backend->setScreen({1280, 720, 96});
    timeline::schedule(*backend, s.steps);
    kit::Lib::useBackend(backend);
    rt::TraceCapture quiet;
    fs::path previous = fs::current_path();
    kit::Lib::create(
        [&s] {
            fs::current_path(kSource / "game");
            Universal::main();
            kit::Lib::stage()->addEventListener(kit::Event::ENTER_FRAME,
                                                rt::fn([&s](kit::EventRef) { ++s.frames; }));
        },
        1280, 720, 60, 0, 0, "Clattermoor");
    fs::current_path(previous);
    Universal::theEngine.reset();
    kit::Lib::useBackend(nullptr);
    Engine::resetGameState();
}

void BM_SoakRound(benchmark::State& state) {
    Soak& s = soak();
    for (auto _ : state) playOnce(s);
    const double resident = residentBytes(), heap = heapInUse();
    if (state.range(0) == 1) {
        s.firstResident = resident;
        s.firstHeap = heap;
    }
    state.counters["rss_MB"] = resident / (1 << 20);
    state.counters["heap_MB"] = heap / (1 << 20);
    state.counters["rss_growth_kB"] = (resident - s.firstResident) / 1024;
    state.counters["heap_growth_B"] = heap - s.firstHeap;
    state.counters["steps"] = s.frames;
}

}  // namespace

int main(int argc, char** argv) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    const char* rounds = std::getenv("CLATTER_SOAK_ROUNDS");
    const int count = rounds ? std::max(1, std::atoi(rounds)) : 50;
    Soak& s = soak();
    fs::remove_all(s.store);
    fs::create_directories(s.store);
    ::setenv("CLATTER_STORE_DIR", s.store.c_str(), 1);
    scripts::registerAllClasses();
    for (int round = 1; round <= count; ++round)
        benchmark::RegisterBenchmark("BM_SoakRound", BM_SoakRound)
            ->Arg(round)
            ->ArgName("round")
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(s.store);
    return 0;
}
