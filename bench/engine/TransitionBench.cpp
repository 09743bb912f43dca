// The main thread's CPU time per frame while each scene transition runs, on GL (SDL's offscreen
// driver with llvmpipe when SDL_VIDEODRIVER=offscreen) and on the software device: the engine's
// frame (its fixed steps and drawing pass, in which the transition redraws its pictures) and the
// frame built from the display list and handed to the device. The scene is 1280 x 720: a
// background colour, a full-screen image and 200 sprites. Each transition is held halfway
// through (pixelize at its block size of 15). "None" is the same frame without a transition.
// On GL, frames come at the display's pace: between two measured frames the driver finishes
// drawing the last one, outside the measured time. Back to back, the next frame would be
// measured while the software rasteriser's threads still fill the last one and take the
// machine's cores from the main thread.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>

#include "AllocCounter.h"
#include "behavior/Script.h"
#include "engine/Data.h"
#include "engine/DefaultAssetLibrary.h"
#include "engine/Engine.h"
#include "graphics/transitions/BlindsTransition.h"
#include "graphics/transitions/BubblesTransition.h"
#include "graphics/transitions/CircleTransition.h"
#include "graphics/transitions/CrossfadeTransition.h"
#include "graphics/transitions/FadeInTransition.h"
#include "graphics/transitions/FadeOutTransition.h"
#include "graphics/transitions/PixelizeTransition.h"
#include "graphics/transitions/RectangleTransition.h"
#include "graphics/transitions/SlideTransition.h"
#include "kit/app/Lib.h"
#include "kit/assets/Assets.h"
#include "kit/backend/HeadlessBackend.h"
#include "kit/backend/SdlBackend.h"
#include "kit/display/Bitmap.h"
#include "kit/display/Shape.h"
#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"
#include "kit/render/Renderer.h"
#include "kit/render/SoftwareDevice.h"
#include "kit/tween/Tweener.h"
#include "models/GameModel.h"
#include "models/Scene.h"
#include "scripts/ClassList.h"
#include "scripts/MyAssets.h"

using com::vennic::Engine;
using com::vennic::behavior::Script;
using com::vennic::graphics::transitions::Transition;

namespace {

constexpr int kW = 1280, kH = 720, kSprites = 200;
constexpr double kDuration = 1000;  // seconds: the transition stays halfway through

struct World {
    kit::SoftwareDevice soft;
    std::shared_ptr<kit::Sprite> root = std::make_shared<kit::Sprite>();
    std::shared_ptr<Engine> engine;
    kit::Renderer renderer;
    int32_t clock = 0;
    std::string error;

    explicit World(bool gl) {
        scripts::MyAssets::configure();
        Engine::resetGameState();
        std::filesystem::current_path(std::filesystem::path(CLATTER_SOURCE_DIR) / "game");
        Engine::IMG_BASE = "1x";
        DefaultAssetLibrary::install();
        // Each world loads the game's data afresh.
        kit::Assets::unloadLibrary("default");
        com::vennic::Data::instance = nullptr;
        com::vennic::Data::theLoader = nullptr;
        com::vennic::models::GameModel::instance = nullptr;
        if (gl)
            kit::Lib::useBackend(kit::makeSdlBackend());
        else
            kit::Lib::useBackend(std::make_shared<kit::HeadlessBackend>(&soft));
        try {
            kit::Lib::open(kW, kH, 65, 0, 152, "bench");
        } catch (const rt::TextError& e) {
            error = e.text();
            return;
        }
        kit::Lib::setTimer([this] { return clock; });
        kit::Tweener::setClock([this] { return clock / 1000.0; });
        kit::Lib::current()->addChild(root);
        Engine::stage = kit::Lib::stage();
        engine = std::make_shared<Engine>(root);
        engine->cleanup();
        engine->scene = std::make_shared<com::vennic::models::Scene>(0, "Bench");
        engine->enter = nullptr;
        kit::Tweener::stopAll();
        engine->transitionLayer->removeChildren();
        buildScene();
    }
    ~World() {
        engine.reset();
        kit::Lib::shutdown();
        kit::Lib::setTimer({});
        kit::Tweener::setClock({});
        kit::Lib::useBackend(nullptr);
    }

