#pragma once
// The single engine object: it owns the current scene and everything that lives with it (physics
// world, camera, layers, actor tables, groups, regions, joints), the timed tasks, the sound
// channels, the game attributes and the scene-level listener tables, and it runs the frame loop:
// every display frame measures the time since the last one, runs as many fixed steps of
// STEP_SIZE milliseconds as that time allows and draws once.
// Its definitions are split by concern over Engine.cpp and EngineSound, EngineKeys, EngineFrame,
// EngineScenes, EngineActors, EngineLayers, EngineView, EngineCollisions, EngineRegions,
// EngineJoints, EnginePhysics and EngineReflect (.cpp); each section of the class below names its
// file, and each concern loads its own part of a scene in its own file.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "physics2d/common/math/P2Vec2.h"
#include "rt/OrderedTable.h"
#include "rt/Runtime.h"

namespace kit {
class DisplayObject;
class Sprite;
class Shape;
class Stage;
class Event;
class Sound;
}  // namespace kit

namespace physics2d::collision::shapes {
class P2Shape;
}
namespace physics2d::dynamics {
class P2World;
class P2Body;
class P2DestructionListener;
namespace joints {
class P2Joint;
class P2DistanceJoint;
class P2RevoluteJoint;
class P2LineJoint;
class P2JointDef;
}  // namespace joints
}  // namespace physics2d::dynamics

namespace com::vennic::models {
class Scene;
class Resource;
class Actor;
class Region;
class Terrain;
namespace actor {
class Group;
class ActorType;
class Collision;
}  // namespace actor
namespace scene {
class Layer;
class Tile;
class DeferredActor;
class ActorInstance;
namespace layers {
class RegularLayer;
class BackgroundLayer;
}  // namespace layers
}  // namespace scene
}  // namespace com::vennic::models

namespace com::vennic::graphics {
class G;
class StatsOverlay;
namespace transitions {
class Transition;
}
namespace shaders {
class PostProcess;
}
}  // namespace com::vennic::graphics

namespace com::vennic::event {
class EventMaster;
}

namespace com::vennic::models {
class Sound;
class SoundChannel;
}  // namespace com::vennic::models

namespace com::vennic::behavior {
class BehaviorManager;
class TimedTask;
}  // namespace com::vennic::behavior

namespace com::vennic {

struct KeyNotice;

// The engine's key-listener tables, as addKeyListener names them: the key-state lists by control,
// and the lists told of any key or gamepad input going down or up.
enum class KeyListeners {
    State,
    AnyKeyPressed,
    AnyKeyReleased,
    AnyGamepadPressed,
    AnyGamepadReleased
};

class Engine : public rt::Object {
    // ---- class description (EngineReflect.cpp) ----
    RT_CLASS(Engine)
public:
    // ---- statics (Engine.cpp) ----
    static const std::string INTERNAL_SHIFT;  // "iSHIFT", bound to key code 16
    static const std::string INTERNAL_CTRL;   // "iCTRL", bound to key code 17
    static bool NO_PHYSICS;
    static bool DEBUG_DRAW;
    static std::string IMG_BASE;
    static double SCALE;
    static bool isStandardIOS, isExtendedIOS, isIPhone6, isIPhone6Plus, isTabletIOS;
    static Engine* engine;
    static bool landscape;
    static double cameraX, cameraY;
    static double screenScaleX, screenScaleY;
    static double originalScaleX, originalScaleY;
    static int32_t screenOffsetX, screenOffsetY;
    static int32_t screenWidth, screenHeight;
    static int32_t sceneWidth, sceneHeight;
    static int32_t screenWidthHalf, screenHeightHalf;
    static bool paused;
    static bool started;
    static std::shared_ptr<event::EventMaster> events;
    static constexpr int32_t ITERATIONS = 3;
    static double physicsScale;
    static int32_t paddingLeft, paddingRight, paddingTop, paddingBottom;
    static std::shared_ptr<kit::Stage> stage;
    static constexpr int32_t STEP_SIZE = 10;
    static constexpr int32_t MS_PER_SEC = 1000;
    static double elapsedTime;
    static double timeScale;
    static rt::Value debugDrawer;

