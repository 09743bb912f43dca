#pragma once
// Base of every behaviour script and home of the scripting API: the script instance with its
// listener registrations, and the API's statics by family. The definitions are split by family
// over the Script*.cpp files.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "physics2d/common/math/P2Vec2.h"
#include "rt/Runtime.h"

namespace kit {
class BitmapData;
class ByteArray;
class Matrix;
class Point;
class Rectangle;
}  // namespace kit
namespace physics2d::collision::shapes {
class P2Shape;
}
namespace physics2d::dynamics {
class P2Fixture;
}
namespace com::vennic {
class Engine;
enum class KeyListeners;
}  // namespace com::vennic
namespace com::vennic::models {
class Actor;
class Font;
class Region;
class Scene;
class Sound;
}  // namespace com::vennic::models
namespace com::vennic::models::actor {
class ActorType;
class Collision;
class CollisionPoint;
class Group;
}  // namespace com::vennic::models::actor
namespace com::vennic::models::scene {
class Tile;
class TileLayer;
}  // namespace com::vennic::models::scene
namespace com::vennic::models::scene::layers {
class RegularLayer;
}
namespace com::vennic::graphics {
class BitmapWrapper;
}
namespace com::vennic::graphics::transitions {
class Transition;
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

class TimedTask;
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
    // Whether the behaviour holding the script is enabled; a script that no behaviour holds has
    // nothing to turn it off and counts as enabled.
    bool behaviorEnabled() const;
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
    // The group of one side of a collision: in simple mode by the record's sides; with physics by
    // the shape's group (or its body's actor's for a shape that inherits it), the actor's own
    // group, traced, when no shape is given.
    virtual std::shared_ptr<models::actor::Group> internalGetGroup(
        const std::shared_ptr<models::Actor>& actor, physics2d::dynamics::P2Fixture* fixture,
        const std::shared_ptr<models::actor::Collision>& collision) const;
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
    virtual void addWhenCreatedListener(const std::shared_ptr<models::Actor>& actor,
                                        const rt::FunctionRef& func);
    virtual void addWhenKilledListener(const std::shared_ptr<models::Actor>& actor,
                                       const rt::FunctionRef& func);
    // (elapsed ms, list) each step / (g, x, y, list) each frame: the actor's list; with no actor
    // the own actor's of an actor script, else the scene's.
    virtual void addWhenUpdatedListener(const std::shared_ptr<models::Actor>& actor,
                                        const rt::FunctionRef& func);
    virtual void addWhenDrawingListener(const std::shared_ptr<models::Actor>& actor,
                                        const rt::FunctionRef& func);
    // (actor, list) as an actor enters / leaves the region.
    virtual void addActorEntersRegionListener(const std::shared_ptr<models::Region>& region,
                                              const rt::FunctionRef& func);
    virtual void addActorExitsRegionListener(const std::shared_ptr<models::Region>& region,
                                             const rt::FunctionRef& func);
    // (entered screen, exited screen, entered scene, exited scene, list).
    virtual void addActorPositionListener(const std::shared_ptr<models::Actor>& actor,
                                          const rt::FunctionRef& func);
    // The same for every actor of a type or group, keyed by the type id or group key in obj.
    virtual void addActorTypeGroupPositionListener(const rt::Value& obj,
                                                   const rt::FunctionRef& func);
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
    virtual void addMouseOverActorListener(const std::shared_ptr<models::Actor>& actor,
                                           const rt::FunctionRef& func);
    // (new value, list) when `propertyChanged` reports the property, or either of two.
    virtual void addPropertyChangeListener(const std::string& property, const rt::Value& property2,
                                           const rt::FunctionRef& func);
    // Tells the listeners of the property its new value. A listener may remove itself from the
    // list it is handed (the next one still runs); one registered under two properties then
    // leaves the other list too.
    virtual void propertyChanged(const std::string& name, const rt::Value& value);
    // (collision, list): the actor's collisions / those between two type or group keys.
    virtual void addCollisionListener(const std::shared_ptr<models::Actor>& actor,
                                      const rt::FunctionRef& func);
    virtual void addSceneCollisionListener(const rt::Value& obj1, const rt::Value& obj2,
                                           const rt::FunctionRef& func);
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
    virtual void tweenNumber(const std::string& name, double toValue,
                             std::optional<double> duration = std::nullopt,
                             const rt::Value& easing = {});

