#pragma once
// Actors with simple-collision boxes or physics bodies on a bare engine, for the collision tests:
// groups 1 (tiles), 3, 4 and 5 and the region group exist; 3, 4 and 5 collide with the tiles and
// with each other.

#include <functional>

#include "ActorFixture.h"
#include "models/GameModel.h"
#include "models/Region.h"
#include "models/Terrain.h"
#include "models/actor/Collision.h"
#include "models/actor/Group.h"
#include "models/collision/Grid.h"
#include "models/collision/Hitbox.h"
#include "models/collision/Masklist.h"
#include "physics2d/collision/shapes/P2PolygonShape.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2ContactFilter.h"
#include "utils/Utils.h"

namespace actortest {

using com::vennic::models::GameModel;
using com::vennic::models::Region;
using com::vennic::models::RegionRef;
using com::vennic::models::Terrain;
using com::vennic::models::actor::Collision;
using com::vennic::models::actor::CollisionRef;
using com::vennic::models::actor::Group;
using com::vennic::models::collision::Grid;
using com::vennic::models::collision::Hitbox;
using com::vennic::models::collision::Masklist;
using com::vennic::utils::Utils;
using physics2d::common::math::P2Vec2;

// A listener that records what it is called with.
inline rt::FunctionRef recorder(std::vector<rt::Value>& calls) {
    return std::make_shared<rt::Function>(2, [&calls](std::span<const rt::Value> args) {
        calls.push_back(rt::argAt(args, 0));
        return rt::Value();
    });
}

class CollisionFixture : public ActorFixture {
protected:
    std::vector<ActorRef> made;

    void SetUp() override {
        ActorFixture::SetUp();
        engine->cleanup();  // the start scene's actors and world go: each test makes its own
        withScene();
        engine->gravityX = engine->gravityY = 0;
        auto model = GameModel::get();
        GameModel::collisionMap.assign(6, std::vector<bool>(6, false));
        for (int a : {3, 4, 5})
            for (int b : {1, 3, 4, 5})
                GameModel::collisionMap[a][b] = GameModel::collisionMap[b][a] = true;
        model->groupsCollidesWith.clear();
        for (int g = 0; g < 6; ++g)
            for (int h = 0; h < 6; ++h)
                if (GameModel::collisionMap[g][h]) model->groupsCollidesWith[g].push_back(h);
        for (int g : {1, 3, 4, 5, GameModel::REGION_ID})
            engine->groups.set(g, std::make_shared<Group>(g, "G" + std::to_string(g)));
    }

    void TearDown() override {
        // Actors hold their collision records and the records their actors: destroying them lets
        // both go.
        for (auto& a : made)
            if (a) a->destroy();
        made.clear();
        for (const auto& [id, r] : engine->regions)
            if (r) r->destroy();
        engine->regions.clear();
        engine->terrainRegions.clear();
        engine->joints.clear();
        engine->allActors.clear();
        engine->world = nullptr;
        GameModel::collisionMap.clear();
        physics2d::dynamics::P2ContactFilter::setCollisionMap({});
        Collision::recycledCollisions.clear();
        Collision::collisionResponses.clear();
        ActorFixture::TearDown();
    }

    ActorRef enter(const ActorRef& a, int32_t group) {
        engine->allActors.set(a->ID, a);
        if (auto g = engine->groups.get(group)) g->addChild(rt::Value(a));
        made.push_back(a);
        return a;
    }

