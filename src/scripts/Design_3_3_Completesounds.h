#pragma once
// The scene behaviour of the closing scene: plays back, all at once and each in its own loop, the
// recordings that the six instrument levels left in their game attributes. A level counts as
// played when its recording is a list holding "o". A played level gets a player that steps
// through its recording every 10 ms and plays the level's sound for each 1, 2 or 3 it meets, and a
// rewinder that sends the player back to the start every time the level's time limit has passed.

#include <cstdint>

#include "behavior/SceneScript.h"

namespace scripts {

class Design_3_3_Completesounds : public com::vennic::behavior::SceneScript {
    RT_CLASS(Design_3_3_Completesounds)
public:
    Design_3_3_Completesounds(int32_t placeholder, const rt::Value& engine);

    double _currenttime = 0;  // not used by the playback
    // Play positions of levels 1 and 2.
    double _currentTime1 = 0;
    double _currenttime2 = 0;
    rt::Value _1, _2, _3, _4, _5, _6, _7, _8, _9, _10;  // not used by the playback
    // Play positions of levels 3 to 6.
    double _CT3 = 0;
    double _CT4 = 0;
    double _CT5 = 0;
    double _CT6 = 0;
    double _CT7 = 0, _CT8 = 0, _CT9 = 0, _CT10 = 0;  // not used by the playback

    void init() override;

    struct Level;

private:
    void startPlayer(const Level& level);
    void startRewinder(const Level& level, double limit);
    // One step of the level's player.
    void play(const Level& level);
};

}  // namespace scripts
