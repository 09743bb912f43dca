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
class Actor;
class Region;
class Sound;
}  // namespace com::vennic::models

namespace com::vennic::behavior {

class Behavior;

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

    // ---- the script instance ----
    // The behaviour that made the script (not owned: the behaviour owns the script); null for the
    // plain script that stands in for a class that could not be found.
    Behavior* wrapper = nullptr;
    // Property name -> list of the functions told when that property changes.
    rt::StrMapRef propertyChangeListeners = rt::StrMap::make();
    // A function registered under two properties -> the list of its two lists.
    rt::ValueMapRef equalityPairs = rt::ValueMap::make();
    bool checkProperties = false;
    // Attribute display name -> the field that holds it; filled by the script class's constructor.
    rt::StrMapRef nameMap = rt::StrMap::make();
    // True once `init` ran without a text error.
    bool scriptInit = false;

    virtual std::string toInternalName(const std::string& name) const;
    // A message that found no method of the script; nothing happens here.
    virtual void forwardMessage(const std::string& msg) {}
    // Forgets the script's own property-change listeners.
    virtual void clearListeners();
    // The script's start-up: registers its listeners and starts its tasks.
    virtual void init() {}

    // Every registration below ties func to this script: once the script is gone, a list that
    // still holds func calls nothing. A script of an actor also records each registration with its
    // own actor, which takes the functions out of their lists when it dies or is recycled.
    // Registrations that need an actor or region trace a null one and register nothing.

    // Platform events of a kind (keyboard, ads, game centre) of the given event type.
    virtual void addMobileKeyboardListener(int32_t type, const rt::FunctionRef& func);
    virtual void addMobileAdListener(int32_t type, const rt::FunctionRef& func);
    virtual void addGameCenterListener(int32_t type, const rt::FunctionRef& func);
    // (list) after the actor's behaviours started / when it dies.
    virtual void addWhenCreatedListener(const std::shared_ptr<models::Actor>& actor, const rt::FunctionRef& func);
    virtual void addWhenKilledListener(const std::shared_ptr<models::Actor>& actor, const rt::FunctionRef& func);
    // (elapsed ms, list) each step / (g, x, y, list) each frame: the actor's list; with no actor
    // the own actor's of an actor script, else the scene's.
    virtual void addWhenUpdatedListener(const std::shared_ptr<models::Actor>& actor, const rt::FunctionRef& func);
    virtual void addWhenDrawingListener(const std::shared_ptr<models::Actor>& actor, const rt::FunctionRef& func);
    // (actor, list) as an actor enters / leaves the region.
    virtual void addActorEntersRegionListener(const std::shared_ptr<models::Region>& region,
                                              const rt::FunctionRef& func);
    virtual void addActorExitsRegionListener(const std::shared_ptr<models::Region>& region,
                                             const rt::FunctionRef& func);
    // (entered screen, exited screen, entered scene, exited scene, list).
    virtual void addActorPositionListener(const std::shared_ptr<models::Actor>& actor, const rt::FunctionRef& func);
    // The same for every actor of a type or group, keyed by the type id or group key in obj.
    virtual void addActorTypeGroupPositionListener(const rt::Value& obj, const rt::FunctionRef& func);
    virtual void addSwipeListener(const rt::FunctionRef& func);
    // Multi-touch gestures are not delivered to scripts: these register nothing.
    virtual void addMultiTouchStartListener(const rt::FunctionRef& func) {}
    virtual void addMultiTouchMoveListener(const rt::FunctionRef& func) {}
    virtual void addMultiTouchEndListener(const rt::FunctionRef& func) {}
    // (key event, list) / (gamepad input name, list).
    virtual void addAnyKeyPressedListener(const rt::FunctionRef& func);
    virtual void addAnyKeyReleasedListener(const rt::FunctionRef& func);
    virtual void addAnyGamepadPressedListener(const rt::FunctionRef& func);
    virtual void addAnyGamepadReleasedListener(const rt::FunctionRef& func);
    // (list).
    virtual void addMousePressedListener(const rt::FunctionRef& func);
    virtual void addMouseReleasedListener(const rt::FunctionRef& func);
    virtual void addMouseMovedListener(const rt::FunctionRef& func);
    virtual void addMouseDraggedListener(const rt::FunctionRef& func);
    // (the actor's mouse state, list).
    virtual void addMouseOverActorListener(const std::shared_ptr<models::Actor>& actor, const rt::FunctionRef& func);
    // (new value, list) when `propertyChanged` reports the property, or either of two.
    virtual void addPropertyChangeListener(const std::string& property, const rt::Value& property2,
                                           const rt::FunctionRef& func);
    // Tells the listeners of the property its new value. A listener may remove itself from the
    // list it is handed (the next one still runs); one registered under two properties then
    // leaves the other list too.
    virtual void propertyChanged(const std::string& name, const rt::Value& value);
    // (collision, list): the actor's collisions / those between two type or group keys.
    virtual void addCollisionListener(const std::shared_ptr<models::Actor>& actor, const rt::FunctionRef& func);
    virtual void addSceneCollisionListener(const rt::Value& obj1, const rt::Value& obj2, const rt::FunctionRef& func);
    // (actor, list) when an actor of the type or group (the object itself is the key) is made /
    // dies.
    virtual void addWhenTypeGroupCreatedListener(const rt::Value& obj, const rt::FunctionRef& func);
    virtual void addWhenTypeGroupKilledListener(const rt::Value& obj, const rt::FunctionRef& func);
    // (list) when the sound finishes.
    virtual void addSoundListener(const rt::Value& sound, const rt::FunctionRef& func);
    // (focus lost, list) / (paused, list).
    virtual void addFocusChangeListener(const rt::FunctionRef& func);
    virtual void addPauseListener(const rt::FunctionRef& func);
    // A function of a typed lambda (as rt::fn) that belongs to this script: once the script is
    // gone it does nothing, wherever it is kept (a timed task, a list). Script code that writes
    // `fn(...)` gets this one.
    template <class F>
    rt::FunctionRef fn(F f) {
        rt::FunctionRef made = rt::fn(std::move(f));
        if (auto self = weak_from_this(); !self.expired()) made->setOwner(self);
        return made;
    }
    // Disables the behaviour that made this script, in the scene's manager.
    virtual void disableThisBehavior();
    // Tweens the script's "alpha" toward toValue over duration seconds (1 when not given), with
    // the easing or the linear one; `name` is not used. A script without an "alpha" field has
    // nothing to tween.
    virtual void tweenNumber(const std::string& name, double toValue, std::optional<double> duration = std::nullopt,
                             const rt::Value& easing = {});

