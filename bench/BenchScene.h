#pragma once
// Pieces the engine benchmarks share: an engine on the headless backend over the shipped game's
// data, a render device that draws nothing, scenes held in memory, and actor types whose strips
// are made here.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Data.h"
#include "engine/DefaultAssetLibrary.h"
#include "engine/Engine.h"
#include "graphics/transitions/Transition.h"
#include "kit/app/Lib.h"
#include "kit/assets/Assets.h"
#include "kit/backend/HeadlessBackend.h"
#include "kit/display/BitmapData.h"
#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"
#include "kit/render/RenderDevice.h"
#include "kit/tween/Tweener.h"
#include "models/GameModel.h"
#include "models/Scene.h"
#include "models/actor/ActorType.h"
#include "models/actor/Animation.h"
#include "models/actor/Sprite.h"
#include "physics2d/dynamics/P2BodyDef.h"
#include "rt/TextError.h"
#include "scripts/ClassList.h"
#include "scripts/MyAssets.h"

namespace bench {

using com::vennic::Data;
using com::vennic::Engine;
using com::vennic::models::GameModel;
using com::vennic::models::Scene;

constexpr int32_t kWidth = 1280, kHeight = 720;

class NullDevice : public kit::RenderDevice {
public:
    void begin(kit::BitmapData*, int32_t, int32_t, bool, uint32_t) override {}
    void draw(const kit::FrameData& f) override { benchmark::DoNotOptimize(f.vertices.data()); }
    void end() override {}
};

// A scene whose description and tile file are held in memory.
class MemoryScene : public Scene {
public:
    MemoryScene(int32_t id, std::string xml, std::vector<uint8_t> tiles = {})
        : Scene(id, "Bench " + std::to_string(id)),
          xml_(std::move(xml)),
          tiles_(std::move(tiles)) {}
    void load() override {
        loadFrom(xml_, tiles_.empty() ? nullptr : &tiles_, "scene-" + std::to_string(ID) + ".xml");
    }

private:
    std::string xml_;
    std::vector<uint8_t> tiles_;
};

inline long residentKB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

// The engine, begun on the game's data in the game folder, with a clock the benchmark moves.
struct GameEngine {
    std::filesystem::path previous = std::filesystem::current_path();
    std::shared_ptr<kit::HeadlessBackend> backend = std::make_shared<kit::HeadlessBackend>();
    std::shared_ptr<kit::Sprite> root = std::make_shared<kit::Sprite>();
    std::shared_ptr<Engine> engine;
    int32_t clock = 0;
    // Why the window did not open (the engine is then null).
    std::string error;

    GameEngine() : GameEngine(nullptr) {}
    // On the given window backend (the SDL one, say) instead of the headless one.
    explicit GameEngine(const std::shared_ptr<kit::Backend>& window) {
        scripts::registerAllClasses();
        scripts::MyAssets::configure();
        std::filesystem::current_path(std::filesystem::path(CLATTER_SOURCE_DIR) / "game");
        Engine::resetGameState();
        Engine::IMG_BASE = "1x";
        DefaultAssetLibrary::install();
        kit::Assets::unloadLibrary("default");
        Data::instance = nullptr;
        Data::theLoader = nullptr;
        GameModel::instance = nullptr;
        if (window)
            kit::Lib::useBackend(window);
        else
            kit::Lib::useBackend(backend);
        try {
            kit::Lib::open(kWidth, kHeight, 65, 0, 152, "bench");
        } catch (const rt::TextError& e) {
            error = e.text();
            return;
        }
        kit::Lib::setTimer([this] { return clock; });
        kit::Lib::current()->addChild(root);
        Engine::stage = kit::Lib::stage();
        engine = std::make_shared<Engine>(root);
        // No start-of-play fade: its cover leaves the screen too.
        if (engine->enter) engine->enter->cleanup();
        engine->enter = nullptr;
        kit::Tweener::stopAll();
    }
    ~GameEngine() {
        engine.reset();
        kit::Lib::shutdown();
        kit::Lib::setTimer({});
        kit::Lib::useBackend(nullptr);
        Engine::resetGameState();
        Data::instance = nullptr;
        Data::theLoader = nullptr;
        GameModel::instance = nullptr;
        com::vennic::models::actor::Animation::allAnimations.clear();
        std::filesystem::current_path(previous);
    }

    // One display frame of the given length.
    void frame(int32_t ms) {
        clock += ms;
        engine->onUpdate({});
    }
};

// An actor type whose sprite has one strip of 32 x 32 frames, each frame its own colour, entered
// in the data loader's resources (the sprite under `id`, the type under `id` + 1). Physics mode
// 0 types get a kinematic body, as the game's actor types have.
inline std::shared_ptr<com::vennic::models::actor::ActorType> stripType(int32_t id, int32_t frames,
                                                                        bool sync,
                                                                        int32_t physicsMode,
                                                                        int32_t groupID) {
    using namespace com::vennic::models::actor;
    auto sprite = std::make_shared<Sprite>(id, -1, "Strip " + std::to_string(id), 32, 32, 0);
    auto strip = Animation::create(0, "0", id, {}, {}, true, sync, 32 * frames, 32, 16, 16,
                                   std::vector<int32_t>(static_cast<size_t>(frames), 100), frames,
                                   frames, 1, -1);
    strip->imgData = std::make_shared<kit::BitmapData>(32 * frames, 32, true, 0);
    for (int32_t i = 0; i < frames; ++i)
        strip->imgData->fillRect(
            kit::Rectangle(32 * i, 0, 32, 32),
            static_cast<int32_t>(0xFF000000u | (0x40u * (i + 1)) << ((id % 3) * 8)));
    sprite->animations[0] = strip;
    auto body = std::make_shared<physics2d::dynamics::P2BodyDef>();
    body->type = 1;  // kinematic
    auto type = std::make_shared<ActorType>(id + 1, -1, "Strip type " + std::to_string(id), groupID,
                                            id, nullptr, body, physicsMode, false, true, true);
    Data::get()->resources[id] = sprite;
    Data::get()->resources[id + 1] = type;
    return type;
}

}  // namespace bench