    void buildScene() {
        auto g = engine->colorLayer->graphics;
        g->clear();
        g->beginFill(0x336699);
        g->drawRect(0, 0, kW, kH);
        g->endFill();
        auto image = std::make_shared<kit::BitmapData>(kW, kH, true, 0);
        for (int32_t y = 0; y < kH; ++y)
            for (int32_t x = 0; x < kW; ++x)
                image->pixels()[size_t(y) * kW + size_t(x)] =
                    0xFF000000u | uint32_t(x * 255 / kW) << 16 | uint32_t(y * 255 / kH) << 8 | 0x40;
        image->markChanged();
        engine->master->addChild(std::make_shared<kit::Bitmap>(image));
        auto sprite =
            std::make_shared<kit::BitmapData>(32, 32, true, static_cast<int32_t>(0xFFFFCC00u));
        for (int i = 0; i < kSprites; ++i) {
            auto s = std::make_shared<kit::Sprite>();
            auto b = std::make_shared<kit::Bitmap>(sprite);
            s->addChild(b);
            s->x = (i * 97) % (kW - 32);
            s->y = (i * 53) % (kH - 32);
            engine->master->addChild(s);
        }
    }

    // One display frame: the engine's frame, then the display list drawn and shown.
    void frame() {
        clock += 15;
        engine->onUpdate({});
        kit::Backend* b = kit::Lib::backend();
        renderer.renderStage(*kit::Lib::stage(), *b->device(), kW, kH);
        b->present();
    }
};

using Make = std::function<std::shared_ptr<Transition>()>;

void runTransition(benchmark::State& state, bool gl, const Make& make, bool halfway) {
    World w(gl);
    if (!w.engine) {
        state.SkipWithError(("no window: " + w.error).c_str());
        return;
    }
    // No transition: the frame the others are compared with.
    std::shared_ptr<Transition> t = make ? make() : nullptr;
    w.engine->enter = t;
    if (t) t->start();
    if (halfway) w.clock += int32_t(kDuration * 500);
    w.frame();  // warm up: images made, textures uploaded
    w.frame();
    AllocCounter allocs;
    for (auto _ : state) {
        w.frame();
        if (gl) {
            state.PauseTiming();
            glFinish();
            state.ResumeTiming();
        }
    }
    state.counters["allocs/frame"] = allocs.perIteration(state);
    if (t && (!t->isActive() || t->isComplete())) state.SkipWithError("the transition ended early");
}

void registerAll() {
    const double d = kDuration;
    const std::pair<const char*, Make> kinds[] = {
        {"None", nullptr},
        {"FadeIn", [d] { return Script::createFadeIn(d); }},
        {"FadeOut", [d] { return Script::createFadeOut(d); }},
        {"Crossfade", [d] { return Script::createCrossfadeTransition(d); }},
        {"SlideLeft", [d] { return Script::createSlideLeftTransition(d); }},
        {"RectangleIn", [d] { return Script::createRectangleIn(d); }},
        {"CircleIn", [d] { return Script::createCircleIn(d); }},
        {"BubblesIn", [d] { return Script::createBubblesIn(d); }},
        {"BubblesOut", [d] { return Script::createBubblesOut(d); }},
        {"BlindsIn", [d] { return Script::createBlindsIn(d); }},
        {"PixelizeAt15", [d] { return Script::createPixelizeIn(d, 15); }},
    };
    for (bool gl : {true, false}) {
        for (const auto& [name, make] : kinds) {
            const bool halfway = std::string(name) != "PixelizeAt15";
            std::string full = std::string("Transition/") + (gl ? "GL/" : "Software/") + name;
            Make m = make;
            auto* b = benchmark::RegisterBenchmark(
                full.c_str(),
                [gl, m, halfway](benchmark::State& s) { runTransition(s, gl, m, halfway); });
            b->Unit(benchmark::kMillisecond);
            // Software: about a tenth of a second per picture of the scene. GL: each frame is
            // finished outside the measured time (tens of milliseconds on a software rasteriser),
            // so a count keeps the run to minutes rather than a measured half second of frames.
            b->Iterations(gl ? 300 : 5);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    scripts::registerAllClasses();
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