    // ---- fields ----
    double zoomMultiplier = 1.0;
    bool isHUDZoomable = false;
    std::shared_ptr<physics2d::dynamics::P2World> world;  // of the current scene, or null
    double gravityX = 0, gravityY = 0;
    double physicalWidth = 0, physicalHeight = 0;
    std::shared_ptr<graphics::transitions::Transition> leave, enter;
    int32_t sceneToEnter = 0;
    int32_t shakeTimer = 0;
    double shakeIntensity = 0;
    bool isShaking = false;
    std::shared_ptr<models::Scene> scene;   // the current scene's description, or null
    std::shared_ptr<models::Actor> camera;  // the camera actor
    std::vector<std::shared_ptr<models::SoundChannel>> channels;  // Script::CHANNELS, by number
    std::vector<std::shared_ptr<behavior::TimedTask>> tasks;
    rt::OrderedTable<int32_t, std::shared_ptr<models::Region>> regions;
    rt::OrderedTable<int32_t, std::shared_ptr<models::Terrain>> terrainRegions;
    rt::OrderedTable<int32_t, std::shared_ptr<physics2d::dynamics::joints::P2Joint>> joints;
    std::shared_ptr<kit::Sprite> defaultGroup;
    std::shared_ptr<kit::Sprite> root;
    std::shared_ptr<kit::Shape> colorLayer;
    std::shared_ptr<kit::Sprite> master;
    std::shared_ptr<kit::Sprite> hudLayer;
    std::shared_ptr<kit::Sprite> transitionBitmapLayer;
    std::shared_ptr<kit::Sprite> transitionLayer;
    std::shared_ptr<kit::Sprite> debugLayer;
    std::shared_ptr<graphics::G> g;
    rt::OrderedTable<int32_t, std::shared_ptr<models::actor::Group>> groups;
    rt::OrderedTable<std::string, std::shared_ptr<models::actor::Group>> reverseGroups;
    rt::OrderedTable<int32_t, std::shared_ptr<models::Actor>> allActors;
    int32_t nextID = 0;
    // Layer id -> the layer's actor container.
    rt::OrderedTable<int32_t, std::shared_ptr<kit::Sprite>> actorsPerLayer;
    rt::OrderedTable<int32_t, std::shared_ptr<models::Actor>> hudActors;
    // Actor-type id -> the type's live and recycled actors / its recycling pool (every actor made
    // for the type in this scene). The lists are shared: callers hold the table's own list.
    using ActorList = std::vector<std::shared_ptr<models::Actor>>;
    rt::OrderedTable<int32_t, std::shared_ptr<ActorList>> actorsOfType;
    rt::OrderedTable<int32_t, std::shared_ptr<ActorList>> recycledActorsOfType;
    std::vector<std::shared_ptr<models::scene::DeferredActor>> actorsToCreateInNextScene;
    rt::OrderedTable<int32_t, std::shared_ptr<models::scene::layers::RegularLayer>> layers;
    rt::OrderedTable<std::string, std::shared_ptr<models::scene::layers::RegularLayer>>
        layersByName;
    std::vector<std::shared_ptr<models::scene::Layer>> interactiveLayers;
    std::vector<std::shared_ptr<models::scene::layers::BackgroundLayer>> backgroundLayers;
    // Dynamic tile key ("ID-" x "-" y "-" layer id) -> the terrain actor giving it its body.
    rt::OrderedTable<std::string, std::shared_ptr<models::Actor>> dynamicTiles;
    std::vector<std::shared_ptr<models::scene::Tile>> animatedTiles;
    int32_t topLayer = 0, bottomLayer = 0, middleLayer = 0;
    // Layers in drawing order, by order index.
    rt::OrderedTable<int32_t, std::shared_ptr<models::scene::layers::RegularLayer>> layersToDraw;
    bool tileUpdated = false;
    rt::OrderedTable<int32_t, int32_t> loadedAtlases, atlasesToLoad, atlasesToUnload;
    std::vector<std::shared_ptr<models::Actor>> actorsToCreate;
    rt::StrMapRef gameAttributes;
    std::shared_ptr<behavior::BehaviorManager> behaviors;
    double lastTime = 0;
    double acc = 0;
    double mx = 0, my = 0;
    // Actor id -> ids of the actors already delivered together with it in this step.
    std::unordered_map<int32_t, std::unordered_set<int32_t>> collisionPairs;
    std::vector<std::shared_ptr<models::Actor>> disableCollisionList;
    bool keyPollOccurred = false;

