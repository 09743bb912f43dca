#pragma once
// A game's data folder played on the headless backend with a manual clock, as a game made on the
// engine runs: the example's class registration (engine classes, the hopper's scripts and its
// configuration class), then the classes a test adds, then the engine, which loads the folder's
// data and its first scene. Frames are 10 ms of game time each; the game's state is put back to
// its start afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "Config.h"
#include "behavior/Script.h"
#include "engine/Data.h"
#include "engine/DefaultAssetLibrary.h"
#include "engine/Engine.h"
#include "kit/app/Lib.h"
#include "kit/assets/Assets.h"
#include "kit/backend/HeadlessBackend.h"
#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"
#include "kit/tween/Tweener.h"
#include "models/GameModel.h"
#include "models/Scene.h"
#include "scripts/ClassList.h"

namespace exampletest {

using com::vennic::Engine;
using com::vennic::behavior::Script;

inline const std::filesystem::path kHopperData =
    std::filesystem::path(CLATTER_SOURCE_DIR) / "examples/hopper/game";
inline const std::filesystem::path kCatcherData =
    std::filesystem::path(CLATTER_SOURCE_DIR) / "tests/fixtures/catcher";

class GameHarness : public ::testing::Test {
protected:
    std::shared_ptr<kit::HeadlessBackend> backend;
    std::shared_ptr<kit::Sprite> root;
    std::shared_ptr<Engine> engine;
    int32_t clock = 0;
    std::optional<std::filesystem::path> previousFolder;

    void TearDown() override { close(); }

    // Starts the game of the data folder; `extraClasses` registers what the test adds (it may
    // replace the configuration class, which the data loader creates by name).
    void open(const std::filesystem::path& dataSet,
              const std::function<void()>& extraClasses = {}) {
        scripts::registerAllClasses();
        if (extraClasses) extraClasses();
        Engine::resetGameState();
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(dataSet);
        Engine::IMG_BASE = "1x";
        DefaultAssetLibrary::install();
        kit::Assets::unloadLibrary("default");
        freshData();
        backend = std::make_shared<kit::HeadlessBackend>();
        kit::Lib::useBackend(backend);
        kit::Lib::open(1280, 720, 65, 0, 0, "test");
        kit::Lib::setTimer([this] { return clock; });
        kit::Tweener::setClock([this] { return clock / 1000.0; });
        root = std::make_shared<kit::Sprite>();
        kit::Lib::current()->addChild(root);
        Engine::stage = kit::Lib::stage();
        engine = std::make_shared<Engine>(root);
    }

    void close() {
        if (!previousFolder) return;
        engine.reset();
        root.reset();
        kit::Lib::shutdown();
        kit::Lib::setTimer({});
        kit::Tweener::setClock({});
        kit::Lib::useBackend(nullptr);
        Engine::resetGameState();
        freshData();
        std::filesystem::current_path(*previousFolder);
        previousFolder.reset();
    }

    static void freshData() {
        com::vennic::Data::instance = nullptr;
        com::vennic::Data::theLoader = nullptr;
        com::vennic::models::GameModel::instance = nullptr;
    }

    // Display frames of 10 ms each; each runs the fixed steps of 10 ms its time allows.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock += 10;
            engine->onUpdate({});
        }
    }

    // Frames until the condition holds; false when it did not within `most` frames.
    bool framesUntil(const std::function<bool()>& done, int most = 1000) {
        for (int i = 0; i < most; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }

    int32_t sceneID() const { return engine->scene ? engine->scene->getID() : -1; }
};

}  // namespace exampletest