    // ---- the scene's behaviours and messages ----
    // Each works on the scene's behaviour manager; without a scene they answer false or none.
    static bool sceneHasBehavior(const std::string& behaviorName);
    static void enableBehaviorForScene(const std::string& behaviorName);
    static void disableBehaviorForScene(const std::string& behaviorName);
    static bool isBehaviorEnabledForScene(const std::string& behaviorName);
    // A field of a scene behaviour's script by (display) name / set by its exact name.
    static rt::Value getValueForScene(const std::string& behaviorName,
                                      const std::string& attributeName);
    static void setValueForScene(const std::string& behaviorName, const std::string& attributeName,
                                 const rt::Value& value);
    // The message to every enabled scene behaviour (the last result) / to the one named.
    static rt::Value shoutToScene(const std::string& msg, const rt::ListRef& args);
    static rt::Value sayToScene(const std::string& behaviorName, const std::string& msg,
                                const rt::ListRef& args);
    static void describeMessageFunctions(rt::ClassBuilder<Script>& c);

protected:
    // The actor whose death takes this script's registrations out of their lists; none for a
    // scene script.
    virtual models::Actor* ownActor() const { return nullptr; }
    // Ties func to this script, appends it to list and records it with the own actor.
    void attach(const rt::ListRef& list, const rt::FunctionRef& func);
    // The same for one of the engine's key-listener tables, which the engine appends to.
    void attachKeyListener(KeyListeners table, const rt::FunctionRef& func,
                           const std::string& control = {});
    // Ties func to this script, so that it answers nothing once the script is gone.
    void tie(const rt::FunctionRef& func);
    // Records that func sits in list with the own actor, which takes it out when it goes.
    void record(const rt::ListRef& list, const rt::FunctionRef& func);
    // Traces a registration refused for want of an actor ("actor") or region ("region").
    void refuseNull(const char* what) const;
    // The list under key in a keyed table, made on first use.
    template <class Map, class Key>
    static rt::ListRef listUnder(Map& table, const Key& key);
    // The class name the traces give: the behaviour's, else the script's own.
    std::string className() const;

public:
    static void resetStatics();
    // Forgets the objects the scripting API made last (actor, joint, region, terrain region), which
    // belong to the scene: scene teardown calls it.
    static void clearSceneStatics();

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
    static void switchScene(
        int32_t sceneID, const std::shared_ptr<graphics::transitions::Transition>& leave = nullptr,
        const std::shared_ptr<graphics::transitions::Transition>& enter = nullptr);
    static void reloadCurrentScene(
        const std::shared_ptr<graphics::transitions::Transition>& leave = nullptr,
        const std::shared_ptr<graphics::transitions::Transition>& enter = nullptr);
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
    static std::shared_ptr<models::Actor> createActor(
        const std::shared_ptr<models::actor::ActorType>& type, double x, double y,
        int32_t layerConst);
    // As createActor, but a recycled actor of the type is woken when one waits.
    static std::shared_ptr<models::Actor> createRecycledActor(
        const std::shared_ptr<models::actor::ActorType>& type, double x, double y,
        int32_t layerConst);
    // On the layer named by the reference (refType 0: layer id as text; otherwise its name).
    static std::shared_ptr<models::Actor> createRecycledActorOnLayer(
        const std::shared_ptr<models::actor::ActorType>& type, double x, double y,
        int32_t layerRefType, const std::string& layerRef);
    static void recycleActor(const std::shared_ptr<models::Actor>& a);
    // Made when the next scene has loaded (then it becomes the last created actor).
    static void createActorInNextScene(const std::shared_ptr<models::actor::ActorType>& type,
                                       double x, double y, int32_t layerConst);
    static std::shared_ptr<models::actor::ActorType> getActorTypeByName(
        const std::string& typeName);
    static std::shared_ptr<models::actor::ActorType> getActorType(int32_t actorTypeID);
    static rt::ListRef getAllActorTypes();
    // A new list of the type's live actors.
    static rt::ListRef getActorsOfType(const std::shared_ptr<models::actor::ActorType>& type);
    static std::shared_ptr<models::Actor> getActor(int32_t actorID);
    static std::shared_ptr<models::actor::Group> getActorGroup(int32_t groupID);
    // Regions: the last one created, every region of the scene, one by id; creating a box or a
    // circle (remembered as the last created) and removing one by id.
    static std::shared_ptr<models::Region> getLastCreatedRegion();
    static rt::ListRef getAllRegions();
    static std::shared_ptr<models::Region> getRegion(int32_t regionID);
    static void removeRegion(int32_t regionID);
    static std::shared_ptr<models::Region> createBoxRegion(double x, double y, double w, double h);
    static std::shared_ptr<models::Region> createCircularRegion(double x, double y, double r);
    // False, with the trace "Region does not exist.", for a region that is not the scene's.
    static bool isInRegion(const std::shared_ptr<models::Actor>& a,
                           const std::shared_ptr<models::Region>& r);
    // The actors inside, in the order they entered; none in the place of one that died since.
    static rt::ListRef getActorsInRegion(const std::shared_ptr<models::Region>& r);
    static void describeActorFunctions(rt::ClassBuilder<Script>& c);

