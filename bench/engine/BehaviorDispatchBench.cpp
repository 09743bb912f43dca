// The cost of behaviour listeners in a fixed step: 1000 actors, each with an actor script that
// registered one update listener. Measured: the listener dispatch alone (every actor's list
// called once), and a whole fixed step of the engine with those actors on screen. Neither should
// allocate once running.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "behavior/ActorScript.h"
#include "engine/HeadlessEngine.h"
#include "engine/Input.h"
#include "models/Actor.h"

using com::vennic::Engine;
using com::vennic::behavior::ActorScript;
using com::vennic::models::Actor;

namespace {

constexpr int kActors = 1000;
double g_sink = 0;

struct World : HeadlessEngine {
    std::vector<std::shared_ptr<Actor>> actors;
    std::vector<std::shared_ptr<ActorScript>> scripts;

    World() : HeadlessEngine("Actors") {
        Engine::NO_PHYSICS = true;
        for (int i = 0; i < kActors; ++i) {
            // Simple-collision actors spread over the screen, so every one is updated each step.
            auto actor = std::make_shared<Actor>(
                engine.get(), i, 3, (i % 40) * 3.0, (i / 40) * 2.5, 0, 16, 16, nullptr, nullptr,
                nullptr, nullptr, false, false, false, false, com::vennic::models::ActorShape{}, -1,
                true, true, 1);
            engine->allActors.set(i, actor);
            auto script = std::make_shared<ActorScript>(actor);
            script->addWhenUpdatedListener(
                nullptr, script->fn([](double elapsed, rt::ListRef) { g_sink += elapsed; }));
            actors.push_back(actor);
            scripts.push_back(script);
        }
    }
    ~World() {
        scripts.clear();
        actors.clear();
    }
};

void BM_UpdateListenerDispatch(benchmark::State& state) {
    World w;
    for (const auto& a : w.actors) rt::callListeners(a->whenUpdatedListeners, 10.0);  // warm up
    AllocCounter allocs;
    for (auto _ : state) {
        for (const auto& a : w.actors) rt::callListeners(a->whenUpdatedListeners, 10.0);
    }
    benchmark::DoNotOptimize(g_sink);
    state.counters["listeners/step"] = kActors;
    state.counters["allocs/step"] = allocs.perIteration(state);
}
BENCHMARK(BM_UpdateListenerDispatch)->Unit(benchmark::kMicrosecond);

void BM_FixedStepWithScriptedActors(benchmark::State& state) {
    World w;
    w.engine->update(Engine::STEP_SIZE);  // warm up
    AllocCounter allocs;
    for (auto _ : state) {
        w.engine->update(Engine::STEP_SIZE);
        com::vennic::Input::update();
    }
    benchmark::DoNotOptimize(g_sink);
    state.counters["allocs/step"] = allocs.perIteration(state);
}
BENCHMARK(BM_FixedStepWithScriptedActors)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
