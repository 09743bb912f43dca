#pragma once
// An engine on the headless backend with an empty scene at rest, for the engine's benchmarks.

#include <filesystem>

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

namespace benchengine {

using com::vennic::Engine;

struct World {
    std::shared_ptr<kit::HeadlessBackend> backend = std::make_shared<kit::HeadlessBackend>();
    std::shared_ptr<kit::Sprite> root = std::make_shared<kit::Sprite>();
    std::shared_ptr<Engine> engine;
    int32_t clock = 0;

    World() {
        scripts::registerAllClasses();  // the game's classes, as the process entry does
        scripts::MyAssets::configure();
        // The engine loads the game's data when it begins: the shipped game is the data set.
        std::filesystem::current_path(std::filesystem::path(CLATTER_SOURCE_DIR) / "game");
        DefaultAssetLibrary::install();
        kit::Lib::useBackend(backend);
        kit::Lib::open(1280, 720, 65, 0, 152, "bench");
        kit::Lib::setTimer([this] { return clock; });
        kit::Lib::current()->addChild(root);
        Engine::stage = kit::Lib::stage();
        engine = std::make_shared<Engine>(root);
        engine->cleanup();  // the first scene goes: an empty scene instead
        engine->scene = std::make_shared<com::vennic::models::Scene>(0, "Empty");  // nothing in it
        engine->enter = nullptr;   // no start-of-play fade: an empty scene at rest
        kit::Tweener::stopAll();
        engine->whenUpdatedListeners->push(rt::Value(rt::fn([](double) {})));
        com::vennic::Input::define("space", rt::List::make({rt::Value(32)}));
    }
    ~World() {
        engine.reset();
        kit::Lib::shutdown();
        kit::Lib::setTimer({});
        kit::Lib::useBackend(nullptr);
    }
};

}  // namespace benchengine