    // Scene-level listener tables. A list is called by the listener call rule; map-shaped tables
    // are looked up by key first and a missing key means no call.
    rt::StrMapRef whenKeyPressedListeners;  // control name -> list (pressed, released)
    bool hasKeyPressedListeners = false;
    rt::ListRef whenAnyKeyPressedListeners;         // (key event)
    rt::ListRef whenAnyKeyReleasedListeners;        // (key event)
    rt::ListRef whenAnyGamepadPressedListeners;     // (control id)
    rt::ListRef whenAnyGamepadReleasedListeners;    // (control id)
    rt::ValueMapRef whenTypeGroupCreatedListeners;  // type or group object -> list (actor)
    rt::ValueMapRef whenTypeGroupDiesListeners;     // type or group object -> list (actor)
    rt::IntMapRef typeGroupPositionListeners;       // type id or group id + offset -> list
    rt::IntMapRef collisionListeners;               // key -> (key -> list (collision))
    rt::ValueMapRef soundListeners;                 // channel number or sound -> list ()
    rt::ListRef whenUpdatedListeners;               // (elapsed)
    rt::ListRef whenDrawingListeners;               // (g, x, y)
    rt::ListRef whenMousePressedListeners;
    rt::ListRef whenMouseReleasedListeners;
    rt::ListRef whenMouseMovedListeners;
    rt::ListRef whenMouseDraggedListeners;
    rt::ListRef whenPausedListeners;  // (paused)
    rt::ListRef whenSwipedListeners;
    rt::ListRef whenMTStartListeners;  // (touch event)
    rt::ListRef whenMTDragListeners;
    rt::ListRef whenMTEndListeners;
    rt::ListRef whenFocusChangedListeners;  // (lost)
    rt::ListRef nativeListeners;            // records of the scripting API, never called

    std::shared_ptr<graphics::shaders::PostProcess> shader;
    std::shared_ptr<kit::Sprite> shaderLayer;
    std::vector<std::shared_ptr<graphics::shaders::PostProcess>> shaders;
    bool isFullScreen = false;
    // The frame-rate and memory overlay on the stage, when the configuration shows the console.
    std::shared_ptr<graphics::StatsOverlay> stats;

    // ---- construction (Engine.cpp) ----
    // Makes the engine on the root sprite and begins play with the configured first scene.
    explicit Engine(const std::shared_ptr<kit::Sprite>& root);
    ~Engine() override;
    void begin(int32_t initSceneID);

    // ---- resetting (Engine.cpp) ----
    // Empties the per-scene state: the scene's actor, layer, region, terrain, joint and group
    // tables, its listener tables, its timed tasks and the per-step lists. Scene teardown ends
    // with it; the constructor starts from it.
    void resetSceneState();
    // Puts the whole game back to its state at process start: the engine's per-scene state (when
    // an engine exists; the object itself stays), the engine statics, input, the scripting
    // statics, running tweens and the asset worker. The game's configuration record is not
    // touched. Tests run it around each case.
    static void resetGameState();
    // The engine statics alone, back to their values at process start.
    static void resetStatics();

