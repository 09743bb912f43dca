#pragma once
// An engine on the headless backend over the fixture data set, with sprites and actor types made
// in memory: each strip's frames are solid colours, so frames and filters can be told apart by
// their pixels.

#include <gtest/gtest.h>

#include "engine/core/EngineHarness.h"
#include "engine/data/DataFixture.h"
#include "models/Actor.h"
#include "models/actor/ActorType.h"
#include "models/actor/Animation.h"
#include "models/actor/Sprite.h"
#include "physics2d/dynamics/P2BodyDef.h"
#include "physics2d/dynamics/P2World.h"

namespace actortest {

using com::vennic::Data;
using com::vennic::Engine;
using com::vennic::models::Actor;
using com::vennic::models::ActorRef;
using com::vennic::models::actor::ActorType;
using com::vennic::models::actor::Animation;
using com::vennic::models::actor::AnimationRef;
using com::vennic::models::actor::Sprite;

// Frame colours of the strips made here (opaque ARGB).
constexpr int32_t kFrameColours[] = {
    static_cast<int32_t>(0xFFFF0000), static_cast<int32_t>(0xFF00FF00),
    static_cast<int32_t>(0xFF0000FF), static_cast<int32_t>(0xFF646464)};

struct Strip {
    int32_t id;
    std::string name;
    std::vector<int32_t> durations;
    bool looping = true;
    bool sync = false;
    double originX = 16, originY = 16;
};

class ActorFixture : public enginetest::EngineHarness {
protected:
    std::unique_ptr<enginetest::InFolder> folder;
    int32_t nextId = 500;

    void SetUp() override {
        folder = std::make_unique<enginetest::InFolder>(std::filesystem::current_path());
        fixture::loadFixture();
        open();
        withoutTransitions();
    }

    void TearDown() override {
        close();
        Animation::allAnimations.clear();
        Data::instance = nullptr;
        com::vennic::models::GameModel::instance = nullptr;
        folder.reset();
    }

    // A strip of 32 x 32 frames laid out in one row, each frame a solid colour.
    static std::shared_ptr<kit::BitmapData> stripImage(int frames, int w = 32, int h = 32) {
        auto img = std::make_shared<kit::BitmapData>(w * frames, h, true, 0);
        for (int i = 0; i < frames; ++i)
            img->fillRect(kit::Rectangle(i * w, 0, w, h), kFrameColours[i % 4]);
        return img;
    }

    // A sprite of 32 x 32 frames with the strips, registered with the data loader.
    std::shared_ptr<Sprite> makeSprite(const std::vector<Strip>& strips, int32_t defaultAnimation,
                                       std::map<int32_t, Animation::FixtureDefRef> shapes = {}) {
        auto sprite = std::make_shared<Sprite>(nextId++, -1, "Sprite", 32, 32, defaultAnimation);
        for (const auto& s : strips) {
            int frames = static_cast<int>(s.durations.size());
            auto a = Animation::create(s.id, s.name, sprite->ID, {}, shapes, s.looping, s.sync,
                                       32 * frames, 32, s.originX, s.originY, s.durations, frames,
                                       frames, 1, -1);
            a->imgData = stripImage(frames);
            sprite->animations[s.id] = a;
        }
        Data::get()->resources[sprite->ID] = sprite;
        return sprite;
    }

    std::shared_ptr<ActorType> makeType(const std::shared_ptr<Sprite>& sprite,
                                        int32_t physicsMode = 1, bool pausable = true,
                                        int32_t groupID = 3) {
        auto def = std::make_shared<physics2d::dynamics::P2BodyDef>();
        def->type = 1;
        auto type = std::make_shared<ActorType>(nextId++, -1, "Type", groupID, sprite->ID, nullptr,
                                                def, physicsMode, true, pausable, true);
        Data::get()->resources[type->ID] = type;
        return type;
    }

    // An actor of the type at (x, y) pixels, built as the engine builds placed actors.
    ActorRef make(const std::shared_ptr<ActorType>& type, double x = 0, double y = 0,
                  int32_t id = 1) {
        auto sprite = std::dynamic_pointer_cast<Sprite>(Data::get()->resource(type->spriteID));
        auto def = Engine::NO_PHYSICS ? nullptr : type->bodyDef;
        return std::make_shared<Actor>(engine.get(), id, type->groupID, x / 10, y / 10, 0,
                                       sprite->width, sprite->height, sprite, nullptr, type, def,
                                       false, false, false, false,
                                       com::vennic::models::ActorShape{}, type->ID, type->autoScale,
                                       type->ignoreGravity, type->physicsMode);
    }

    // A physics world for actors in physics mode 0.
    void withWorld() {
        engine->world = std::make_shared<physics2d::dynamics::P2World>(
            physics2d::common::math::P2Vec2(0, 0), false);
    }
};

}  // namespace actortest
