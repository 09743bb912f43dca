// The cost of the engine's frame loop with nothing in it: one fixed step, and one whole frame
// (time measurement, one step, the end of the step's input, the drawing pass). Both should take
// a few microseconds and allocate nothing once running.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "AllocCounter.h"
#include "BenchWorld.h"
#include "behavior/Script.h"
#include "engine/DefaultAssetLibrary.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "kit/app/Lib.h"
#include "kit/backend/HeadlessBackend.h"
#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"
#include "kit/tween/Tweener.h"
#include "models/Scene.h"
#include "scripts/ClassList.h"
#include "scripts/MyAssets.h"

using com::vennic::Engine;

namespace {

using benchengine::World;

void BM_EmptyFixedStep(benchmark::State& state) {
    World w;
    w.engine->update(Engine::STEP_SIZE);  // warm up
    AllocCounter allocs;
    for (auto _ : state) {
        w.engine->update(Engine::STEP_SIZE);
        com::vennic::Input::update();
    }
    state.counters["allocs/step"] = allocs.perIteration(state);
}
BENCHMARK(BM_EmptyFixedStep);

void BM_EmptyFrame(benchmark::State& state) {
    World w;
    w.clock += 15;
    w.engine->onUpdate({});  // warm up
    AllocCounter allocs;
    for (auto _ : state) {
        w.clock += 15;  // 65 frames a second: one step most frames
        w.engine->onUpdate({});
    }
    state.counters["allocs/frame"] = allocs.perIteration(state);
}
BENCHMARK(BM_EmptyFrame);

}  // namespace

BENCHMARK_MAIN();
