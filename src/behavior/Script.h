#pragma once
// Base of every behaviour script and home of the scripting API. What stands here so far are the
// statics that the engine writes and reads, and the registration of key listeners.

#include <cstdint>
#include <optional>
#include <string>

#include "rt/Runtime.h"

namespace com::vennic {
class Engine;
}

namespace com::vennic::models {
class Sound;
}

namespace com::vennic::graphics::transitions {
class BlindsTransition;
class BubblesTransition;
class CircleTransition;
class CrossfadeTransition;
class FadeInTransition;
class FadeOutTransition;
class PixelizeTransition;
class RectangleTransition;
class SlideTransition;
}  // namespace com::vennic::graphics::transitions

namespace com::vennic::behavior {

class Script : public rt::Object {
    RT_CLASS(Script)
public:
    Script() = default;

    // The engine, set by the engine's constructor before anything can use it.
    static Engine* engine;
    // Number of sound channels the engine creates.
    static constexpr int32_t CHANNELS = 32;
    // The top, middle and bottom interactive layer where a layer is asked for by position.
    static constexpr int32_t FRONT = 0, MIDDLE = 1, BACK = 2;
    // Mouse position in game pixels at the last press and the last release seen by a step.
    static double mpx, mpy, mrx, mry;
    static rt::Value lastCreatedActor, lastCreatedJoint, lastCreatedRegion,
        lastCreatedTerrainRegion;

    // Scene x of the view's left edge (y of its top edge) in game pixels.
    static double getScreenX();
    static double getScreenY();

    // Adds func to the engine's key listeners of the control named key; each such listener is
    // called with (pressed, released) in every step in which the control was pressed or released.
    void addKeyStateListener(const std::string& key, const rt::FunctionRef& func);

    static void resetStatics();

    // ---- sound and music ----
    // Channel numbers run from 0 to CHANNELS - 1. A function given another number does nothing
    // (and traces it); the two that read a channel answer 0.
    // Muting is not supported: both leave every sound as it is.
    static void mute();
    static void unmute();
    // The sound resource of that id (none when the id names no sound), or the first one in id
    // order whose name is exactly soundName.
    static std::shared_ptr<models::Sound> getSound(int32_t soundID);
    static std::shared_ptr<models::Sound> getSoundByName(const std::string& soundName);
    // Plays (loops) the clip on the first free channel; traces when all 32 are busy.
    static void playSound(const std::shared_ptr<models::Sound>& clip);
    static void loopSound(const std::shared_ptr<models::Sound>& clip);
    // Replace what the channel plays, free or not.
    static void playSoundOnChannel(const std::shared_ptr<models::Sound>& clip, int32_t channelNum);
    static void loopSoundOnChannel(const std::shared_ptr<models::Sound>& clip, int32_t channelNum);
    static void stopSoundOnChannel(int32_t channelNum);
    static void pauseSoundOnChannel(int32_t channelNum);
    static void resumeSoundOnChannel(int32_t channelNum);
    static void setVolumeForChannel(double volume, int32_t channelNum);
    static void stopAllSounds();
    // Sets the master volume (unclamped) and reapplies every channel's own volume under it.
    static void setVolumeForAllSounds(double volume);
    // Fades to full level or to silence over `time` seconds.
    static void fadeInSoundOnChannel(int32_t channelNum, double time);
    static void fadeOutSoundOnChannel(int32_t channelNum, double time);
    static void fadeInForAllSounds(double time);
    static void fadeOutForAllSounds(double time);
    // Milliseconds: the position of what the channel plays, the length of what it last started,
    // the length of the clip's loaded sound; 0 when there is none.
    static double getPositionForChannel(int32_t channelNum);
    static double getSoundLengthForChannel(int32_t channelNum);
    static double getSoundLength(const std::shared_ptr<models::Sound>& clip);
    // Enters the functions above in the class description, each with its fixed arity.
    static void describeSoundFunctions(rt::ClassBuilder<Script>& c);

    // ---- transition makers ----
    // Each returns a new transition and does nothing else; it takes effect when given to a scene
    // switch. Durations are seconds; a colour left out (or null) is opaque black, a pixel size
    // left out 15.
    static std::shared_ptr<graphics::transitions::PixelizeTransition> createPixelizeOut(
        double duration, std::optional<int32_t> pixelSize = std::nullopt);
    static std::shared_ptr<graphics::transitions::PixelizeTransition> createPixelizeIn(
        double duration, std::optional<int32_t> pixelSize = std::nullopt);
    static std::shared_ptr<graphics::transitions::BubblesTransition> createBubblesOut(
        double duration, std::optional<int32_t> color = std::nullopt);
    static std::shared_ptr<graphics::transitions::BubblesTransition> createBubblesIn(
        double duration, std::optional<int32_t> color = std::nullopt);
    static std::shared_ptr<graphics::transitions::BlindsTransition> createBlindsOut(
        double duration, std::optional<int32_t> color = std::nullopt);
    static std::shared_ptr<graphics::transitions::BlindsTransition> createBlindsIn(
        double duration, std::optional<int32_t> color = std::nullopt);
    static std::shared_ptr<graphics::transitions::RectangleTransition> createRectangleOut(
        double duration, std::optional<int32_t> color = std::nullopt);
    static std::shared_ptr<graphics::transitions::RectangleTransition> createRectangleIn(
        double duration, std::optional<int32_t> color = std::nullopt);
    // On the engine's master layer and colour layer.
    static std::shared_ptr<graphics::transitions::SlideTransition> createSlideTransition(
        double duration, const std::string& direction);
    static std::shared_ptr<graphics::transitions::SlideTransition> createSlideUpTransition(double duration);
    static std::shared_ptr<graphics::transitions::SlideTransition> createSlideDownTransition(double duration);
    static std::shared_ptr<graphics::transitions::SlideTransition> createSlideLeftTransition(double duration);
    static std::shared_ptr<graphics::transitions::SlideTransition> createSlideRightTransition(double duration);
    // Pictures the engine's root sprite.
    static std::shared_ptr<graphics::transitions::CrossfadeTransition> createCrossfadeTransition(
        double duration);
    static std::shared_ptr<graphics::transitions::FadeOutTransition> createFadeOut(
        double duration, std::optional<int32_t> color = std::nullopt);
    static std::shared_ptr<graphics::transitions::FadeInTransition> createFadeIn(
        double duration, std::optional<int32_t> color = std::nullopt);
    static std::shared_ptr<graphics::transitions::CircleTransition> createCircleOut(
        double duration, std::optional<int32_t> color = std::nullopt);
    static std::shared_ptr<graphics::transitions::CircleTransition> createCircleIn(
        double duration, std::optional<int32_t> color = std::nullopt);
    static void describeTransitionFunctions(rt::ClassBuilder<Script>& c);
};

}  // namespace com::vennic::behavior
