// The cost of behaviour listeners in a fixed step: 1000 actors, each with an actor script that
// registered one update listener. Measured: the listener dispatch alone (every actor's list
// called once), and a whole fixed step of the engine with those actors on screen. Neither should
// allocate once running.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "AllocCounter.h"
#include "behavior/ActorScript.h"
#include "engine/Data.h"
#include "engine/DefaultAssetLibrary.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "kit/app/Lib.h"
#include "kit/backend/HeadlessBackend.h"
#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"
#include "kit/tween/Tweener.h"
#include "models/Actor.h"
#include "models/GameModel.h"
#include "models/Scene.h"
#include "scripts/ClassList.h"
#include "scripts/MyAssets.h"

using com::vennic::Engine;
using com::vennic::behavior::ActorScript;
using com::vennic::models::Actor;

namespace {

constexpr int kActors = 1000;
double g_sink = 0;

struct World {
    std::shared_ptr<kit::HeadlessBackend> backend = std::make_shared<kit::HeadlessBackend>();
    std::shared_ptr<kit::Sprite> root = std::make_shared<kit::Sprite>();
    std::shared_ptr<Engine> engine;
    std::vector<std::shared_ptr<Actor>> actors;
    std::vector<std::shared_ptr<ActorScript>> scripts;
    int32_t clock = 0;

    World() {
        scripts::registerAllClasses();
        scripts::MyAssets::configure();
        // Each benchmark's engine loads the game's data afresh.
        com::vennic::Data::instance = nullptr;
        com::vennic::Data::theLoader = nullptr;
        com::vennic::models::GameModel::instance = nullptr;
        std::filesystem::current_path(std::filesystem::path(CLATTER_SOURCE_DIR) / "game");
        DefaultAssetLibrary::install();
        kit::Lib::useBackend(backend);
        kit::Lib::open(1280, 720, 65, 0, 152, "bench");
        kit::Lib::setTimer([this] { return clock; });
        kit::Lib::current()->addChild(root);
        Engine::stage = kit::Lib::stage();
        engine = std::make_shared<Engine>(root);
        engine->cleanup();
        engine->scene = std::make_shared<com::vennic::models::Scene>(0, "Actors");
        engine->enter = nullptr;
        kit::Tweener::stopAll();
        Engine::NO_PHYSICS = true;
        for (int i = 0; i < kActors; ++i) {
            // Simple-collision actors spread over the screen, so every one is updated each step.
            auto actor = std::make_shared<Actor>(engine.get(), i, 3, (i % 40) * 3.0, (i / 40) * 2.5, 0, 16, 16,
                                                 nullptr, nullptr, nullptr, nullptr, false, false, false, false,
                                                 com::vennic::models::ActorShape{}, -1, true, true, 1);
            engine->allActors.set(i, actor);
            auto script = std::make_shared<ActorScript>(actor);
            script->addWhenUpdatedListener(nullptr, script->fn([](double elapsed, rt::ListRef) { g_sink += elapsed; }));
            actors.push_back(actor);
            scripts.push_back(script);
        }
    }
    ~World() {
        scripts.clear();
        actors.clear();
        engine.reset();
        kit::Lib::shutdown();
        kit::Lib::setTimer({});
        kit::Lib::useBackend(nullptr);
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