    // ---- timers, game attributes, saving and loading ----
    // A task that calls toExecute with itself after `delay` milliseconds (cut to whole ones), or
    // every `interval` of them; it belongs to the actor when one is given. None without a function
    // or with a dead actor.
    static std::shared_ptr<TimedTask> runLater(
        double delay, const rt::FunctionRef& toExecute,
        const std::shared_ptr<models::Actor>& actor = nullptr);
    static std::shared_ptr<TimedTask> runPeriodically(
        double interval, const rt::FunctionRef& toExecute,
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
    static void saveData(const std::string& fileName, const std::string& tag,
                         const rt::Value& value, const rt::FunctionRef& onComplete = nullptr);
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
    // ---- physics ----
    // The vector getGravity answers without a physics world (the same one at every call).
    static physics2d::common::math::P2Vec2 dummyVec;
    // With a world its gravity; without one the engine's gravityX and gravityY.
    static void setGravity(double x, double y);
    static physics2d::common::math::P2Vec2& getGravity();
    static void enableContinuousCollisions();
    static double toPhysicalUnits(double value);
    static double toPixelUnits(double value);
    // With physics: continuous collision for the world and the actor's body a bullet; without:
    // the actor's moves are tested for collisions.
    static void makeActorNotPassThroughTerrain(const std::shared_ptr<models::Actor>& a);
    // Enters the functions above that take and give script values in the class description.
    static void describePhysicsFunctions(rt::ClassBuilder<Script>& c);
    // ---- transition makers ----
    // Each returns a new transition and does nothing else; it takes effect when given to a scene
    // switch. Durations are seconds; a colour left out (or null) is opaque black, a pixel size
    // left out 15. By name a colour may also come as a Float (0xFFFFFFFF as 4294967295.0).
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
    static std::shared_ptr<graphics::transitions::SlideTransition> createSlideUpTransition(
        double duration);
    static std::shared_ptr<graphics::transitions::SlideTransition> createSlideDownTransition(
        double duration);
    static std::shared_ptr<graphics::transitions::SlideTransition> createSlideLeftTransition(
        double duration);
    static std::shared_ptr<graphics::transitions::SlideTransition> createSlideRightTransition(
        double duration);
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

    // ---- web ----
    // The status-update page that simpleTweet opens, before "home?status=".
    static std::string statusPageURL;
    // The handler used when none is given: traces the finished loader's data.
    static void defaultURLHandler(const rt::Value& event);
    // Opens an http or https address in the user's browser; others are refused with a trace.
    static void openURLInBrowser(const std::string& URL);
    // Sends a GET (POST, with data as "name=value&..." pairs) request; fn is called with the
    // completion event on the main thread in a later frame. A failed request is traced and fn is
    // not called.
    static void visitURL(const std::string& URL, const rt::FunctionRef& fn = nullptr);
    static void postToURL(const std::string& URL,
                          const std::optional<std::string>& data = std::nullopt,
                          const rt::FunctionRef& fn = nullptr);
    // Every character above ASCII as "~x" and its code point in upper-case hexadecimal (at least
    // four digits); each byte that is not part of a whole UTF-8 sequence gives "~xFFFD".
    static std::string convertToPseudoUnicode(const std::string& internationalString);
    // Opens the status page with the message and the address as the status text.
    static void simpleTweet(const std::string& message, const std::string& URL);
    static void describeWebFunctions(rt::ClassBuilder<Script>& c);

    // ---- outside services and mobile functions ----
    // None of these services is on this machine: each call does nothing and the ones with a
    // result give what a machine without the service gives.
    static void newgroundsShowAd();
    static void newgroundsSetMedalPosition(int32_t x, int32_t y);
    static void newgroundsUnlockMedal(const std::string& medalName);
    static void newgroundsSubmitScore(const std::string& boardName, double value);
    static void newgroundsShowScore(const std::string& boardName);
    static void newgroundsHelper(const rt::Value& obj);
    static void kongregateInitAPI();
    static void kongregateSubmitStat(const std::string& name, double stat);
    static bool kongregateIsGuest();
    static std::string kongregateGetUsername();
    static int32_t kongregateGetUserID();
    static void initGooglePlayGames();
    static void stopGooglePlayGames();
    static bool getGPGConnectionInfo(int32_t info);
    static void showGPGAchievements();
    static void showGPGLeaderboards();
    static void showGPGLeaderboard(const std::string& id);
    static void showGPGQuests();
    static void unlockGPGAchievement(const std::string& id);
    static void incrementGPGAchievement(const std::string& id, int32_t steps);
    static void submitGPGScore(const std::string& id, int32_t score);
    static void updateGPGEvent(const std::string& id, int32_t steps);
    // A new empty list at each call.
    static rt::ListRef getCompletedGPGQuests();
    static void gameCenterInitialize();
    static bool gameCenterIsAuthenticated();
    static std::string gameCenterGetPlayerName();
    static std::string gameCenterGetPlayerID();
    static void gameCenterShowLeaderboard(const std::string& categoryID);
    static void gameCenterShowAchievements();
    static void gameCenterSubmitScore(double score, const std::string& categoryID);
    static void gameCenterSubmitAchievement(const std::string& achievementID, double percent);
    static void gameCenterResetAchievements();
    static void gameCenterShowBanner(const std::string& title, const std::string& msg);
    static void showAlert(const std::string& title, const std::string& msg);
    static void vibrate(double time);
    static void showKeyboard();
    static void hideKeyboard();
    static void setKeyboardText(const std::string& text);
    static void setIconBadgeNumber(int32_t n);
    static void describeServiceFunctions(rt::ClassBuilder<Script>& c);
    // ---- tiles ----
    // Places are a row and a column of the current scene's tile size (numbers cut toward zero);
    // a layer reference is a layer id as text (refType 0) or a layer name.
    // The tiles of the named layer; null for no layer or one without tiles.
    static std::shared_ptr<models::scene::TileLayer> getTileLayerAt(int32_t refType,
                                                                    const std::string& ref);
    // The id of the tileset of that name; -1 when no tileset bears it.
    static int32_t getTilesetIDByName(const std::string& tilesetName);
    // Puts the tileset's tile at the place (an id outside the tileset clears it) and gives it its
    // collision: a terrain body with physics, a solid grid cell without. The collision of the tile
    // it replaces goes first.
    static void setTileAt(double row, double col, int32_t refType, const std::string& ref,
                          int32_t tilesetID, int32_t tileID);
    static bool tileExistsAt(double row, double col, int32_t refType, const std::string& ref);
    // Whether a tile with collision is there; refType 0 with a negative id asks every
    // interactive layer.
    static bool tileCollisionAt(double row, double col, int32_t refType, const std::string& ref);
    // The column (axis 0) or row (any other axis) of a pixel position, rounded down.
    static int32_t getTilePosition(int32_t axis, double val);
    static int32_t getTileIDAt(double row, double col, int32_t refType, const std::string& ref);
    static int32_t getTileColIDAt(double row, double col, int32_t refType, const std::string& ref);
    static std::string getTileDataAt(double row, double col, int32_t refType,
                                     const std::string& ref);
    static int32_t getTilesetIDAt(double row, double col, int32_t refType, const std::string& ref);
    static std::shared_ptr<models::scene::Tile> getTileAt(double row, double col, int32_t refType,
                                                          const std::string& ref);
    // Clears the place together with the tile's terrain body or grid cell.
    static void removeTileAt(double row, double col, int32_t refType, const std::string& ref);
    // The tile with collision that the collision touched at the point, or null.
    static std::shared_ptr<models::scene::Tile> getTileForCollision(
        const std::shared_ptr<models::actor::Collision>& event,
        const std::shared_ptr<models::actor::CollisionPoint>& point);
    static std::string getTileDataForCollision(
        const std::shared_ptr<models::actor::Collision>& event,
        const std::shared_ptr<models::actor::CollisionPoint>& point);
    // An invisible terrain actor with the shape at (x, y) physics units on the layer, kept in the
    // engine's dynamic tiles under the tile's key (replacing the actor an earlier one left there).
    static void createDynamicTile(
        const std::shared_ptr<const physics2d::collision::shapes::P2Shape>& shape, double x,
        double y, int32_t layerID, double width, double height);
    static void describeTileFunctions(rt::ClassBuilder<Script>& c);

    // ---- layers and drawing layers ----
    // A layer reference is refType 0 with the layer's id as text, or another refType with its
    // name. Functions given a reference that names no layer do nothing (opacity 0).
    static std::shared_ptr<models::scene::layers::RegularLayer> getLayer(int32_t refType,
                                                                         const std::string& ref);
    // An interactive layer's tiles take the blend mode (a kit blend-mode name) and are redrawn at
    // once; other layers are left alone.
    static void setBlendModeForLayer(int32_t refType, const std::string& ref,
                                     const std::string& mode);
    static void showTileLayer(int32_t refType, const std::string& ref);
    static void hideTileLayer(int32_t refType, const std::string& ref);
    // Tweens the layer's alpha to value over duration seconds (linear without an easing).
    static void fadeTileLayerTo(int32_t refType, const std::string& ref, double value,
                                double duration, const rt::Value& easing = {});
    // The layer's alpha x 100.
    static double getTileLayerOpacity(int32_t refType, const std::string& ref);
    // Drawing listeners draw on the interactive layer's overlays from now on; another kind of
    // layer, or none, changes nothing.
    static void transitionToLayer(
        const std::shared_ptr<models::scene::layers::RegularLayer>& layer);
    static void setDrawingLayer(int32_t refType, const std::string& ref);
    static void setDrawingLayerToActorLayer(const std::shared_ptr<models::Actor>& a);
    // Back to the engine's transition layer.
    static void setDrawingLayerToSceneLayer();
    static int32_t getTopLayer();
    static int32_t getBottomLayer();
    static int32_t getMiddleLayer();
    static void describeLayerFunctions(rt::ClassBuilder<Script>& c);

    // ---- backgrounds ----
    // Clears the colour layer; then, unless color is ColorBackground::TRANSPARENT, fills the
    // screen with the colour, or with a vertical gradient to color2 when one is given.
    static void setColorBackground(int32_t color, std::optional<int32_t> color2 = std::nullopt);
    // refType 0 with the reference "-1" means every background layer.
    static void setScrollSpeedForBackground(int32_t refType, const std::string& ref, double xSpeed,
                                            double ySpeed);
    static void setScrollFactorForLayer(int32_t refType, const std::string& ref,
                                        double scrollFactorX, double scrollFactorY);
    // The background layer shows the last image background of the catalogue bearing the name.
    static void changeBackground(int32_t refType, const std::string& ref,
                                 const std::string& backgroundName);
    static void changeBackgroundImage(int32_t refType, const std::string& ref,
                                      const std::shared_ptr<kit::BitmapData>& img);
    // A new background layer at the order; an unknown name is traced and adds nothing.
    static void addBackground(const std::string& backgroundName, const std::string& layerName,
                              int32_t order);
    static void addBackgroundFromImage(const std::shared_ptr<kit::BitmapData>& img, bool tile,
                                       const std::string& layerName, int32_t order);
    static void removeBackground(int32_t refType, const std::string& ref);
    static void describeBackgroundFunctions(rt::ClassBuilder<Script>& c);

    // ---- images on screen ----
    // Positions are logical pixels (times Engine::SCALE on the wrapper). A null image does
    // nothing; pos 2 puts an attached image behind its new siblings, anything else in front.
    static void attachImageToActor(const std::shared_ptr<graphics::BitmapWrapper>& img,
                                   const std::shared_ptr<models::Actor>& a, int32_t x, int32_t y,
                                   std::optional<int32_t> pos = std::nullopt);
    static void attachImageToHUD(const std::shared_ptr<graphics::BitmapWrapper>& img, int32_t x,
                                 int32_t y);
    static void attachImageToLayer(const std::shared_ptr<graphics::BitmapWrapper>& img,
                                   int32_t layerRefType, const std::string& layerRef, int32_t x,
                                   int32_t y, std::optional<int32_t> pos = std::nullopt);
    static void removeImage(const std::shared_ptr<graphics::BitmapWrapper>& img);
    // Stacking: the child index in the parent (0 at the back); -1 without a parent.
    static void setOrderForImage(const std::shared_ptr<graphics::BitmapWrapper>& img,
                                 int32_t order);
    static int32_t getOrderForImage(const std::shared_ptr<graphics::BitmapWrapper>& img);
    static void bringImageBack(const std::shared_ptr<graphics::BitmapWrapper>& img);
    static void bringImageForward(const std::shared_ptr<graphics::BitmapWrapper>& img);
    static void bringImageToBack(const std::shared_ptr<graphics::BitmapWrapper>& img);
    static void bringImagetoFront(const std::shared_ptr<graphics::BitmapWrapper>& img);
    static void setXForImage(const std::shared_ptr<graphics::BitmapWrapper>& img, double value);
    static void setYForImage(const std::shared_ptr<graphics::BitmapWrapper>& img, double value);
    static void setOriginForImage(const std::shared_ptr<graphics::BitmapWrapper>& img, double x,
                                  double y);
    // Tweens: 1 second and linear easing when not given.
    static void fadeImageTo(const std::shared_ptr<graphics::BitmapWrapper>& img, double value,
                            std::optional<double> duration = std::nullopt,
                            const rt::Value& easing = {});
    static void growImageTo(const std::shared_ptr<graphics::BitmapWrapper>& img,
                            std::optional<double> scaleX = std::nullopt,
                            std::optional<double> scaleY = std::nullopt,
                            std::optional<double> duration = std::nullopt,
                            const rt::Value& easing = {});
    static void spinImageTo(const std::shared_ptr<graphics::BitmapWrapper>& img, double angle,
                            std::optional<double> duration = std::nullopt,
                            const rt::Value& easing = {});
    static void spinImageBy(const std::shared_ptr<graphics::BitmapWrapper>& img, double angle,
                            std::optional<double> duration = std::nullopt,
                            const rt::Value& easing = {});
    static void moveImageTo(const std::shared_ptr<graphics::BitmapWrapper>& img, double x, double y,
                            std::optional<double> duration = std::nullopt,
                            const rt::Value& easing = {});
    static void moveImageBy(const std::shared_ptr<graphics::BitmapWrapper>& img, double x, double y,
                            std::optional<double> duration = std::nullopt,
                            const rt::Value& easing = {});
    // Accepts its arguments and changes nothing.
    static void setFilterForImage(const std::shared_ptr<graphics::BitmapWrapper>& img,
                                  const rt::Value& filter);
    static void clearFiltersForImage(const std::shared_ptr<graphics::BitmapWrapper>& img);
    static void describeImageFunctions(rt::ClassBuilder<Script>& c);

    // ---- image data ----
    // Scratch objects of the image functions (shared: not reentrant).
    static std::vector<double> drawData;
    static std::shared_ptr<kit::Matrix> ma;
    static std::shared_ptr<kit::Rectangle> dummyRect;
    static std::shared_ptr<kit::Point> dummyPoint;
    static const std::string BASE_64_ENCODINGS;
    static const std::string BASE_64_PADDING;
    // Coordinates and sizes are logical pixels: x' = trunc(x x Engine::SCALE) addresses the
    // image's device pixels. A null image does nothing (0 or none where a result is due).
    static std::shared_ptr<kit::BitmapData> captureScreenshot();
    static std::shared_ptr<kit::BitmapData> getImageForActor(
        const std::shared_ptr<models::Actor>& a);
    // A picture under "assets/data/"; a path that could leave that folder is traced and gives none.
    static std::shared_ptr<kit::BitmapData> getExternalImage(const std::string& path);
    // Loads a picture from an http or https address and hands it to onComplete on the main thread;
    // other addresses and failed loads are traced and the callback is not called.
    static void loadImageFromURL(const std::string& URL, const rt::FunctionRef& onComplete);
    // A copy of the rectangle; a 1 x 1 image for a rectangle that starts outside img or is empty.
    static std::shared_ptr<kit::BitmapData> getSubImage(const std::shared_ptr<kit::BitmapData>& img,
                                                        int32_t x, int32_t y, int32_t width,
                                                        int32_t height);
    static std::shared_ptr<kit::BitmapData> resizeImage(
        const std::shared_ptr<kit::BitmapData>& img, std::optional<double> xScale = std::nullopt,
        std::optional<double> yScale = std::nullopt, std::optional<bool> smoothing = std::nullopt);
    static void drawImageOnImage(const std::shared_ptr<kit::BitmapData>& source,
                                 const std::shared_ptr<kit::BitmapData>& dest, int32_t x, int32_t y,
                                 const std::string& blendMode);
    static void drawTextOnImage(const std::shared_ptr<kit::BitmapData>& img,
                                const std::string& text, int32_t x, int32_t y,
                                const std::shared_ptr<models::Font>& font);
    static void clearImage(const std::shared_ptr<kit::BitmapData>& img);
    static void clearImagePartially(const std::shared_ptr<kit::BitmapData>& img, int32_t x,
                                    int32_t y, int32_t width, int32_t height);
    // Where the mask is opaque dest becomes transparent / keeps only the mask's alpha.
    static void clearImageUsingMask(const std::shared_ptr<kit::BitmapData>& dest,
                                    const std::shared_ptr<kit::BitmapData>& mask, int32_t x,
                                    int32_t y);
    static void retainImageUsingMask(const std::shared_ptr<kit::BitmapData>& dest,
                                     const std::shared_ptr<kit::BitmapData>& mask, int32_t x,
                                     int32_t y);
    // Fills with the 24-bit colour made opaque.
    static void fillImage(const std::shared_ptr<kit::BitmapData>& img, int32_t color);
    // Accepts its arguments and changes nothing.
    static void filterImage(const std::shared_ptr<kit::BitmapData>& img, const rt::Value& filter);
    // Sets every device pixel of the logical pixel (x, y) to the colour.
    static void imageSetPixel(const std::shared_ptr<kit::BitmapData>& img, int32_t x, int32_t y,
                              int32_t color);
    static int32_t imageGetPixel(const std::shared_ptr<kit::BitmapData>& img, int32_t x, int32_t y);
    static void imageSwapColor(const std::shared_ptr<kit::BitmapData>& img, int32_t oldColor,
                               int32_t newColor);
    static void flipImageHorizontal(const std::shared_ptr<kit::BitmapData>& img);
    static void flipImageVertical(const std::shared_ptr<kit::BitmapData>& img);
    // "width;height;" and the Base64 of the pixel bytes (A, R, G, B per pixel, rows from the top).
    static std::string imageToText(const std::shared_ptr<kit::BitmapData>& img);
    // The image of such a text; a text whose sizes are out of the kit's limits or whose bytes are
    // too few or not Base64 is traced and gives none.
    static std::shared_ptr<kit::BitmapData> imageFromText(const std::string& text);
    static std::string toBase64(const std::shared_ptr<kit::ByteArray>& bytes);
    // The bytes of a Base64 text; none, with a trace, for a text that is not Base64.
    static std::shared_ptr<kit::ByteArray> fromBase64(const std::string& text);
    static void describeImageDataFunctions(rt::ClassBuilder<Script>& c);

    // ---- colour filters ----
    // Each returns a new descriptor: the filter's name, then its parameters (for the matrix
    // filters the 20 entries of a colour matrix in row order).
    static rt::ListRef createGrayscaleFilter();
    static rt::ListRef createSepiaFilter();
    static rt::ListRef createNegativeFilter();
    // The colour's red, green and blue bytes, then the amount (1 when not given).
    static rt::ListRef createTintFilter(int32_t color, std::optional<double> amount = std::nullopt);
    static rt::ListRef createHueFilter(double h);
    static rt::ListRef createSaturationFilter(double s);
    static rt::ListRef createBrightnessFilter(double b);
    static void describeFilterFunctions(rt::ClassBuilder<Script>& c);
};

}  // namespace com::vennic::behavior
