// The example game played the way its program starts it (the kit's window loop, Universal, the
// game's own files) on the headless backend, whose clock moves only as the loop waits: keys go
// down and up at set times of game time, and the run is watched from outside as a player would
// see and hear it: where the hopper is on each frame, which scene shows, and each sound the
// engine's channels start.

#include <gtest/gtest.h>

#include <filesystem>

#include "Walk.h"
#include "behavior/Script.h"
#include "engine/Engine.h"
#include "engine/Universal.h"
#include "kit/app/Lib.h"
#include "kit/backend/HeadlessBackend.h"
#include "kit/display/Stage.h"
#include "kit/events/Event.h"
#include "models/Actor.h"
#include "models/Scene.h"
#include "models/Sound.h"
#include "models/SoundChannel.h"
#include "rt/Function.h"
#include "rt/List.h"
#include "rt/Trace.h"
#include "scripts/ClassList.h"

namespace {

namespace fs = std::filesystem;
using com::vennic::Engine;
using com::vennic::behavior::Script;

const fs::path kGame = fs::path(CLATTER_SOURCE_DIR) / "examples/hopper/game";

// Key codes of the game's controls, and the times of the input (ms of game time).
constexpr int32_t kLeft = 37, kUp = 38, kRight = 39;
constexpr double kHopAt = 1500, kWalkLeftAt = 3000, kWalkRightAt = 3500, kQuitAt = 8500;

// One drawn frame as the player saw it.
struct Frame {
    double ms = 0;
    int32_t scene = -1;   // -1 between scenes
    bool hopper = false;  // the hopper is in the scene
    double x = 0, y = 0, bottom = 0;
    int32_t animationFrame = 0;
    std::string caption;   // the text the scene's caption draws
    int32_t landings = 0;  // as the caption counts them
};

struct SoundStart {
    double ms;
    int channel;
    int32_t sound;
};

struct GameRun {
    std::vector<Frame> frames;
    std::vector<SoundStart> sounds;
    std::vector<rt::TraceCapture::Line> traces;
};

void keyAt(kit::HeadlessBackend& backend, double ms, bool down, int32_t code) {
    kit::InputRecord r;
    r.kind = down ? kit::InputRecord::Kind::KeyDown : kit::InputRecord::Kind::KeyUp;
    r.keyCode = code;
    backend.injectAt(ms, r);
}

// The frame as seen now; the channels' new starts go to `sounds`.
void look(GameRun& r, std::vector<std::shared_ptr<kit::SoundChannel>>& playing) {
    const double now = kit::Lib::getTimer();
    Engine* engine = Engine::engine;
    if (!engine) return;
    Frame f;
    f.ms = now;
    f.scene = engine->scene ? engine->scene->getID() : -1;
    if (f.scene >= 0) {
        rt::ListRef hoppers = Script::getActorsOfType(Script::getActorType(2));
        if (hoppers && hoppers->size() == 1) {
            auto a = hoppers->get(0).as<com::vennic::models::Actor>();
            f.hopper = true;
            f.x = a->getX();
            f.y = a->getY();
            f.bottom = a->getY() + a->getHeight();
            f.animationFrame = a->getCurrentFrame();
        }
        f.caption = rt::toText(Script::getValueForScene("Caption", "_text"));
        f.landings = rt::Conv<int32_t>::from(Script::getValueForScene("Caption", "landings"));
    }
    r.frames.push_back(f);
    playing.resize(engine->channels.size());
    for (size_t i = 0; i < engine->channels.size(); ++i) {
        const auto& channel = *engine->channels[i];
        // Each start makes a new playing instance.
        if (channel.currentSound && channel.currentSound != playing[i] && channel.currentClip)
            r.sounds.push_back({now, static_cast<int>(i), channel.currentClip->ID});
        playing[i] = channel.currentSound;
    }
}

// Plays the game once; every test case reads the same run.
const GameRun& played() {
    static GameRun run = [] {
        GameRun r;
        // As the process entry: the classes, then the window loop. The process has run no game
        // before, so the engine's state is fresh.
        scripts::registerAllClasses();
        auto backend = std::make_shared<kit::HeadlessBackend>();
        backend->setScreen({1280, 720, 96});
        // A hop; a short step to the left, which the left edge stops; then right until the end.
        keyAt(*backend, kHopAt, true, kUp);
        keyAt(*backend, kHopAt + 100, false, kUp);
        keyAt(*backend, kWalkLeftAt, true, kLeft);
        keyAt(*backend, kWalkLeftAt + 300, false, kLeft);
        keyAt(*backend, kWalkRightAt, true, kRight);
        backend->quitAt(kQuitAt);
        kit::Lib::useBackend(backend);

        std::vector<std::shared_ptr<kit::SoundChannel>> playing;
        rt::TraceCapture traces;
        const fs::path previous = fs::current_path();
        kit::Lib::create(
            [&r, &playing] {
                // The process entry's start, from the game's folder in the source tree (the
                // executable's folder holds a copy of it).
                fs::current_path(kGame);
                Universal::main();
                kit::Lib::stage()->addEventListener(
                    kit::Event::ENTER_FRAME,
                    rt::fn([&r, &playing](kit::EventRef) { look(r, playing); }));
            },
            1280, 720, 60, 0, 0, "Hopper");
        r.traces = traces.lines();
        fs::current_path(previous);

        Universal::theEngine.reset();
        kit::Lib::useBackend(nullptr);
        Engine::resetGameState();
        return r;
    }();
    return run;
}

// The last frame before `ms` that showed the hopper.
const Frame& before(const GameRun& r, double ms) {
    const Frame* last = nullptr;
    for (const auto& f : r.frames)
        if (f.ms < ms && f.hopper) last = &f;
    EXPECT_NE(last, nullptr) << "no frame showed the hopper before " << ms;
    static const Frame none{};
    return last ? *last : none;
}

TEST(HopperPlay, FallsWalksHopsAndReachesTheNextScene) {
    const GameRun& r = played();
    ASSERT_FALSE(r.frames.empty());

    // The ground's top is at y 280 (the terrain outline and the grass tiles of row 7).
    const double ground = 280;
    const Frame& start = r.frames.front();
    ASSERT_EQ(start.scene, 0);
    ASSERT_TRUE(start.hopper);
    EXPECT_LT(start.bottom, ground - 100) << "the hopper starts in the air";

    {
        SCOPED_TRACE("it falls onto the ground and stays there, where it was placed");
        const Frame& landed = before(r, kHopAt);
        EXPECT_NEAR(landed.bottom, ground, 1.5);
        EXPECT_NEAR(landed.x, 40, 0.5);
    }
    {
        SCOPED_TRACE("Up lifts it off the ground, and it comes down again");
        double highest = ground;
        for (const auto& f : r.frames)
            if (f.hopper && f.ms > kHopAt && f.ms < kWalkLeftAt)
                highest = std::min(highest, f.bottom);
        EXPECT_LT(highest, ground - 20);
        EXPECT_NEAR(before(r, kWalkLeftAt).bottom, ground, 1.5);
    }
    {
        SCOPED_TRACE("the left edge of the scene stops it");
        for (const auto& f : r.frames)
            if (f.hopper && f.ms < kWalkRightAt) {
                EXPECT_GE(f.x, -3) << f.ms;
            }
    }
    {
        SCOPED_TRACE("Right walks it along the ground");
        const Frame& from = before(r, kWalkRightAt);
        const Frame& later = before(r, kWalkRightAt + 1000);
        EXPECT_NEAR(later.x - from.x, 200, 10);  // 20 physics units a second, 10 pixels each
        EXPECT_NEAR(later.bottom, ground, 1.5);
    }
    {
        SCOPED_TRACE("its sprite shows both frames of its animation");
        bool seen[2] = {false, false};
        for (const auto& f : r.frames)
            if (f.hopper && f.animationFrame >= 0 && f.animationFrame < 2)
                seen[f.animationFrame] = true;
        EXPECT_TRUE(seen[0] && seen[1]);
    }
    {
        SCOPED_TRACE("each landing is heard on the bump channel and counted by the caption");
        ASSERT_EQ(r.sounds.size(), 2u);
        for (const auto& s : r.sounds) {
            EXPECT_EQ(s.sound, 4);
            EXPECT_EQ(s.channel, hopper::Walk::BUMP_CHANNEL);
        }
        EXPECT_LT(r.sounds[0].ms, kHopAt);
        EXPECT_GT(r.sounds[1].ms, kHopAt);
        EXPECT_LT(r.sounds[1].ms, kWalkLeftAt);
        EXPECT_EQ(before(r, kHopAt).landings, 1);
        EXPECT_EQ(before(r, kWalkRightAt).landings, 2);
    }
    {
        SCOPED_TRACE("reaching the right edge fades over to scene 1");
        std::vector<int32_t> shown;
        for (const auto& f : r.frames)
            if (f.scene >= 0 && (shown.empty() || shown.back() != f.scene))
                shown.push_back(f.scene);
        EXPECT_EQ(shown, (std::vector<int32_t>{0, 1}));
        EXPECT_EQ(r.frames.front().caption, "Left, Right: walk.  Up: hop.  Walk to the right.");
        EXPECT_EQ(r.frames.back().caption, "Home at last.");
        double left = 0, entered = 0;
        for (const auto& f : r.frames) {
            if (f.scene == 0 && f.hopper) left = f.ms;
            if (f.scene == 1 && entered == 0) entered = f.ms;
        }
        EXPECT_GE(before(r, left + 1).x, 640 - 24);
        EXPECT_GT(entered, left);
        EXPECT_LT(entered, kQuitAt);
        EXPECT_FALSE(r.frames.back().hopper);
    }
    {
        SCOPED_TRACE(
            "nothing traced but the start's report of the screen, its atlas and the switch");
        for (const auto& t : r.traces) {
            bool expected = t.unit == "Universal" || t.message == "Load Atlas: 0" ||
                            t.message == "Switching to scene 1";
            EXPECT_TRUE(expected) << t.unit << ": " << t.message;
        }
    }
}

}  // namespace
