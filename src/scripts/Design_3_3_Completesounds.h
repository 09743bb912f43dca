#pragma once
// The scene behaviour of the closing scene: plays back, all at once and each in its own loop, the
// recordings that the six instrument levels left in their game attributes. A level counts as
// played when its recording is a list holding "o". A played level gets a player that steps
// through its recording every 10 ms and plays the level's sound for each 1, 2 or 3 it meets, and a
// rewinder that sends the player back to the start every time the level's time limit has passed.

#include <cstdint>

#include "behavior/SceneScript.h"
#include "scripts/ScriptFields.h"

namespace scripts {

// The fields the data files set by display name: X(type, member, display name).
#define CLATTER_DESIGN_3_3_FIELDS(X)                                                   \
    X(double, _currenttime, "current time") /* not used by the playback */             \
    /* Play positions of levels 1 and 2. */                                            \
    X(double, _currentTime1, "current Time_1")                                         \
    X(double, _currenttime2, "current time_2")                                         \
    /* _1 to _10: not used by the playback. */                                         \
    X(rt::Value, _1, "1")                                                              \
    X(rt::Value, _2, "2")                                                              \
    X(rt::Value, _3, "3")                                                              \
    X(rt::Value, _4, "4")                                                              \
    X(rt::Value, _5, "5")                                                              \
    X(rt::Value, _6, "6")                                                              \
    X(rt::Value, _7, "7")                                                              \
    X(rt::Value, _8, "8")                                                              \
    X(rt::Value, _9, "9")                                                              \
    X(rt::Value, _10, "10")                                                            \
    /* Play positions of levels 3 to 6; _CT7 to _CT10 are not used by the playback. */ \
    X(double, _CT3, "CT3")                                                             \
    X(double, _CT4, "CT4")                                                             \
    X(double, _CT5, "CT5")                                                             \
    X(double, _CT6, "CT6")                                                             \
    X(double, _CT7, "CT7")                                                             \
    X(double, _CT8, "CT8")                                                             \
    X(double, _CT9, "CT9")                                                             \
    X(double, _CT10, "CT10")

class Design_3_3_Completesounds : public com::vennic::behavior::SceneScript {
    RT_CLASS(Design_3_3_Completesounds)
public:
    Design_3_3_Completesounds(int32_t placeholder, const rt::Value& engine);

    // The fields the data files set by display name.
    CLATTER_DESIGN_3_3_FIELDS(CLATTER_FIELD_MEMBER)

    void init() override;

    struct Level;

private:
    void startPlayer(const Level& level);
    void startRewinder(const Level& level, double limit);
    // One step of the level's player.
    void play(const Level& level);
};

}  // namespace scripts