    // ---- services, unit conversions (Engine.cpp) ----
    void pause();
    void unpause();
    bool isPaused() const { return paused; }
    void onFocus(const rt::Value& event) { focusChanged(false); }
    void onFocusLost(const rt::Value& event) { focusChanged(true); }
    void focusChanged(bool lost);
    void addTask(const std::shared_ptr<behavior::TimedTask>& task);
    void removeTask(const std::shared_ptr<behavior::TimedTask>& task);
    rt::Value getGameAttribute(const std::string& name) const;
    void setGameAttribute(const std::string& name, const rt::Value& value);
    rt::Value getValue(const std::string& behaviorName, const std::string& attributeName);
    void setValue(const std::string& behaviorName, const std::string& attributeName,
                  const rt::Value& value);
    rt::Value say(const std::string& behaviorName, const std::string& message,
                  const rt::ListRef& args);
    rt::Value shout(const std::string& message, const rt::ListRef& args);
    void setOffscreenTolerance(int32_t top, int32_t left, int32_t bottom, int32_t right);
    static double toPhysicalUnits(double value) { return value / physicsScale; }
    static double toPixelUnits(double value) { return value * physicsScale; }
    // Scale a physics vector in place and return it.
    static physics2d::common::math::P2Vec2& vToPhysicalUnits(physics2d::common::math::P2Vec2& v);
    static physics2d::common::math::P2Vec2& vToPixelUnits(physics2d::common::math::P2Vec2& v);

private:
    // This engine as a reference that does not own it (the engine owns what it hands it to).
    rt::Ref selfRef() { return rt::Ref(rt::Ref(), this); }

public:
    // ---- sound channels (EngineSound.cpp) ----
    // The channels are played, stopped and freed through these operations; the scripting API and
    // the sound model call them.
    // The numbered channel, or none for a number outside 0 to Script::CHANNELS - 1.
    models::SoundChannel* soundChannel(int32_t channelNum) const;
    // Starts the clip once, or looping, on the first free channel in number order; false, with
    // nothing started or stopped, when every channel is busy (playing or paused).
    bool playOnFreeChannel(const std::shared_ptr<models::Sound>& clip, bool loop);
    // Stops every channel whose last started kit sound is `source` (the same object).
    void stopSoundInstances(const std::shared_ptr<kit::Sound>& source);
    // Every channel, in number order, stops what it plays and is free; no sound-finished listener
    // runs.
    void stopAllSounds();
    // Every channel, in number order, applies its own volume again, so that a new master volume
    // (SoundChannel::masterVolume, set before) reaches what plays.
    void applyMasterVolume();
    // Every channel, in number order, fades what it plays to full level (in) or to silence (out)
    // over `seconds`; a channel where nothing plays is left alone.
    void fadeInAllSounds(double seconds);
    void fadeOutAllSounds(double seconds);
    // A sound of the channel played to its end (the channel's own report): its listeners by
    // channel number, then those by the channel's clip, run once; then the channel is free.
    void soundFinished(int32_t channelNum);

private:
    void makeChannels();

public:
    // ---- key listeners (EngineKeys.cpp) ----
    // The one writer of the key-listener tables: appends func to the table's list (for State, to
    // the list of `control`, made on first use, and the step's key poll is switched on) and
    // returns that list.
    rt::ListRef addKeyListener(KeyListeners table, const rt::FunctionRef& func,
                               const std::string& control = {});

private:
    // Input's key handler, set by begin: a key down or up calls the any-key lists with its event;
    // a simulated control, once this step's poll has run, calls the control's key-state list with
    // (pressed, released); a gamepad input calls the any-gamepad lists with its id.
    static void onInputKey(const KeyNotice& notice);
    // The fixed step's key-state pass: each control pressed or released in the step calls its
    // list with (pressed, released).
    void pollKeys();

public:
    // ---- listener calls (defined here) ----
    // The call rule over a listener list, one helper per number of values.
    static void invokeListeners(const rt::ListRef& list) { rt::invokeListeners(list); }
    static void invokeListeners2(const rt::ListRef& list, const rt::Value& a) {
        rt::invokeListeners2(list, a);
    }
    static void invokeListeners3(const rt::ListRef& list, const rt::Value& a, const rt::Value& b) {
        rt::invokeListeners3(list, a, b);
    }
    static void invokeListeners4(const rt::ListRef& list, const rt::Value& a, const rt::Value& b,
                                 const rt::Value& c) {
        rt::invokeListeners4(list, a, b, c);
    }
    static void invokeListeners5(const rt::ListRef& list, const rt::Value& a, const rt::Value& b,
                                 const rt::Value& c, const rt::Value& d) {
        rt::invokeListeners5(list, a, b, c, d);
    }
    static void invokeListeners6(const rt::ListRef& list, const rt::Value& a, const rt::Value& b,
                                 const rt::Value& c, const rt::Value& d, const rt::Value& e) {
        rt::invokeListeners6(list, a, b, c, d, e);
    }

