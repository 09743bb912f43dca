// Actors in the engine's frame loop, on the headless backend over the game's data.
//
// Animated actors: 2000 actors without physics (simple mode, in a group that collides with
// nothing), from four strips of 2, 3, 4 and 3 frames, two of the strips on their shared timer,
// each actor moving. One frame is one fixed step (animations, actor updates), the actors' draw
// data, the drawing pass and the renderer's build of the frame (handed to a device that does
// nothing). Reports the draw calls (no more than the strips, plus the scene's colour, are
// expected) and the heap allocations per frame (none are expected once running).
//
// Recycling: one actor type with a kinematic body (as every game actor type has) taken from its
// pool and recycled again. Reports the heap allocations per cycle once warmed up.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "BenchScene.h"
#include "behavior/Script.h"
#include "kit/render/Renderer.h"
#include "models/Actor.h"

using namespace bench;
using com::vennic::behavior::Script;
using com::vennic::models::ActorRef;

namespace {

const char* const kActorScene =
    "<scene depth='0' width='1280' height='720' tilew='32' tileh='32' gravx='0' "
    "gravy='0'><actors/><snippets/>"
    "<joints/><regions/><terrainRegions/><terrain/><layers><color-bg red='52' green='30' "
    "blue='64'/>"
    "<layer id='0' order='0' name='Stage' scrollFactorX='1' scrollFactorY='1' opacity='100' "
    "blendMode='NORMAL'/>"
    "</layers></scene>";

// The engine in an empty one-layer scene of its own, loaded with physics on or off.
struct ActorScene : GameEngine {
    explicit ActorScene(bool physics) {
        engine->cleanup();
        Engine::NO_PHYSICS = !physics;
        GameModel::get()->scenes[70] = std::make_shared<MemoryScene>(70, kActorScene);
        engine->loadScene(70);
    }
};

void BM_AnimatedActorsFrame(benchmark::State& state) {
    ActorScene s(false);
    kit::Renderer renderer;
    NullDevice device;
    // What a frame of the scene without actors draws, apart from the actors' own draw calls.
    s.frame(Engine::STEP_SIZE);
    renderer.renderStage(*kit::Lib::stage(), device, kWidth, kHeight);
    const int32_t sceneDrawCalls = renderer.stats().drawCalls;
    const int32_t frames[] = {2, 3, 4, 3};
    int32_t made = 0;
    for (int32_t strip = 0; strip < 4; ++strip) {
        auto type = stripType(9200 + 10 * strip, frames[strip], strip < 2, 1, GameModel::ACTOR_ID);
        // The actors of a strip lie together on the layer, as actors placed by type do.
        for (int32_t i = 0; i < 500; ++i, ++made) {
            ActorRef a = s.engine->createActorOfType(type, 16 + (made * 37) % 1200,
                                                     16 + (made * 53) % 660, 0);
            a->xSpeed = made % 2 ? 2 : -2;
            a->ySpeed = made % 3 ? 1 : -1;
        }
    }
    auto frame = [&] {
        s.frame(Engine::STEP_SIZE);  // one fixed step a frame
        renderer.renderStage(*kit::Lib::stage(), device, kWidth, kHeight);
    };
    // The actors drift back and forth, so that they stay in view however long the run.
    int32_t count = 0;
    auto turn = [&] {
        if (++count % 200) return;
        for (const auto& [id, a] : s.engine->allActors) {
            a->xSpeed = -a->xSpeed;
            a->ySpeed = -a->ySpeed;
        }
    };
    for (int warm = 0; warm < 20; ++warm) frame();
    AllocCounter allocs;
    for (auto _ : state) {
        frame();
        turn();
    }
    state.counters["actors"] = static_cast<double>(s.engine->allActors.size());
    state.counters["drawCalls/frame"] = renderer.stats().drawCalls;
    state.counters["sceneDrawCalls"] = sceneDrawCalls;
    state.counters["allocs/frame"] = allocs.perIteration(state);
}
BENCHMARK(BM_AnimatedActorsFrame)->Unit(benchmark::kMicrosecond);

void BM_CreateRecycleCycle(benchmark::State& state) {
    ActorScene s(true);
    auto type = stripType(9300, 3, false, 0, GameModel::ACTOR_ID);
    double x = 0;
    auto cycle = [&] {
        x = x >= 1200 ? 0 : x + 7;
        ActorRef a = s.engine->getRecycledActorOfType(type, x, 300, Script::FRONT);
        s.engine->recycleActor(a);
        kit::Tweener::update();  // a step passes between two cycles
    };
    for (int warm = 0; warm < 20; ++warm) cycle();
    AllocCounter allocs;
    for (auto _ : state) cycle();
    state.counters["pooled"] = static_cast<double>(s.engine->getRecycledActorsOfType(type)->size());
    state.counters["allocs/cycle"] = allocs.perIteration(state);
}
BENCHMARK(BM_CreateRecycleCycle)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
