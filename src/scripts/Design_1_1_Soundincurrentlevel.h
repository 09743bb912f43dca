#pragma once
// The scene behaviour of an instrument level. Space plays the sound of the current lane (Up and
// Down pick one of three lanes), a marker actor crosses the screen while the level's time runs,
// and every hit after the first is recorded at its 10 ms position. When the time limit has passed
// since the first hit, the recording and the limit go into two game attributes and the next scene
// starts. The data files give each copy its sounds, limit, next scene, attribute names, marker
// and lane heights by field name before `init`.
//
// The recording is a list indexed by position: "n" (the starting placeholders), "o" (one per
// 10 ms step after the first hit), the integer 1 to 6 of the custom event played there, or null
// where a number was written past the end of the list.

#include <cstdint>
#include <memory>
#include <string>

#include "behavior/SceneScript.h"
#include "scripts/ScriptFields.h"

namespace com::vennic::models {
class Actor;
class Scene;
class Sound;
}  // namespace com::vennic::models

namespace scripts {

// The fields the data files set by display name: X(type, member, display name[, initial value]).
#define CLATTER_DESIGN_1_1_FIELDS(X)                                                  \
    X(SoundRef, _s1thisscene, "s1 this scene") /* lane 0 */                           \
    X(SoundRef, _s2thisscene, "s2 this scene") /* lane 1 */                           \
    X(SoundRef, _s3thisscene, "s3 this scene") /* lane 2 */                           \
    X(SoundRef, _s4thisscene, "s4 this scene") /* custom event 4 */                   \
    /* When true, the hits after the first are written into the recording. */         \
    X(bool, _Isthissceneloopingthesound, "Is this scene looping the sound")           \
    X(rt::ListRef, _Looplist, "Loop list") /* the recording */                        \
    /* Recording position: +1 per 10 ms step after the first hit and +1 per hit. */   \
    X(double, _Time, "Time")                                                          \
    /* The level's length in seconds, counted from the first hit. */                  \
    X(double, _Scenetimelimit, "Scene time limit")                                    \
    X(SceneRef, _Nextscene, "Next scene")                                             \
    /* Names of the game attributes that receive the recording and the time limit. */ \
    X(std::string, _Whichgameattribute, "Which game attribute")                       \
    X(std::string, _Whichgameattribute2, "Which game attribute 2")                    \
    X(double, _afawfawfawef, "afawfawfawef") /* seconds since `init` */               \
    X(bool, _Hasfirsthit, "Has first hit?")                                           \
    X(SoundRef, _s5, "s5 this scene")          /* custom event 5 */                   \
    X(SoundRef, _s6thisscene, "s6 this scene") /* custom event 6 */                   \
    /* Marker speed in pixels per second: 700 pixels over the time limit. */          \
    X(double, _speed, "speed")                                                        \
    X(ActorRef, _heart, "heart")      /* the marker */                                \
    X(double, _postion, "postion", 1) /* current lane: 0, 1 or 2 */                   \
    X(double, _postion0, "postion 0") /* marker y of lane 0 */                        \
    X(double, _postion1, "postion 1")                                                 \
    X(double, _postion2, "postion 2")

class Design_1_1_Soundincurrentlevel : public com::vennic::behavior::SceneScript {
    RT_CLASS(Design_1_1_Soundincurrentlevel)
public:
    using SoundRef = std::shared_ptr<com::vennic::models::Sound>;
    using SceneRef = std::shared_ptr<com::vennic::models::Scene>;
    using ActorRef = std::shared_ptr<com::vennic::models::Actor>;

    Design_1_1_Soundincurrentlevel(int32_t placeholder, const rt::Value& engine);

    // The fields the data files set by display name.
    CLATTER_DESIGN_1_1_FIELDS(CLATTER_FIELD_MEMBER)

    // Play sound 1 to 6 and record the hit. The Space key calls the first three by lane; all six
    // can also be called by name as messages.
    virtual void _customEvent_s1();
    virtual void _customEvent_s2();
    virtual void _customEvent_s3();
    virtual void _customEvent_s4();
    virtual void _customEvent_s5();
    virtual void _customEvent_s6();
    // Stores the recording (the list itself, not a copy) and the limit in their game attributes
    // and switches to the next scene.
    virtual void _customEvent_nextscene();

    void init() override;

private:
    // The hit of custom event `value` with its sound.
    void hit(int32_t value, const SoundRef& sound);
    // `_Time` + 1, reported to the property's listeners.
    void advanceTime();
    // The marker, or null with one trace line for the script's life.
    com::vennic::models::Actor* heart();
    // Moves the marker to x (horizontal) or y = `to`; a position that is no finite number is
    // refused, with one trace line for the script's life.
    void moveMarker(com::vennic::models::Actor& marker, double to, bool horizontal);
    // The recording, or null with one trace line for the script's life.
    rt::List* recording();

    bool toldNoHeart_ = false;
    bool toldNoRecording_ = false;
    bool toldNoMove_ = false;
};

}  // namespace scripts
