#pragma once
// Base of every behaviour script and home of the scripting API. What stands here so far are the
// statics that the engine writes and reads, and the registration of key listeners.

#include <cstdint>
#include <string>

#include "rt/Runtime.h"

namespace com::vennic {
class Engine;
}

namespace com::vennic::models {
class Sound;
class Scene;
class Actor;
class Font;
namespace actor {
class ActorType;
class Group;
}  // namespace actor
}  // namespace com::vennic::models

namespace com::vennic::graphics::transitions {
class Transition;
}

namespace com::vennic::behavior {

class TimedTask;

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

    // ---- scenes, camera, screen shake ----
    // The current scene's description, id, name and sizes in pixels (none, 0 or "" between
    // scenes).
    static std::shared_ptr<models::Scene> getScene();
    static int32_t getCurrentScene();
    static std::string getCurrentSceneName();
    static int32_t getSceneWidth();
    static int32_t getSceneHeight();
    static int32_t getTileWidth();
    static int32_t getTileHeight();
    // The id of the first scene in id order whose name is exactly sceneName; 0, with a trace,
    // when no scene bears it (0 is also a real scene's id).
    static int32_t getIDForScene(const std::string& sceneName);
    // Leaves the current scene for sceneID (the current one again) through the two transitions;
    // missing ones become plain ones, and a call while a transition runs is ignored.
    static void switchScene(int32_t sceneID,
                            const std::shared_ptr<graphics::transitions::Transition>& leave = nullptr,
                            const std::shared_ptr<graphics::transitions::Transition>& enter = nullptr);
    static void reloadCurrentScene(const std::shared_ptr<graphics::transitions::Transition>& leave = nullptr,
                                   const std::shared_ptr<graphics::transitions::Transition>& enter = nullptr);
    // A fade from the colour (ARGB, opaque black by default) to the scene over `duration` seconds.
    static std::shared_ptr<graphics::transitions::Transition> createFadeIn(
        double duration, int32_t color = static_cast<int32_t>(0xFF000000u));
    // The middle of the view in scene pixels; the camera actor.
    static double getScreenXCenter();
    static double getScreenYCenter();
    static std::shared_ptr<models::Actor> getCamera();
    // Shakes the view by intensity (a share of the screen size) for `duration` seconds.
    static void startShakingScreen(double intensity = 0.05, double duration = 0.5);
    static void stopShakingScreen();
    static bool isTransitioning();
    static void describeSceneFunctions(rt::ClassBuilder<Script>& c);

    // ---- actors and actor types ----
    // Actor, type and layer arguments are checked: a missing, dead, recycled or other engine's
    // actor, a type that is not the catalogue's own, or a reference that names no actor layer is
    // traced and gives none (or does nothing).
    static std::shared_ptr<models::Actor> getLastCreatedActor();
    // A new actor of the type at (x, y) on the front (FRONT), back (BACK) or middle (anything
    // else) layer; also kept as the last created actor, none included.
    static std::shared_ptr<models::Actor> createActor(const std::shared_ptr<models::actor::ActorType>& type,
                                                      double x, double y, int32_t layerConst);
    // As createActor, but a recycled actor of the type is woken when one waits.
    static std::shared_ptr<models::Actor> createRecycledActor(
        const std::shared_ptr<models::actor::ActorType>& type, double x, double y, int32_t layerConst);
    // On the layer named by the reference (refType 0: layer id as text; otherwise its name).
    static std::shared_ptr<models::Actor> createRecycledActorOnLayer(
        const std::shared_ptr<models::actor::ActorType>& type, double x, double y, int32_t layerRefType,
        const std::string& layerRef);
    static void recycleActor(const std::shared_ptr<models::Actor>& a);
    // Made when the next scene has loaded (then it becomes the last created actor).
    static void createActorInNextScene(const std::shared_ptr<models::actor::ActorType>& type, double x,
                                       double y, int32_t layerConst);
    static std::shared_ptr<models::actor::ActorType> getActorTypeByName(const std::string& typeName);
    static std::shared_ptr<models::actor::ActorType> getActorType(int32_t actorTypeID);
    static rt::ListRef getAllActorTypes();
    // A new list of the type's live actors.
    static rt::ListRef getActorsOfType(const std::shared_ptr<models::actor::ActorType>& type);
    static std::shared_ptr<models::Actor> getActor(int32_t actorID);
    static std::shared_ptr<models::actor::Group> getActorGroup(int32_t groupID);
    static void describeActorFunctions(rt::ClassBuilder<Script>& c);