    // A w x h actor of the group whose top-left corner is at (x, y): a simple box in simple mode,
    // a dynamic box body in physics mode.
    ActorRef box(int32_t id, int32_t group, double x, double y, double w = 32, double h = 32,
                 int32_t typeID = -1, bool stationary = false) {
        ActorRef a;
        if (Engine::NO_PHYSICS) {
            a = std::make_shared<Actor>(engine.get(), id, group, 0, 0, 0, w, h, nullptr, nullptr,
                                        nullptr, nullptr, false, false, false, false,
                                        com::vennic::models::ActorShape{}, typeID, true, false, 1);
            a->cacheWidth = w;
            a->cacheHeight = h;
            a->currOffset->setTo(0, 0);
            auto hitbox = std::make_shared<Hitbox>(static_cast<int32_t>(w), static_cast<int32_t>(h),
                                                   0, 0, true, GameModel::INHERIT_ID);
            auto list = std::make_shared<Masklist>(
                std::vector<com::vennic::models::collision::MaskRef>{hitbox}, a.get());
            a->set_shape(list);
            a->HITBOX = list;
            a->resetReal(x + w / 2, y + h / 2);
        } else {
            auto shape = std::shared_ptr<const physics2d::collision::shapes::P2Shape>(
                Actor::createBox(w, h));
            a = std::make_shared<Actor>(engine.get(), id, group, (x + w / 2) / 10, (y + h / 2) / 10,
                                        0, w, h, nullptr, nullptr, nullptr, nullptr, false,
                                        stationary, false, true, shape, typeID, true, false, 0);
            a->cacheWidth = w;
            a->cacheHeight = h;
            a->currOffset->setTo(0, 0);
        }
        a->typeID = typeID;
        return enter(a, group);
    }

    // The tiles: a grid of 32 x 32 cells over the scene in simple mode, static tile bodies (one per
    // solid cell, group 1) in physics mode; `cells` lists (column, row).
    void tiles(const std::vector<std::pair<int, int>>& cells) {
        if (Engine::NO_PHYSICS) {
            auto grid = std::make_shared<Grid>(640, 640, 32, 32);
            for (auto [c, r] : cells) grid->setTile(c, r);
            auto a = std::make_shared<Actor>(
                engine.get(), Utils::INTEGER_MAX, GameModel::TERRAIN_ID, 0, 0, 0, 640, 640, nullptr,
                nullptr, nullptr, nullptr, false, true, false, false,
                com::vennic::models::ActorShape{
                    std::static_pointer_cast<com::vennic::models::collision::Mask>(grid)},
                0, true, false, 1);
            a->colX = a->colY = 0;
            // The tile actor stands still: it is in the tiles' group but not updated.
            engine->groups.get(GameModel::TERRAIN_ID)->addChild(rt::Value(a));
            made.push_back(a);
            return;
        }
        for (auto [c, r] : cells) {
            auto shape = std::shared_ptr<const physics2d::collision::shapes::P2Shape>(
                Actor::createBox(32, 32));
            auto a = std::make_shared<Actor>(
                engine.get(), Utils::INTEGER_MAX, GameModel::TERRAIN_ID, (c * 32 + 16) / 10.0,
                (r * 32 + 16) / 10.0, 0, 32, 32, nullptr, nullptr, nullptr, nullptr, false, true,
                false, false, shape, 0, true, false, 0);
            made.push_back(a);
        }
    }

    // A world without gravity unless given, whose contact filter follows the model's map.
    void physicsWorld(double gravityY = 0) {
        Engine::NO_PHYSICS = false;
        engine->world = std::make_shared<physics2d::dynamics::P2World>(
            physics2d::common::math::P2Vec2(0, gravityY), false);
        physics2d::dynamics::P2ContactFilter::setCollisionMap(GameModel::collisionMap);
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i) engine->update(Engine::STEP_SIZE);
    }

    // The left edge of an actor in pixels.
    static double left(const Actor& a) { return a.getX(false); }
    static double top(const Actor& a) { return a.getY(false); }
};

// Runs a test body once with physics and once without.
class BothModes : public CollisionFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        CollisionFixture::SetUp();
        Engine::NO_PHYSICS = !GetParam();
        if (GetParam()) physicsWorld();
    }
};

inline std::string modeName(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "Physics" : "Simple";
}

}  // namespace actortest
