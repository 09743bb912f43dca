#pragma once
// An engine on the headless backend with a manual clock: each test case gets a fresh stage, root
// sprite and engine, with the game's configuration, and the game's state is put back to its start
// around it.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "behavior/BehaviorManager.h"
#include "behavior/Script.h"
#include "engine/Data.h"
#include "engine/DefaultAssetLibrary.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "kit/app/Lib.h"
#include "kit/assets/Assets.h"
#include "kit/backend/Backend.h"
#include "kit/backend/HeadlessBackend.h"
#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"
#include "kit/tween/Tweener.h"
#include "models/GameModel.h"
#include "models/Scene.h"
#include "scripts/ClassList.h"
#include "scripts/MyAssets.h"

namespace enginetest {

using com::vennic::Engine;
using com::vennic::Input;
using com::vennic::behavior::Script;

// The current directory for the lifetime of the object.
struct InFolder {
    std::filesystem::path previous = std::filesystem::current_path();
    explicit InFolder(const std::filesystem::path& p) { std::filesystem::current_path(p); }
    ~InFolder() { std::filesystem::current_path(previous); }
};

class EngineHarness : public ::testing::Test {
protected:
    std::shared_ptr<kit::HeadlessBackend> backend;
    std::shared_ptr<kit::Sprite> root;
    std::shared_ptr<Engine> engine;
    int32_t clock = 0;
    std::optional<InFolder> folder;

    void SetUp() override { open(); }
    void TearDown() override { close(); }

    // The engine loads its data when it begins: by default the shipped game is the data set.
    void open(const std::filesystem::path& dataSet = std::filesystem::path(CLATTER_SOURCE_DIR) /
                                                     "game") {
        prepare(dataSet);
        backend = std::make_shared<kit::HeadlessBackend>();
        kit::Lib::useBackend(backend);
        kit::Lib::open(1280, 720, 65, 0, 152, "Clattermoor");
        startEngine();
    }

    // The game's state and data folder, before the window opens.
    void prepare(const std::filesystem::path& dataSet = std::filesystem::path(CLATTER_SOURCE_DIR) /
                                                        "game") {
        scripts::registerAllClasses();  // the game's classes, as the process entry does
        scripts::MyAssets::configure();
        Engine::resetGameState();
        folder.emplace(dataSet);
        Engine::IMG_BASE = "1x";  // what start-up chooses for this window
        DefaultAssetLibrary::install();
        kit::Assets::unloadLibrary("default");
        com::vennic::Data::instance = nullptr;
        com::vennic::Data::theLoader = nullptr;
        com::vennic::models::GameModel::instance = nullptr;
    }

    // The clocks, the root sprite and the engine, once the window is open.
    void startEngine() {
        kit::Lib::setTimer([this] { return clock; });
        kit::Tweener::setClock([this] { return clock / 1000.0; });
        root = std::make_shared<kit::Sprite>();
        kit::Lib::current()->addChild(root);
        Engine::stage = kit::Lib::stage();
        engine = std::make_shared<Engine>(root);
    }

    void close() {
        engine.reset();
        root.reset();
        kit::Lib::shutdown();
        kit::Lib::setTimer({});
        kit::Tweener::setClock({});
        kit::Lib::useBackend(nullptr);
        Engine::resetGameState();
        com::vennic::Data::instance = nullptr;
        com::vennic::Data::theLoader = nullptr;
        com::vennic::models::GameModel::instance = nullptr;
        folder.reset();
    }

    // One display frame ms milliseconds after the previous one.
    void frame(int32_t ms) {
        clock += ms;
        engine->onUpdate({});
    }

    // Marks a blank scene as loaded, so that the fixed steps run with nothing of the start scene's
    // scripts.
    void withScene() {
        withoutStartScripts();
        engine->scene = std::make_shared<com::vennic::models::Scene>(0, "Test Scene");
    }

    // Takes back what the start scene's scripts set going when the engine began: their sounds and
    // the master volume they set, their behaviours (whose listeners then call nothing) and their
    // timed tasks. For tests that need the engine with nothing of the game running.
    void withoutStartScripts() {
        Script::stopAllSounds();
        Script::setVolumeForAllSounds(1.0);
        engine->behaviors = std::make_shared<com::vennic::behavior::BehaviorManager>();
        engine->tasks.clear();
    }

    // Drops the start-of-play fade, so that nothing counts as transitioning.
    void withoutTransitions() {
        engine->enter = nullptr;
        engine->leave = nullptr;
    }

    // A key event as the window would deliver it.
    static void key(bool down, int32_t code) {
        kit::InputRecord r;
        r.kind = down ? kit::InputRecord::Kind::KeyDown : kit::InputRecord::Kind::KeyUp;
        r.keyCode = code;
        kit::Lib::dispatchInput(r);
    }
};

inline std::filesystem::path fixture(const std::string& name) {
    return std::filesystem::path(CLATTER_SOURCE_DIR) / "tests/fixtures/engine" / name;
}

}  // namespace enginetest
