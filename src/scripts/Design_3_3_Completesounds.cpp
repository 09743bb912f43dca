#include "scripts/Design_3_3_Completesounds.h"

#include <iterator>
#include <string>

#include "engine/Engine.h"
#include "utils/Utils.h"

namespace scripts {

using com::vennic::Engine;
using com::vennic::behavior::Script;

namespace {
constexpr const char* kUnit = "Design_3_3_Completesounds";
// Plays on the first free channel rather than on a numbered one.
constexpr int32_t kFirstFree = -1;
constexpr int32_t kHalfVolumeChannel = 3;

rt::Value gameAttribute(const char* name) {
    return Engine::engine ? Engine::engine->getGameAttribute(name) : rt::Value();
}

// A recording entry taken as an integer: numbers cut toward zero; texts, empty positions and
// everything else are 0, which no sound answers to.
int32_t asInteger(const rt::Value& entry) {
    return entry.isNumber() ? rt::truncToInt(entry.number()) : 0;
}
}  // namespace

struct Design_3_3_Completesounds::Level {
    const char* recording;  // game attribute of the recording
    const char* limit;      // game attribute of the time limit in seconds
    double Design_3_3_Completesounds::*position;
    const char* positionName;
    int32_t sounds[3];  // the sounds of the values 1, 2 and 3
    int32_t channel;    // kFirstFree or a channel number
};

namespace {
using Self = Design_3_3_Completesounds;
const Self::Level kLevels[] = {
    {"Level1", "Level1_limit", &Self::_currentTime1, "_currentTime1", {1, 10, 5}, 1},
    {"Level 2", "Level2_limit", &Self::_currenttime2, "_currenttime2", {59, 60, 61}, 2},
    {"Level3", "Level3_limit", &Self::_CT3, "_CT3", {49, 50, 51}, kHalfVolumeChannel},
    {"Level4", "level4_limit", &Self::_CT4, "_CT4", {54, 55, 56}, 4},
    {"Level5", "Level5_limit", &Self::_CT5, "_CT5", {74, 75, 66}, kFirstFree},
    {"Level6", "level6_limit", &Self::_CT6, "_CT6", {69, 70, 71}, kFirstFree},
};

// The level's recording is a list that holds "o" (each level appends one per 10 ms once its
// first hit came). A recording that is no list is traced and counts as not played.
bool played(const Self::Level& level) {
    rt::Value recording = gameAttribute(level.recording);
    auto list = recording.as<rt::List>();
    if (!list) {
        rt::trace(kUnit, 0,
                  std::string("The recording \"") + level.recording +
                      "\" is no list: " + rt::toText(recording) + "; it is not played");
        return false;
    }
    return com::vennic::utils::Utils::contains(list, rt::Value("o"));
}
}  // namespace

Design_3_3_Completesounds::Design_3_3_Completesounds(int32_t placeholder, const rt::Value& engine)
    : SceneScript(placeholder, engine) {
    static const char* const kNames[][2] = {
        {"current time", "_currenttime"},
        {"current Time_1", "_currentTime1"},
        {"current time_2", "_currenttime2"},
        {"1", "_1"},
        {"2", "_2"},
        {"3", "_3"},
        {"4", "_4"},
        {"5", "_5"},
        {"6", "_6"},
        {"7", "_7"},
        {"8", "_8"},
        {"9", "_9"},
        {"10", "_10"},
        {"CT3", "_CT3"},
        {"CT4", "_CT4"},
        {"CT5", "_CT5"},
        {"CT6", "_CT6"},
        {"CT7", "_CT7"},
        {"CT8", "_CT8"},
        {"CT9", "_CT9"},
        {"CT10", "_CT10"},
    };
    for (const auto& entry : kNames) nameMap->set(entry[0], rt::Value(entry[1]));
}

void Design_3_3_Completesounds::init() {
    // The played test is made once, from the game attributes as they are now.
    bool isPlayed[std::size(kLevels)];
    for (size_t i = 0; i < std::size(kLevels); ++i) isPlayed[i] = played(kLevels[i]);

    // Players of levels 1 and 2, channel 3 at half volume whatever plays, players of 3 to 6.
    for (size_t i = 0; i < 2; ++i)
        if (isPlayed[i]) startPlayer(kLevels[i]);
    setVolumeForChannel(0.5, kHalfVolumeChannel);
    for (size_t i = 2; i < std::size(kLevels); ++i)
        if (isPlayed[i]) startPlayer(kLevels[i]);

    // Rewinders, after every player, so that in a step with both the player plays first. Level 1
    // rewinds even with a limit of 0 (every step); levels 2 to 6 with a limit of the number 0 play
    // their recording once. A limit that is not a number gives a period of 0.
    for (size_t i = 0; i < std::size(kLevels); ++i) {
        if (!isPlayed[i]) continue;
        rt::Value limit = gameAttribute(kLevels[i].limit);
        bool zero = limit.isNumber() && limit.number() == 0;
        if (i > 0 && zero) continue;
        startRewinder(kLevels[i], limit.isNumber() ? limit.number() : 0);
    }
}

void Design_3_3_Completesounds::startPlayer(const Level& level) {
    runPeriodically(10, fn([this, &level](rt::Value) { play(level); }));
}

void Design_3_3_Completesounds::startRewinder(const Level& level, double limit) {
    runPeriodically(limit * 1000, fn([this, &level](rt::Value) {
                        this->*level.position = 0;
                        propertyChanged(level.positionName, rt::Value(0.0));
                    }));
}

void Design_3_3_Completesounds::play(const Level& level) {
    double& position = this->*level.position;
    position += 1;
    propertyChanged(level.positionName, rt::Value(position));
    // The entry is read afresh from the game attribute for each value it is compared with.
    auto entry = [&level, &position] {
        auto list = gameAttribute(level.recording).as<rt::List>();
        return list ? list->get(rt::truncToInt(position)) : rt::Value();
    };
    for (int32_t value = 1; value <= 3; ++value) {
        if (asInteger(entry()) != value) continue;
        auto sound = getSound(level.sounds[value - 1]);
        if (level.channel == kFirstFree)
            playSound(sound);
        else
            playSoundOnChannel(sound, level.channel);
    }
}

RT_DEFINE_CLASS(Design_3_3_Completesounds, "scripts.Design_3_3_Completesounds",
                com::vennic::behavior::SceneScript) {
    using S = Design_3_3_Completesounds;
    c.ctor<int32_t, rt::Value>();
    c.field("_currenttime", &S::_currenttime);
    c.field("_currentTime1", &S::_currentTime1);
    c.field("_currenttime2", &S::_currenttime2);
    c.field("_1", &S::_1);
    c.field("_2", &S::_2);
    c.field("_3", &S::_3);
    c.field("_4", &S::_4);
    c.field("_5", &S::_5);
    c.field("_6", &S::_6);
    c.field("_7", &S::_7);
    c.field("_8", &S::_8);
    c.field("_9", &S::_9);
    c.field("_10", &S::_10);
    c.field("_CT3", &S::_CT3);
    c.field("_CT4", &S::_CT4);
    c.field("_CT5", &S::_CT5);
    c.field("_CT6", &S::_CT6);
    c.field("_CT7", &S::_CT7);
    c.field("_CT8", &S::_CT8);
    c.field("_CT9", &S::_CT9);
    c.field("_CT10", &S::_CT10);
}

}  // namespace scripts