    // ---- timers, game attributes, saving and loading ----
    // A task that calls toExecute with itself after `delay` milliseconds (cut to whole ones), or
    // every `interval` of them; it belongs to the actor when one is given. None without a function
    // or with a dead actor.
    static std::shared_ptr<TimedTask> runLater(double delay, const rt::FunctionRef& toExecute,
                                               const std::shared_ptr<models::Actor>& actor = nullptr);
    static std::shared_ptr<TimedTask> runPeriodically(double interval, const rt::FunctionRef& toExecute,
                                                      const std::shared_ptr<models::Actor>& actor = nullptr);
    static int32_t getStepSize();
    static void setGameAttribute(const std::string& name, const rt::Value& value);
    static rt::Value getGameAttribute(const std::string& name);
    // The callbacks take one Bool: true once the store is written (or read), false when it could
    // not be (a failed write is traced; the store's file is then left as it was).
    // Writes every game attribute into the store named fileName.
    static void saveGame(const std::string& fileName, const rt::FunctionRef& onComplete = nullptr);
    // Copies every value of the store into the game attributes; attributes it lacks stay. A
    // damaged store loads nothing and reports false.
    static void loadGame(const std::string& fileName, const rt::FunctionRef& onComplete = nullptr);
    static void saveData(const std::string& fileName, const std::string& tag, const rt::Value& value,
                         const rt::FunctionRef& onComplete = nullptr);
    // The value stored under tag (none when absent); the callback hears before the return.
    static rt::Value loadData(const std::string& fileName, const std::string& tag,
                              const rt::FunctionRef& onComplete = nullptr);
    // A value other than none is stored under tag.
    static bool checkData(const std::string& fileName, const std::string& tag);
    static void describeTimerFunctions(rt::ClassBuilder<Script>& c);

    // ---- input ----
    // Controls are named by text; "iSHIFT" and "iCTRL" are the Shift and Ctrl keys.
    static bool isCtrlDown();
    static bool isShiftDown();
    static void simulateKeyPress(const std::string& abilityName);
    static void simulateKeyRelease(const std::string& abilityName);
    static bool isKeyDown(const std::string& abilityName);
    // True in the one fixed step in which the control went down (up).
    static bool isKeyPressed(const std::string& abilityName);
    static bool isKeyReleased(const std::string& abilityName);
    static bool isMouseDown();
    static bool isMousePressed();
    static bool isMouseReleased();
    // The mouse in game pixels on the screen, and in the scene (the screen position plus the
    // view's offset).
    static double getMouseX();
    static double getMouseY();
    static double getMouseWorldX();
    static double getMouseWorldY();
    static double getMousePressedX();
    static double getMousePressedY();
    static double getMouseReleasedX();
    static double getMouseReleasedY();
    static void showCursor();
    static void hideCursor();
    // The UTF-8 text of one character code; "" below 32, from 127 to 159, for surrogates and
    // beyond the last code point.
    static std::string charFromCharCode(int32_t code);
    static void describeInputFunctions(rt::ClassBuilder<Script>& c);

    // ---- game state, random numbers, fonts, atlases, debug drawing ----
    // pause and unpause run the pause listeners (pause is ignored during a transition); the
    // -All forms only set the flag.
    static void pause();
    static void unpause();
    static void pauseAll();
    static void unpauseAll();
    static void toggleFullScreen();
    static int32_t getScreenWidth();
    static int32_t getScreenHeight();
    static double getStageWidth();
    static double getStageHeight();
    // The border around the screen within which actors count as on screen, cut to whole pixels.
    static void setOffscreenTolerance(double top, double left, double bottom, double right);
    static void setTimeScale(double scale);
    // Uniform numbers: r in [0, 1); min + (max - min) * r; a whole number from the smaller to
    // the larger end (each cut toward zero), both included.
    static double randomFloat();
    static double randomFloatBetween(double low, double high);
    static int32_t randomInt(double low, double high);
    // Leaves every tween running: stopping a target's tweens by name is not supported.
    static void abortTween(const rt::Value& target);
    static std::shared_ptr<models::Font> getFont(int32_t fontID);
    // Atlases to load or unload at the next scene change; whether one is loaded now.
    static void loadAtlas(int32_t atlasID);
    static void unloadAtlas(int32_t atlasID);
    static bool atlasIsLoaded(int32_t atlasID);
    static void enableDebugDrawing();
    static void disableDebugDrawing();
    static std::string gameURL();
    static void exitGame();
    static void describeGameFunctions(rt::ClassBuilder<Script>& c);

    // ---- values ----
    // Equal by the runtime's comparison (numbers by value, texts by content, objects by identity).
    static bool sameAs(const rt::Value& one, const rt::Value& two);
    static bool sameAsAny(const rt::Value& o, const rt::Value& one, const rt::Value& two);
    // True for the Bool true and for any value whose text form is exactly "true".
    static bool asBoolean(const rt::Value& o);
    // Byte-wise order: `one` before `two` when direction < 0, after it otherwise.
    static bool strCompare(const std::string& one, const std::string& two, int32_t direction);
    static bool strCompareBefore(const std::string& a, const std::string& b);
    static bool strCompareAfter(const std::string& a, const std::string& b);
    // Numbers as they are, Bools as 1 or 0, none as 0, anything else its text form's leading
    // decimal number (NaN without one).
    static double asNumber(const rt::Value& o);
    // Any Bool or number; a non-empty text; any other value but none.
    static bool hasValue(const rt::Value& o);
    static bool isPrimitive(const rt::Value& o);
    // false, 0 (of the same kind of number), "" or none.
    static rt::Value getDefaultValue(const rt::Value& o);
    // The group of that name, or the group of actors when no group bears it.
    static std::shared_ptr<models::actor::Group> getGroupByName(const std::string& groupName);
    static void describeValueFunctions(rt::ClassBuilder<Script>& c);
};

}  // namespace com::vennic::behavior