    // ---- frame loop, actor passes, drawing (EngineFrame.cpp) ----
    void onUpdate(const rt::Value& event);
    void postUpdate(double now);
    void update(double elapsed);
    void draw();

private:
    void runTasks();
    void pollMouse();
    // Each actor of allActors in table order; an actor removed from the table by the call does
    // not make the next one be skipped.
    template <class F>
    void forEachActor(F&& f);
    // The fixed step's actor pass: on-screen test, recycling of actors that left the screen, and
    // the updates of those that must be simulated.
    void updateActors(double elapsed);
    // The frame's actor pass: redrawn frames, removal of dead actors, drawing matrices.
    void refreshActors();

public:
    // ---- scene switching, loading and teardown (EngineScenes.cpp) ----
    bool isTransitioning() const;
    bool isTransitioningOut() const;
    // Leaves the current scene for the one to enter, starting the enter transition.
    void enterScene();
    // Builds the scene of that id (the default scene for -1 or an unknown id); when neither
    // exists, traces "Could not load scene: " with the id, stops the frame loop and says so in an
    // error box.
    void loadScene(int32_t sceneID);
    // Tears the current scene down in order (the world through tearDownWorld), emptying every
    // table that could keep it alive.
    void cleanup();
    // Arms the leave and enter transitions (defaults for missing or zero-length ones) and notes
    // the scene to enter; ignored while a transition runs.
    void switchScene(int32_t sceneID,
                     std::shared_ptr<graphics::transitions::Transition> leave = nullptr,
                     std::shared_ptr<graphics::transitions::Transition> enter = nullptr);
    // Makes the behaviours of `behaviorValues` (enabled ones with a known definition) in
    // `manager`, for the owner `parent`, and starts their scripts when `initialize`.
    static void initBehaviors(behavior::BehaviorManager& manager,
                              const rt::StrMapRef& behaviorValues, const rt::Value& parent,
                              const rt::Ref& game, bool initialize);

private:
    // The transitions' part of the frame: a finished leave transition enters the next scene and a
    // finished enter transition is let go; the running one is stepped and drawn.
    void advanceTransitions();
    void updateTransition(double elapsed);
    void drawTransition();
    // Loads the game's data files and notes the atlases the first scene needs.
    void loadGameData();
    // Unloads the atlases the next scene does not need, then loads the ones it needs.
    void loadAtlases();
    void copyGameAttributes();

public:
    // ---- actors: creation, lookup, removal, recycling, layers, groups (EngineActors.cpp) ----
    using ActorRef = std::shared_ptr<models::Actor>;
    using ActorTypeRef = std::shared_ptr<models::actor::ActorType>;
    // Records an actor to be made once the next scene has loaded.
    void createActorInNextScene(const ActorTypeRef& type, double x, double y, int32_t layerID);
    // Makes the actor of a placement and enters it into the scene's tables; its behaviours are
    // not started and no creation listener runs.
    ActorRef createActor(const models::scene::ActorInstance& placement);
    // A new actor of the type at (x, y) pixels with a fresh id, behaviours started and creation
    // listeners told; none (with a trace) without a type.
    ActorRef createActorOfType(const ActorTypeRef& type, double x, double y, int32_t layerID);
    // The scene's placed actors (their scripts wait for initActorScripts), then the actors asked
    // for in the previous scene.
    void loadActors();
    void loadDeferredActors();
    void initActorScripts();
    ActorRef getActor(int32_t ID) const { return allActors.get(ID); }
    // The type's own list of actors (it follows later creations and removals), or a new empty
    // list that is not stored when the type has none; none gives an empty list and a trace.
    std::shared_ptr<ActorList> getActorsOfType(const ActorTypeRef& type);
    // The type's recycling pool, or none.
    std::shared_ptr<ActorList> getRecycledActorsOfType(const ActorTypeRef& type) const;
    void addHUDActor(const ActorRef& actor);
    void removeHUDActor(const ActorRef& actor);
    void removeActor(const ActorRef& actor);
    void removeActorFromLayer(const ActorRef& actor, int32_t layerID);
    void moveActorToLayer(const ActorRef& actor, int32_t layerID);
    void recycleActor(const ActorRef& actor);
    // A recycled actor of the type woken at (x, y) on the front, back or middle actor layer
    // (Script::FRONT, BACK, anything else), or a new one when none waits.
    ActorRef getRecycledActorOfType(const ActorTypeRef& type, double x, double y,
                                    int32_t layerConst);
    ActorRef getRecycledActorOfTypeOnLayer(const ActorTypeRef& type, double x, double y,
                                           int32_t layerID);
    // Destroys every actor waiting in a recycling pool.
    void optimizePool();
    void moveToLayer(const ActorRef& a, int32_t refType, const std::string& ref);
    void sendToBack(const ActorRef& a);
    void sendBackward(const ActorRef& a);
    void bringToFront(const ActorRef& a);
    void bringForward(const ActorRef& a);
    std::shared_ptr<models::actor::Group> getGroup(int32_t ID,
                                                   const models::Actor* a = nullptr) const;
    std::shared_ptr<models::actor::Group> getGroupByName(const std::string& name) const;

private:
    void callTypeGroupListeners(const rt::ValueMapRef& table, const ActorRef& actor);
    void reuseActor(const ActorRef& actor, double x, double y, int32_t layerID);
    // The actor container of a layer id, or the default group with two trace lines.
    std::shared_ptr<kit::Sprite> actorContainer(int32_t layerID, const char* fallback);
    void putOnLayer(const ActorRef& a, int32_t layerID);
    void stepLayer(const ActorRef& a, int32_t direction);

public:
    // ---- layers (EngineLayers.cpp) ----
    // Takes the scene's layers into the engine's tables and stacks them on the master sprite.
    void initLayers();
    // Ids of the frontmost, backmost and middle actor layers (-1 without layers).
    int32_t getTopLayer() const;
    int32_t getBottomLayer() const;
    int32_t getMiddleLayer() const;
    // refType 0: ref is the layer id as text; otherwise the layer name.
    std::shared_ptr<models::scene::layers::RegularLayer> getLayer(int32_t refType,
                                                                  const std::string& ref) const;
    int32_t getNumberOfActorsWithinLayer(int32_t refType, const std::string& ref) const;
    int32_t getNumberOfLayers() const;
    int32_t getOrderOfLayer(int32_t refType, const std::string& ref) const;
    void moveLayerToOrder(int32_t refType, const std::string& ref, int32_t order);
    int32_t getNextLayerID() const;
    void insertLayer(const std::shared_ptr<models::scene::layers::RegularLayer>& layer,
                     int32_t order);
    void removeLayer(const std::shared_ptr<models::scene::layers::RegularLayer>& layer);
    void refreshLayers();
    void setScrollFactor(int32_t layerID, double amountX,
                         std::optional<double> amountY = std::nullopt);

