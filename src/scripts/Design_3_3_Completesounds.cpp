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
    CLATTER_DESIGN_3_3_FIELDS(CLATTER_FIELD_NAME)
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
    c.ctor<int32_t, rt::Value>();
    CLATTER_DESIGN_3_3_FIELDS(CLATTER_FIELD_DESCRIPTION)
}

}  // namespace scripts
