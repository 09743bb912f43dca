// The cost of collisions in one fixed step: 500 physics actors resting on tiles, each with a
// collision listener, and 1000 simple-collision actors resting on a tile grid. Allocations per
// step are shown: physics records take new contact points every step.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "BenchWorld.h"
#include "models/Actor.h"
#include "models/GameModel.h"
#include "models/actor/Group.h"
#include "models/collision/Grid.h"
#include "models/collision/Hitbox.h"
#include "models/collision/Masklist.h"
#include "physics2d/collision/shapes/P2Shape.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2ContactFilter.h"
#include "physics2d/dynamics/P2World.h"
#include "utils/Utils.h"

using com::vennic::Engine;
using com::vennic::models::Actor;
using com::vennic::models::ActorRef;
using com::vennic::models::ActorShape;
using com::vennic::models::GameModel;
using com::vennic::models::actor::Group;
using namespace com::vennic::models::collision;
using physics2d::common::math::P2Vec2;

namespace {

// Five ground rows, each with 40 tiles and 100 actors, give the 500 physics actors.
constexpr int kRows = 5;

// Groups 1 (tiles) and 3 (actors); actors collide with the tiles only.
void groupsOf(Engine& engine) {
    // Groups are indexed 0 to 3, and the flags are set both ways so a pair collides whatever its
    // order. The physics contact filter keeps its own map, so it is assigned after the edits.
    GameModel::collisionMap.assign(4, std::vector<bool>(4, false));
    GameModel::collisionMap[3][1] = GameModel::collisionMap[1][3] = true;
    GameModel::get()->groupsCollidesWith[3] = {1};
    GameModel::get()->groupsCollidesWith[1] = {3};
    physics2d::dynamics::P2ContactFilter::collisionMap = GameModel::collisionMap;
    for (int g : {1, 3, GameModel::REGION_ID})
        engine.groups.set(g, std::make_shared<Group>(g, "G"));
}

std::shared_ptr<const physics2d::collision::shapes::P2Shape> boxShape(double w, double h) {
    // The shared pointer takes ownership of the shape that createBox returns.
    return std::shared_ptr<const physics2d::collision::shapes::P2Shape>(Actor::createBox(w, h));
}

void BM_PhysicsActorsOnTilesWithListeners(benchmark::State& state) {
    benchengine::World w;
    Engine& e = *w.engine;
    Engine::NO_PHYSICS = false;
    // Gravity points down, at 20 on the y axis.
    e.world = std::make_shared<physics2d::dynamics::P2World>(P2Vec2(0, 20), false);
    groupsOf(e);
    std::vector<ActorRef> keep;
    long reports = 0;
    // The listener takes two arguments and only counts its calls, so the reports measure the
    // dispatch alone.
    auto listener =
        rt::Value(std::make_shared<rt::Function>(2, [&reports](std::span<const rt::Value>) {
            ++reports;
            return rt::Value();
        }));
    int id = 1;
    for (int row = 0; row < kRows; ++row) {
        // Ground rows lie at y 120, 250, 380, 510 and 640. Positions reach the actors divided by
        // 10.
        double groundY = 120 + row * 130;
        // Forty 32-pixel tiles span 1280 pixels. They are kept alive through keep but never
        // entered in allActors.
        for (int c = 0; c < 40; ++c)
            keep.push_back(std::make_shared<Actor>(
                &e, com::vennic::utils::Utils::INTEGER_MAX, 1, (c * 32 + 16) / 10.0,
                (groundY + 16) / 10.0, 0, 32, 32, nullptr, nullptr, nullptr, nullptr, false, true,
                false, false, boxShape(32, 32), 0, true, false, 0));
        // Actor i sits at x i * 12.8 + 6. Its 12-pixel box, centred at groundY - 7, ends one pixel
        // above the tiles' top at groundY.
        for (int i = 0; i < 100; ++i) {
            auto a =
                std::make_shared<Actor>(&e, id++, 3, (i * 12.8 + 6) / 10.0, (groundY - 7) / 10.0, 0,
                                        12, 12, nullptr, nullptr, nullptr, nullptr, false, false,
                                        false, false, boxShape(12, 12), -1, true, false, 0);
            a->collisionListeners->push(listener);
            // The count is set by hand, next to the push onto the listener list.
            a->collisionListenerCount = 1;
            e.allActors.set(a->ID, a);
            keep.push_back(a);
        }
    }
    for (int i = 0; i < 200; ++i) e.update(Engine::STEP_SIZE);  // settle on the ground
    // Reports from the 200 settling steps are dropped, so the counter covers only timed steps.
    reports = 0;
    AllocCounter allocs;
    for (auto _ : state) e.update(Engine::STEP_SIZE);
    state.counters["allocs/step"] = allocs.perIteration(state);
    state.counters["reports/step"] = state.iterations() ? double(reports) / state.iterations() : 0;
    // Teardown runs before World's destructor, and the physics world goes last, after its bodies'
    // actors are destroyed.
    for (auto& a : keep) a->destroy();
    e.allActors.clear();
    e.world = nullptr;
}
BENCHMARK(BM_PhysicsActorsOnTilesWithListeners)->Unit(benchmark::kMillisecond);

void BM_SimpleActorsOnTiles(benchmark::State& state) {
    benchengine::World w;
    Engine& e = *w.engine;
    Engine::NO_PHYSICS = true;
    e.gravityY = 200;
    groupsOf(e);
    std::vector<ActorRef> keep;
    // The grid covers the 1280 x 720 screen in 32-pixel cells. The one tiles actor holding it is
    // added to group 1.
    auto grid = std::make_shared<Grid>(1280, 720, 32, 32);
    auto tiles = std::make_shared<Actor>(
        &e, com::vennic::utils::Utils::INTEGER_MAX, 1, 0, 0, 0, 1280, 720, nullptr, nullptr,
        nullptr, nullptr, false, true, false, false,
        ActorShape{std::static_pointer_cast<Mask>(grid)}, 0, true, false, 1);
    tiles->colX = tiles->colY = 0;
    e.groups.get(1)->addChild(rt::Value(tiles));
    keep.push_back(tiles);
    int id = 1;
    for (int row = 0; row < 10; ++row) {
        // Tile rows 2, 4 and so on up to 20 are filled across all 40 columns. Actors start at y
        // tileRow * 32 - 6: for row 2 that is 58, with the row's top edge at 64.
        int tileRow = 2 + row * 2;
        grid->setRect(0, tileRow, 40, 1);
        for (int i = 0; i < 100; ++i) {
            auto a = std::make_shared<Actor>(&e, id++, 3, 0, 0, 0, 12, 12, nullptr, nullptr,
                                             nullptr, nullptr, false, false, false, false,
                                             ActorShape{}, -1, true, false, 1);
            a->cacheWidth = a->cacheHeight = 12;
            a->currOffset->setTo(0, 0);
            // Each actor gets its own mask list of one 12 x 12 hitbox, used both as its shape and
            // as its HITBOX.
            auto list = std::make_shared<Masklist>(std::vector<MaskRef>{std::make_shared<Hitbox>(
                                                       12, 12, 0, 0, true, GameModel::INHERIT_ID)},
                                                   a.get());
            a->set_shape(list);
            a->HITBOX = list;
            a->resetReal(i * 12.8 + 6, tileRow * 32 - 6);
            e.allActors.set(a->ID, a);
            e.groups.get(3)->addChild(rt::Value(a));
            keep.push_back(a);
        }
    }
    for (int i = 0; i < 50; ++i) e.update(Engine::STEP_SIZE);
    AllocCounter allocs;
    for (auto _ : state) e.update(Engine::STEP_SIZE);
    state.counters["allocs/step"] = allocs.perIteration(state);
    for (auto& a : keep) a->destroy();
    e.allActors.clear();
    // NO_PHYSICS is static, so it is set back for whatever runs next.
    Engine::NO_PHYSICS = false;
}
BENCHMARK(BM_SimpleActorsOnTiles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
