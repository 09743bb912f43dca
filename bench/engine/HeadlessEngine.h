#pragma once
// The engine over the shipped game's data on the headless backend with a manual clock, its first
// scene swapped for an empty one at rest (no start-of-play fade, no tweens).

#include <filesystem>
#include <memory>

#include "engine/Data.h"
#include "engine/DefaultAssetLibrary.h"
#include "engine/Engine.h"
#include "kit/app/Lib.h"
#include "kit/backend/HeadlessBackend.h"
#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"
#include "kit/tween/Tweener.h"
#include "models/GameModel.h"
#include "models/Scene.h"
#include "scripts/ClassList.h"
#include "scripts/MyAssets.h"

struct HeadlessEngine {
    std::shared_ptr<kit::HeadlessBackend> backend = std::make_shared<kit::HeadlessBackend>();
    std::shared_ptr<kit::Sprite> root = std::make_shared<kit::Sprite>();
    std::shared_ptr<com::vennic::Engine> engine;
    int32_t clock = 0;

    explicit HeadlessEngine(const char* sceneName = "Empty") {
        using com::vennic::Engine;
        scripts::registerAllClasses();
        scripts::MyAssets::configure();
        // Each engine loads the game's data afresh: the shipped game is the data set.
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
        engine->cleanup();  // the first scene goes: an empty scene instead
        engine->scene = std::make_shared<com::vennic::models::Scene>(0, sceneName);
        engine->enter = nullptr;
        kit::Tweener::stopAll();
    }
    ~HeadlessEngine() {
        engine.reset();
        kit::Lib::shutdown();
        kit::Lib::setTimer({});
        kit::Lib::useBackend(nullptr);
    }
};