    // ---- background, camera, zoom, shaking, full screen, screen effects (EngineView.cpp) ----
    // Draws a colour or gradient background into the colour layer, over the whole view.
    void setColorBackground(const std::shared_ptr<models::Resource>& bg);
    void loadCamera();
    void cameraFollow(const models::Actor& a);
    void moveCamera(double x, double y);
    void setZoom(double zoom);
    double getPhysicalWidth() const { return physicalWidth; }
    double getPhysicalHeight() const { return physicalHeight; }
    void shakeScreen(double intensity, double duration);
    void stopShakingScreen();
    void onKeyDown(const rt::Value& event);
    void toggleFullscreen(bool leave = false);
    // Puts the statistics overlay at the top with its right side at rightEdge.
    void placeStats(int32_t rightEdge);
    bool isInFullScreen() const;
    // Puts a pass into the shader list (and, with addToDisplay, on top of the shader layer). A
    // pass that draws to the screen replaces the list when the list already holds one.
    void addShader(const std::shared_ptr<graphics::shaders::PostProcess>& pass,
                   std::optional<bool> addToDisplay = std::nullopt);
    // Takes every pass off the shader layer and empties the list.
    void clearShaders();
    void resetShaders();
    // Swaps the shader layer and the HUD layer, so that the HUD is drawn over the processed
    // picture (unprocessed) or back under it.
    void toggleShadersForHUD();

private:
    void shakeStep();

public:
    // ---- collisions (EngineCollisions.cpp) ----
    // Delivers a collision record to the listeners of its pair of actor types and of its pair of
    // groups, both ways (the reversed view on a pooled record), once per pair of actors and step.
    void handleCollision(const ActorRef& actor,
                         const std::shared_ptr<models::actor::Collision>& event);

private:
    // Calls one list of the collision table for (k1, k2) with the record; drops the entry when the
    // list ends empty. False when there is no such list.
    bool dispatchCollision(int32_t k1, int32_t k2, const rt::Value& record);

public:
    // ---- regions and terrain regions (EngineRegions.cpp) ----
    using ShapeRef = std::shared_ptr<physics2d::collision::shapes::P2Shape>;
    using RegionRef = std::shared_ptr<models::Region>;
    using TerrainRef = std::shared_ptr<models::Terrain>;
    void loadRegions();
    void loadTerrainRegions();
    // x and y in physics units; with offset, (x, y) is the top-left corner.
    RegionRef createRegion(double x, double y, const ShapeRef& shape, bool offset = false);
    // Pixels.
    RegionRef createBoxRegion(double x, double y, double w, double h);
    RegionRef createCircularRegion(double x, double y, double r);
    void addRegion(const RegionRef& region);
    void removeRegion(int32_t ID);
    RegionRef getRegion(int32_t ID) const;
    rt::OrderedTable<int32_t, RegionRef>& getRegions() { return regions; }
    int32_t nextRegionID() const;
    // False with the trace "Region does not exist." for an absent or unregistered region.
    bool isInRegion(const ActorRef& a, const RegionRef& region) const;
    TerrainRef createTerrainRegion(double x, double y, const ShapeRef& shape, bool offset = false,
                                   int32_t groupID = 1);
    TerrainRef createBoxTerrainRegion(double x, double y, double w, double h, int32_t groupID = 1);
    TerrainRef createCircularTerrainRegion(double x, double y, double r, int32_t groupID = 1);
    void addTerrainRegion(const TerrainRef& terrain);
    void removeTerrainRegion(int32_t ID);
    TerrainRef getTerrainRegion(int32_t ID) const;
    rt::OrderedTable<int32_t, TerrainRef>& getTerrainRegions() { return terrainRegions; }
    int32_t nextTerrainRegionID() const;

