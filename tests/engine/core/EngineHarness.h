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
#include "engine/core/HeadlessGame.h"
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

// Clattermoor on the headless backend: each test case gets a fresh stage, root sprite and engine,
// with the game's configuration.
class EngineHarness : public HeadlessGame {
protected:
    void SetUp() override { open(); }

    void registerClasses() override {
        scripts::registerAllClasses();  // the game's classes, as the process entry does
        scripts::MyAssets::configure();
    }

    // By default the shipped game is the data set.
    void open(const std::filesystem::path& dataSet = std::filesystem::path(CLATTER_SOURCE_DIR) /
                                                     "game") {
        openGame(dataSet);
    }

    // The game's state and data folder, before the window opens.
    void prepare(const std::filesystem::path& dataSet = std::filesystem::path(CLATTER_SOURCE_DIR) /
                                                        "game") {
        HeadlessGame::prepare(dataSet);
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
};

inline std::filesystem::path fixture(const std::string& name) {
    return std::filesystem::path(CLATTER_SOURCE_DIR) / "tests/fixtures/engine" / name;
}

}  // namespace enginetest