    // ---- the scene's behaviours and messages ----
    // Each works on the scene's behaviour manager; without a scene they answer false or none.
    static bool sceneHasBehavior(const std::string& behaviorName);
    static void enableBehaviorForScene(const std::string& behaviorName);
    static void disableBehaviorForScene(const std::string& behaviorName);
    static bool isBehaviorEnabledForScene(const std::string& behaviorName);
    // A field of a scene behaviour's script by (display) name / set by its exact name.
    static rt::Value getValueForScene(const std::string& behaviorName, const std::string& attributeName);
    static void setValueForScene(const std::string& behaviorName, const std::string& attributeName,
                                 const rt::Value& value);
    // The message to every enabled scene behaviour (the last result) / to the one named.
    static rt::Value shoutToScene(const std::string& msg, const rt::ListRef& args);
    static rt::Value sayToScene(const std::string& behaviorName, const std::string& msg, const rt::ListRef& args);
    static void describeMessageFunctions(rt::ClassBuilder<Script>& c);

protected:
    // The actor whose death takes this script's registrations out of their lists; none for a
    // scene script.
    virtual models::Actor* ownActor() const { return nullptr; }
    // Ties func to this script, appends it to list and records it with the own actor.
    void attach(const rt::ListRef& list, const rt::FunctionRef& func);
    // Traces a registration refused for want of an actor ("actor") or region ("region").
    void refuseNull(const char* what) const;
    // The list under key in a keyed table, made on first use.
    template <class Map, class Key>
    static rt::ListRef listUnder(Map& table, const Key& key);
    // The class name the traces give: the behaviour's, else the script's own.
    std::string className() const;

public:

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
};

}  // namespace com::vennic::behavior