    // ---- joints (EngineJoints.cpp) ----
    // Joints exist in physics mode only; the world owns them, the table only names them.
    using JointRef = std::shared_ptr<physics2d::dynamics::joints::P2Joint>;
    void loadJoints();
    int32_t nextJointID() const;
    // Always gives the joint the next free id.
    void addJoint(const JointRef& joint);
    JointRef getJoint(int32_t ID) const;
    void destroyJoint(const JointRef& joint);
    std::shared_ptr<physics2d::dynamics::joints::P2DistanceJoint> createStickJoint(
        physics2d::dynamics::P2Body* one, physics2d::dynamics::P2Body* two, int32_t jointID = -1,
        bool collide = false, double damping = 0, double frequency = 0);
    std::shared_ptr<physics2d::dynamics::joints::P2DistanceJoint> createCustomStickJoint(
        physics2d::dynamics::P2Body* one, double x1, double y1, physics2d::dynamics::P2Body* two,
        double x2, double y2);
    // two: the ground body when none; anchor: pixels in body one's frame, its local centre when
    // none.
    std::shared_ptr<physics2d::dynamics::joints::P2RevoluteJoint> createHingeJoint(
        physics2d::dynamics::P2Body* one, physics2d::dynamics::P2Body* two = nullptr,
        const physics2d::common::math::P2Vec2* anchor = nullptr, int32_t jointID = -1,
        bool collide = false, bool limit = false, bool motor = false, double lower = 0,
        double upper = 0, double torque = 0, double speed = 0);
    // two: the ground body when none; axis (1, 0) when none; translations and speed in pixels.
    std::shared_ptr<physics2d::dynamics::joints::P2LineJoint> createSlidingJoint(
        physics2d::dynamics::P2Body* one, physics2d::dynamics::P2Body* two = nullptr,
        const physics2d::common::math::P2Vec2* axis = nullptr, int32_t jointID = -1,
        bool collide = false, bool limit = false, bool motor = false, double lower = 0,
        double upper = 0, double force = 0, double speed = 0);

private:
    // Registers a joint the world made from a definition: numbered when jointID is -1, else
    // stored under jointID.
    JointRef registerJoint(const physics2d::dynamics::joints::P2JointDef& def, int32_t jointID);

public:
    // ---- world, teardown, terrain, debug drawing, screen box, sleeping (EnginePhysics.cpp) ----
    // Makes the scene's world with its gravity, contact filter and debug drawer.
    void initPhysics();
    // In physics mode, one stationary terrain actor per outline of the scene.
    void loadTerrain();
    void enableGlobalSleeping();
    void disableGlobalSleeping();

private:
    // Gives the world the view widened by the paddings, in physics units, each step.
    void setScreenBounds();
    // Destroys the world's joints, then its bodies, each body's actor letting go of it first, so
    // that destroying the actors afterwards reaches none of them; nothing without a world. The
    // scene's teardown (cleanup) runs it and drops the world at its end.
    void tearDownWorld();

    // ---- private state ----
    // Where the camera was last asked to be, in scene pixels (the view is recomputed from it when
    // the zoom changes while no camera actor exists).
    double cameraTargetX = 0, cameraTargetY = 0;
    rt::FunctionRef enterFrameListener_, deactivateListener_, activateListener_;
    // Takes joints that die with their bodies out of `joints`.
    std::unique_ptr<physics2d::dynamics::P2DestructionListener> jointWatcher_;
};

}  // namespace com::vennic
