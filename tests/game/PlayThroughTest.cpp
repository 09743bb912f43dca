// The whole game, title to credits, started the way the process starts it (the kit's window loop,
// `Universal`, the game's own files) on the headless backend: its clock moves only as the loop
// waits, so the run is the same every time, and the input of playthrough.timeline arrives at its
// times as real events would. The run is watched from outside: the traces, the scene on each
// frame, and every sound the mixer starts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "Timeline.h"
#include "behavior/Script.h"
#include "engine/Data.h"
#include "engine/DefaultAssetLibrary.h"
#include "engine/Engine.h"
#include "engine/Universal.h"
#include "engine/data/FreshData.h"
#include "kit/app/Lib.h"
#include "kit/assets/Assets.h"
#include "kit/backend/HeadlessBackend.h"
#include "kit/display/Stage.h"
#include "kit/events/Event.h"
#include "kit/sound/Mixer.h"
#include "models/GameModel.h"
#include "models/Scene.h"
#include "models/SoundChannel.h"
#include "rt/Function.h"
#include "rt/List.h"
#include "rt/Trace.h"
#include "scripts/ClassList.h"
#include "scripts/MyAssets.h"

namespace {

namespace fs = std::filesystem;
using com::vennic::Engine;
using com::vennic::behavior::Script;

const fs::path kSource = CLATTER_SOURCE_DIR;

using timeline::Step;

// What the run left to look at.
struct Started {
    double ms;
    int32_t sound;  // the resource id, from the file name "sound-<id>.ogg"
    double volume;
    int32_t loops;
};

struct SceneSpan {
    int32_t id;
    double from;  // the first frame that showed it
};

struct GameRun {
    std::vector<Step> timeline;
    std::vector<Started> sounds;
    std::vector<SceneSpan> scenes;
    std::vector<rt::TraceCapture::Line> traces;
    std::map<std::string, rt::Value> attributes;
    std::vector<fs::path> storedAfterPlay;
    bool saveRoundTrips = false;
    std::string saveMismatch;
};

int32_t soundIdOf(const std::string& file) {
    auto name = fs::path(file).stem().string();  // sound-<id>
    auto dash = name.rfind('-');
    return dash == std::string::npos ? -1 : std::atoi(name.c_str() + dash + 1);
}

// Plays the game once through; every test case reads the same run.
const GameRun& playedGame() {
    static GameRun run = [] {
        GameRun r;
        r.timeline = timeline::read(kSource / "tests/game/playthrough.timeline");
        fs::path store = fs::temp_directory_path() / ("clatter-play-" + std::to_string(::getpid()));
        fs::remove_all(store);
        fs::create_directories(store);
        ::setenv("CLATTER_STORE_DIR", store.c_str(), 1);

        scripts::registerAllClasses();
        Engine::resetGameState();
        testdata::freshData();

        auto backend = std::make_shared<kit::HeadlessBackend>();
        backend->setScreen({1280, 720, 96});
        timeline::schedule(*backend, r.timeline);
        kit::Lib::useBackend(backend);

        kit::Mixer::shared().observeStarts(
            [&r](const std::string& name, double volume, int32_t loops) {
                r.sounds.push_back({double(kit::Lib::getTimer()), soundIdOf(name), volume, loops});
            });
        rt::TraceCapture traces;
        // The process entry's start, with the game's folder of the source tree as the working
        // directory (the executable's folder holds a copy of it).
        fs::path previous = fs::current_path();
        kit::Lib::create(
            [&r] {
                fs::current_path(kSource / "game");
                Universal::main();
                kit::Lib::stage()->addEventListener(
                    kit::Event::ENTER_FRAME, rt::fn([&r](kit::EventRef) {
                        auto engine = Engine::engine;
                        int32_t id = engine && engine->scene ? engine->scene->getID() : -1;
                        if (r.scenes.empty() || r.scenes.back().id != id)
                            r.scenes.push_back({id, double(kit::Lib::getTimer())});
                    }));
            },
            1280, 720, 60, 0, 0, "Clattermoor");
        kit::Mixer::shared().observeStarts({});
        r.traces = traces.lines();
        fs::current_path(previous);

        if (auto engine = Engine::engine; engine && engine->gameAttributes)
            for (const auto& [name, value] : engine->gameAttributes->entries())
                r.attributes[name] = value;
        for (const auto& f : fs::recursive_directory_iterator(store))
            r.storedAfterPlay.push_back(f.path());

        // The end state saved and loaded back gives the same values, of the same kinds.
        bool saved = false, loaded = false;
        Script::saveGame("playthrough", rt::fn([&saved](bool ok) { saved = ok; }));
        for (const auto& [name, value] : r.attributes)
            Engine::engine->setGameAttribute(name, rt::Value());
        Script::loadGame("playthrough", rt::fn([&loaded](bool ok) { loaded = ok; }));
        r.saveRoundTrips = saved && loaded;
        for (const auto& [name, value] : r.attributes) {
            rt::Value back = Engine::engine->getGameAttribute(name);
            if (rt::toText(back) != rt::toText(value) || back.rep().index() != value.rep().index())
                r.saveMismatch +=
                    name + ": " + rt::toText(value) + " -> " + rt::toText(back) + "\n";
            auto a = value.as<rt::List>();
            auto b = back.as<rt::List>();
            for (int i = 0; a && b && i < a->size() && i < b->size(); ++i)
                if (a->get(i).rep().index() != b->get(i).rep().index())
                    r.saveMismatch += name + "[" + std::to_string(i) + "] changed kind\n";
        }

        Universal::theEngine.reset();
        kit::Lib::useBackend(nullptr);
        Engine::resetGameState();
        fs::remove_all(store);
        ::unsetenv("CLATTER_STORE_DIR");
        return r;
    }();
    return run;
}

// Times of the Space presses that fall within [from, to).
std::vector<double> spacesBetween(const GameRun& r, double from, double to) {
    std::vector<double> out;
    for (const auto& s : r.timeline)
        if ((s.what == "press" || s.what == "down") && s.key == "space" && s.ms >= from &&
            s.ms < to)
            out.push_back(s.ms);
    return out;
}

double sceneStart(const GameRun& r, int32_t id) {
    for (const auto& s : r.scenes)
        if (s.id == id) return s.from;
    return NAN;
}

double sceneEnd(const GameRun& r, int32_t id) {
    for (size_t i = 0; i + 1 < r.scenes.size(); ++i)
        if (r.scenes[i].id == id) return r.scenes[i + 1].from;
    return INFINITY;
}

std::vector<Started> soundsBetween(const GameRun& r, double from, double to) {
    std::vector<Started> out;
    for (const auto& s : r.sounds)
        if (s.ms >= from && s.ms < to) out.push_back(s);
    return out;
}

// The six levels in the order they are played: scene, recording, limit, the sounds of values 1-3.
struct Level {
    int32_t scene;
    const char* recording;
    const char* limit;
    int32_t sounds[3];
};
const Level kLevels[] = {
    {0, "Level1", "Level1_limit", {1, 10, 5}},   {3, "Level 2", "Level2_limit", {59, 60, 61}},
    {2, "Level3", "Level3_limit", {49, 50, 51}}, {5, "Level4", "level4_limit", {54, 55, 56}},
    {7, "Level5", "Level5_limit", {74, 75, 66}}, {6, "Level6", "level6_limit", {69, 70, 71}},
};
// Lanes of the hits of each level's input: Space (lane 1, the first hit, not recorded), Space,
// Up, Space, Up (stays at lane 0), Down, Down, Space, held Space.
const int kRecordedValues[] = {2, 1, 3, 3};

TEST(PlayThrough, TitleToCredits) {
    const GameRun& r = playedGame();

    {
        SCOPED_TRACE("the scenes, in the order of play");
        std::vector<std::string> switches;
        for (const auto& t : r.traces)
            if (t.message.rfind("Switching to scene ", 0) == 0)
                switches.push_back(t.message.substr(19));
        EXPECT_EQ(switches,
                  (std::vector<std::string>{"0", "3", "2", "5", "7", "6", "8", "9", "10"}));
        std::vector<int32_t> shown;
        for (const auto& s : r.scenes)
            if (s.id >= 0) shown.push_back(s.id);
        EXPECT_EQ(shown, (std::vector<int32_t>{4, 0, 3, 2, 5, 7, 6, 8, 9, 10}));
    }
    {
        SCOPED_TRACE("nothing traced but the start's report of the screen and the switches");
        bool started = false;
        for (const auto& t : r.traces) {
            bool switching = t.message.rfind("Switching to scene ", 0) == 0;
            started = started || switching;
            bool expected =
                switching || t.message == "Load Atlas: 0" || (!started && t.unit == "Universal");
            EXPECT_TRUE(expected) << t.unit << ": " << t.message;
        }
    }
    {
        SCOPED_TRACE("the title's music loops until Space");
        auto title = soundsBetween(r, 0, sceneEnd(r, 4));
        ASSERT_EQ(title.size(), 1u);
        EXPECT_EQ(title[0].sound, 79);
        EXPECT_GT(title[0].loops, 1000);
        EXPECT_DOUBLE_EQ(title[0].volume, 0.5);
    }
    for (const auto& level : kLevels) {
        SCOPED_TRACE(std::string("level ") + level.recording);
        double from = sceneStart(r, level.scene), to = sceneEnd(r, level.scene);
        ASSERT_TRUE(std::isfinite(from) && std::isfinite(to));
        auto spaces = spacesBetween(r, from, to);
        auto sounds = soundsBetween(r, from, to);
        ASSERT_EQ(spaces.size(), 5u);
        ASSERT_EQ(sounds.size(), 5u);
        // Each Space is heard within 25 ms, with the sound of its lane.
        const int lanes[] = {1, 1, 0, 2, 2};
        for (size_t i = 0; i < spaces.size(); ++i) {
            EXPECT_GE(sounds[i].ms, spaces[i]);
            EXPECT_LE(sounds[i].ms, spaces[i] + 25) << "Space " << i;
            EXPECT_EQ(sounds[i].sound, level.sounds[lanes[i]]) << "Space " << i;
        }
        // The level ends 16 s after its first hit.
        EXPECT_NEAR(to - sounds[0].ms, 16000, 40);
        EXPECT_EQ(rt::toText(r.attributes.at(level.limit)), "16");

        // The recording: each later hit's value at the steps since the first hit plus the hits so
        // far; "n" before and "o" after.
        auto list = r.attributes.at(level.recording).as<rt::List>();
        ASSERT_NE(list, nullptr);
        std::vector<std::pair<int, int>> values;  // index, value
        for (int i = 0; i < list->size(); ++i) {
            rt::Value v = list->get(i);
            if (v.isInt()) {
                values.emplace_back(i, v.asInt());
            } else {
                ASSERT_TRUE(v.isText()) << i;
                EXPECT_EQ(v.asText(), i < 44 ? "n" : "o") << i;
            }
        }
        ASSERT_EQ(values.size(), 4u);
        for (size_t k = 0; k < values.size(); ++k) {
            double steps = (sounds[k + 1].ms - sounds[0].ms) / 10.0;
            EXPECT_NEAR(values[k].first, steps + double(k + 2), 2.0) << "hit " << k + 1;
            EXPECT_EQ(values[k].second, kRecordedValues[k]) << "hit " << k + 1;
        }
        EXPECT_GT(list->size(), 44 + 1600 - 5);  // an "o" every step of the 16 s
    }
    {
        SCOPED_TRACE("FINAL plays back the recordings, then Space after the lock ends it");
        double from = sceneStart(r, 8), to = sceneEnd(r, 8);
        auto spaces = spacesBetween(r, from, to);
        ASSERT_EQ(spaces.size(), 2u);
        EXPECT_LT(spaces[0] - from, 2000);  // the first comes while Space is locked
        EXPECT_GT(spaces[1] - from, 2000);
        auto sounds = soundsBetween(r, from, to);
        std::vector<Started> playback, rest;
        for (const auto& s : sounds) (s.ms < spaces[1] ? playback : rest).push_back(s);
        // Every recorded value whose position falls before the second Space, at its position.
        size_t expected = 0;
        for (const auto& level : kLevels) {
            auto list = r.attributes.at(level.recording).as<rt::List>();
            for (int i = 1; list && i < list->size(); ++i) {
                rt::Value v = list->get(i);
                if (!v.isInt() || v.asInt() < 1 || v.asInt() > 3) continue;
                double at = from + 10.0 * i;
                if (at >= spaces[1] - 20) continue;
                ++expected;
                int32_t id = level.sounds[v.asInt() - 1];
                auto hit = std::find_if(playback.begin(), playback.end(), [&](const Started& s) {
                    return s.sound == id && std::fabs(s.ms - at) <= 30;
                });
                ASSERT_NE(hit, playback.end())
                    << level.recording << " value " << v.asInt() << " at " << i;
                EXPECT_DOUBLE_EQ(hit->volume, level.scene == 2 ? 0.5 : 1.0) << id;
            }
        }
        EXPECT_GE(expected, 12u);  // two values of each level within the scene's three seconds
        EXPECT_EQ(playback.size(), expected);
        // The Space after the lock: everything stops, and 76 plays at master volume 2.
        ASSERT_FALSE(rest.empty());
        EXPECT_EQ(rest[0].sound, 76);
        EXPECT_LE(rest[0].ms - spaces[1], 35);
        EXPECT_DOUBLE_EQ(rest[0].volume, 2.0);
    }
    {
        SCOPED_TRACE("Final 2 and the credits");
        double nine = sceneStart(r, 9), ten = sceneStart(r, 10);
        auto sounds9 = soundsBetween(r, nine, ten);
        ASSERT_EQ(sounds9.size(), 1u);
        EXPECT_EQ(sounds9[0].sound, 69);
        EXPECT_NEAR(sounds9[0].ms - nine, 8000, 40);
        EXPECT_NEAR(ten - nine, 11000, 60);
        auto sounds10 = soundsBetween(r, ten, INFINITY);
        ASSERT_EQ(sounds10.size(), 1u);
        EXPECT_EQ(sounds10[0].sound, 80);
    }
    {
        SCOPED_TRACE("nothing is saved by play; a save of the end state loads back alike");
        EXPECT_TRUE(r.storedAfterPlay.empty()) << r.storedAfterPlay.front();
        EXPECT_TRUE(r.saveRoundTrips);
        EXPECT_EQ(r.saveMismatch, "");
    }
}

}  // namespace
