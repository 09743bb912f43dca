#pragma once
// Any game on the engine on the headless backend with a manual clock, started as the process
// entry starts it, from its own classes and data folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/Data.h"
#include "engine/DefaultAssetLibrary.h"
#include "engine/Engine.h"
#include "engine/data/FreshData.h"
#include "kit/app/Lib.h"
#include "kit/assets/Assets.h"
#include "kit/backend/Backend.h"
#include "kit/backend/HeadlessBackend.h"
#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"
#include "kit/tween/Tweener.h"
#include "models/GameModel.h"

namespace enginetest {

using com::vennic::Engine;
using testdata::freshData;

// The current directory for the lifetime of the object.
struct InFolder {
    std::filesystem::path previous = std::filesystem::current_path();
    explicit InFolder(const std::filesystem::path& p) { std::filesystem::current_path(p); }
    ~InFolder() { std::filesystem::current_path(previous); }
};

// A game on the headless backend with a manual clock, started as the process entry starts it:
// the program's classes (registerClasses, each game's own), the data folder as the working
// directory with a fresh catalogue, data loader and game model, the engine's window, then the
// engine, which loads the data and its first scene. close() puts the game's state back to its
// start.
class HeadlessGame : public ::testing::Test {
protected:
    std::shared_ptr<kit::HeadlessBackend> backend;
    std::shared_ptr<kit::Sprite> root;
    std::shared_ptr<Engine> engine;
    int32_t clock = 0;
    std::optional<InFolder> folder;

    void TearDown() override { close(); }

    // What the process entry registers before anything starts.
    virtual void registerClasses() = 0;

    // The engine loads its data when it begins.
    void openGame(const std::filesystem::path& dataSet) {
        prepare(dataSet);
        backend = std::make_shared<kit::HeadlessBackend>();
        kit::Lib::useBackend(backend);
        kit::Lib::open(1280, 720, 65, 0, 152, "Clattermoor");
        startEngine();
    }

    // The game's state and data folder, before the window opens.
    void prepare(const std::filesystem::path& dataSet) {
        registerClasses();
        Engine::resetGameState();
        folder.emplace(dataSet);
        Engine::IMG_BASE = "1x";  // what start-up chooses for this window
        DefaultAssetLibrary::install();
        kit::Assets::unloadLibrary("default");
        freshData();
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
        if (!folder) return;
        engine.reset();
        root.reset();
        kit::Lib::shutdown();
        kit::Lib::setTimer({});
        kit::Tweener::setClock({});
        kit::Lib::useBackend(nullptr);
        Engine::resetGameState();
        freshData();
        folder.reset();
    }

    // One display frame ms milliseconds after the previous one.
    void frame(int32_t ms) {
        clock += ms;
        engine->onUpdate({});
    }

    // A key event as the window would deliver it.
    static void key(bool down, int32_t code) {
        kit::InputRecord r;
        r.kind = down ? kit::InputRecord::Kind::KeyDown : kit::InputRecord::Kind::KeyUp;
        r.keyCode = code;
        kit::Lib::dispatchInput(r);
    }
};

}  // namespace enginetest
