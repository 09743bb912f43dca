#pragma once
// A game object of a scene: a display container with animations, a physics body or a simple
// collision mask, tweens, behaviours, per-actor listener lists and its death and recycling state.
// The engine creates actors, keeps them in its tables, updates them each fixed step and draws
// them; regions and terrain regions derive from it.
//
// Physics modes: 0 the actor owns a body of the engine's world and copies its position from it
// each step; 1 simple collision, the actor moves itself by its speeds; 2 neither (no body, no
// collision handling, no update listeners, behaviours not started).
//
// Units: positions in pixels of the unscaled game (`realX`, `realY` the reference point: left-top
// corner plus half the frame plus the origin offset); angles in degrees on the actor and radians
// on the body; physics units are pixels divided by the engine's physics scale.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "kit/display/Sprite.h"
#include "kit/geom/Matrix.h"
#include "kit/geom/Point.h"
#include "physics2d/collision/shapes/P2MassData.h"
#include "physics2d/common/math/P2Vec2.h"
#include "physics2d/dynamics/P2ContactOwner.h"
#include "rt/OrderedTable.h"
#include "rt/Runtime.h"

namespace kit {
class BitmapData;
class Transform;
}  // namespace kit

namespace physics2d::collision::shapes {
class P2Shape;
}
namespace physics2d::collision {
class P2WorldManifold;
}
namespace physics2d::dynamics {
class P2Body;
class P2BodyDef;
class P2Fixture;
namespace contacts {
class P2Contact;
}
}  // namespace physics2d::dynamics

namespace com::vennic {
class Engine;
}
namespace com::vennic::behavior {
class BehaviorManager;
class Behavior;
}  // namespace com::vennic::behavior
namespace com::vennic::graphics {
class G;
class SheetAnimation;
namespace fonts {
class Label;
}
}  // namespace com::vennic::graphics
namespace com::vennic::models::actor {
class ActorType;
class AngleHolder;
class Collision;
class Group;
class ShapeFixtureDef;
class Sprite;
}  // namespace com::vennic::models::actor
namespace com::vennic::models::collision {
class Mask;
class Hitbox;
}  // namespace com::vennic::models::collision

namespace com::vennic::models {

// The collision shape given to the constructor: none (a box of the actor's size), one physics
// shape, a list of physics shapes (each a solid terrain fixture), or a simple-collision mask
// (the actor is then built around it, as a tile layer's collision actor is).
using ActorShape =
    std::variant<std::monostate, std::shared_ptr<const physics2d::collision::shapes::P2Shape>,
                 std::vector<std::shared_ptr<const physics2d::collision::shapes::P2Shape>>,
                 std::shared_ptr<collision::Mask>>;

class Actor : public kit::Sprite, public physics2d::dynamics::P2ContactOwner {
    RT_CLASS(Actor)
public:
    using SpriteRef = std::shared_ptr<actor::Sprite>;
    using ActorTypeRef = std::shared_ptr<actor::ActorType>;
    using BodyDefRef = std::shared_ptr<physics2d::dynamics::P2BodyDef>;
    using FixtureDefRef = std::shared_ptr<actor::ShapeFixtureDef>;
    using MaskRef = std::shared_ptr<collision::Mask>;
    using AnimationRef = std::shared_ptr<graphics::SheetAnimation>;

    // ---- construction (Actor.cpp) ----
    // The 21 arguments of construction; x and y are in physics units.
    Actor(Engine* engine, int32_t id, int32_t groupID, double x = 0, double y = 0,
          int32_t layerID = 0, double width = 32, double height = 32, SpriteRef sprite = nullptr,
          rt::StrMapRef behaviorValues = nullptr, ActorTypeRef actorType = nullptr,
          BodyDefRef bodyDef = nullptr, bool isSensor = false, bool isStationary = false,
          bool isKinematic = false, bool canRotate = false, ActorShape shape = {},
          int32_t typeID = 0, bool autoScale = true, bool ignoreGravity = false,
          int32_t physicsMode = 0);
    // An actor of no engine, id 0 and group 0 (the base of regions and terrain regions until they
    // build themselves).
    Actor() : Actor(nullptr, 0, 0) {}
    ~Actor() override;

    // Added to a group id to make its key in the engine's tables keyed by type and group ids.
    static constexpr int32_t GROUP_OFFSET = 1000000;
    // The other actor of the last collision handed to collision listeners.
    static rt::Value lastCollided;

    // ---- identity and registry ----
    Engine* engine = nullptr;  // the engine that owns the actor (not owned)
    double createTime = 0;
    int32_t ID = 0;
    int32_t groupID = 0;
    int32_t layerID = 0;
    int32_t typeID = -1;  // -1 on the engine's own actors
    // The actor type under `typeID`, found once by the constructor for an actor built with a
    // sprite record; none for the others (the engine's own actors, regions and terrain regions).
    // `getType()` and the type key read it, so they always agree.
    ActorTypeRef type;
    std::vector<int32_t> groupsToCollideWith;

    // ---- state ----
    bool recycled = false;
    bool paused = false;
    bool isRegion = false;
    bool isTerrainRegion = false;
    bool isTerrain = false;
    bool destroyed = false;
    bool drawActor = true;
    bool isHUD = false;
    bool alwaysSimulate = false;
    bool isCamera = false;
    bool killLeaveScreen = false;

    // ---- mode and motion ----
    int32_t physicsMode = 0;
    bool autoScale = true;
    bool dead = false;
    bool dying = false;
    bool fixedRotation = false;
    bool ignoreGravity = false;
    bool defaultGravity = false;
    bool collidable = true;
    bool solid = true;
    bool resetOrigin = true;
    double originX = 0, originY = 0;
    double realX = 0, realY = 0;
    double realAngle = 0;
    double realScaleX = 1, realScaleY = 1;
    double lastX = -1000.0, lastY = -1000.0, lastAngle = 0;
    std::shared_ptr<kit::Point> lastScale;
    double colX = 0, colY = 0;
    double xSpeed = 0, ySpeed = 0, rSpeed = 0;
    bool continuousCollision = false;

    // ---- tweens ----
    std::shared_ptr<kit::Point> tweenLoc;
    std::shared_ptr<actor::AngleHolder> tweenAngle;
    int32_t activeAngleTweens = 0;
    int32_t activePositionTweens = 0;

    // ---- size ----
    double cacheWidth = 0, cacheHeight = 0;

    // ---- animations ----
    AnimationRef currAnimation;
    std::string currAnimationName;
    std::map<std::string, AnimationRef> animationMap;
    std::map<std::string, std::shared_ptr<kit::BitmapData>> backupAnimationMap;
    bool animsBackedUp = false;
    bool tint = false;
    SpriteRef sprite;
    // Collision shapes per animation name: fixture definitions in physics mode 0, simple masks in
    // the other modes.
    std::map<std::string, std::vector<FixtureDefRef>> shapeMap;
    std::map<std::string, MaskRef> maskMap;
    std::map<std::string, physics2d::common::math::P2Vec2> originMap;
    std::string defaultAnim;
    std::shared_ptr<kit::Point> currOrigin;
    std::shared_ptr<kit::Point> currOffset = std::make_shared<kit::Point>();

    // ---- drawing ----
    std::shared_ptr<kit::Transform> transformObj;
    std::shared_ptr<kit::Point> transformPoint;
    std::shared_ptr<kit::Matrix> transformMatrix;
    bool updateMatrix = true;
    std::shared_ptr<kit::Matrix> drawMatrix;
    // Text shown with the actor; its alpha follows the actor's each step.
    std::shared_ptr<graphics::fonts::Label> label;
    std::vector<std::shared_ptr<kit::DisplayObject>> attachedImages;
    bool smoothMove = false, firstMove = false, snapOnSet = false;
    double drawX = 0, drawY = 0;
    double moveMultiplier = 0.33, moveXDistance = 0, moveYDistance = 0, minMove = 3.0,
           maxMove = 99999.0;

    // ---- behaviours and listeners ----
    std::shared_ptr<behavior::BehaviorManager> behaviors;
    rt::StrMapRef registry;
    rt::IntMapRef allListeners;
    rt::ListRef allListenerReferences;
    rt::ListRef whenCreatedListeners, whenUpdatedListeners, whenDrawingListeners,
        whenKilledListeners, mouseOverListeners, positionListeners, collisionListeners;
    int32_t positionListenerCount = 0;
    int32_t collisionListenerCount = 0;
    int32_t mouseState = 0;
    bool lastScreenState = false, lastSceneState = false, isOnScreenCache = false;

    // ---- physics ----
    physics2d::dynamics::P2Body* body = nullptr;  // owned by the engine's world
    BodyDefRef bodyDef;
    std::shared_ptr<physics2d::collision::shapes::P2MassData> md;
    std::shared_ptr<kit::Point> bodyScale;
    bool handlesCollisions = true;
    physics2d::common::math::P2Vec2 dummy, zero;
    int32_t contactCount = 0, collisionsCount = 0;

    // ---- simple collision ----
    MaskRef HITBOX, _mask, colMask;
    double _x = 0, _y = 0, _moveX = 0, _moveY = 0;
    std::shared_ptr<kit::Point> _point;

    // ---- collision tables ----
    using CollisionRef = std::shared_ptr<actor::Collision>;
    using ContactTable = rt::OrderedTable<int32_t, physics2d::dynamics::contacts::P2Contact*>;
    using CollisionTable = rt::OrderedTable<int32_t, CollisionRef>;
    // Physics mode: live contacts with other actors' fixtures and with regions, and the record made
    // for each contact, all by contact key. Simple mode: the records by running number. All four
    // are made anew when the fixtures change and dropped by destroy (none afterwards).
    std::shared_ptr<ContactTable> contacts, regionContacts;
    std::shared_ptr<CollisionTable> collisions, simpleCollisions;
    // Actors found overlapping during the current axis of a simple move; how many became records.
    std::vector<std::shared_ptr<Actor>> collidedList;
    int32_t listChecked = 0;
    // The world manifold every contact's points are computed into.
    static physics2d::collision::P2WorldManifold manifold;

    // ---- listeners, behaviours, values and death (Actor.cpp) ----
    virtual void destroy();
    virtual void resetListeners();
    virtual void initScripts();
    virtual int32_t getID() const { return ID; }
    virtual std::string getName() const { return name; }
    virtual int32_t getGroupID() const;
    virtual ActorTypeRef getType() const { return type; }
    virtual bool isPausable() const;
    virtual bool isPaused() const { return paused; }
    virtual void pause();
    virtual void unpause();
    virtual std::shared_ptr<actor::Group> getGroup() const;
    virtual bool getIsRegion() const { return isRegion; }
    virtual bool getIsTerrainRegion() const { return isTerrainRegion; }
    virtual void addBehavior(const std::shared_ptr<behavior::Behavior>& b);
    virtual bool hasBehavior(const std::string& name) const;
    virtual void enableBehavior(const std::string& name);
    virtual void disableBehavior(const std::string& name);
    virtual bool isBehaviorEnabled(const std::string& name) const;
    virtual void enableAllBehaviors();
    virtual rt::Value getValue(const std::string& behaviorName, const std::string& attributeName);
    virtual void setValue(const std::string& behaviorName, const std::string& attributeName,
                          const rt::Value& value);
    virtual rt::Value shout(const std::string& message, const rt::ListRef& args = nullptr);
    virtual rt::Value say(const std::string& behaviorName, const std::string& message,
                          const rt::ListRef& args = nullptr);
    virtual void setActorValue(const std::string& name, const rt::Value& value);
    virtual rt::Value getActorValue(const std::string& name) const;
    // Whether a value (not null) is stored under the name; null after `destroy`.
    virtual rt::Value hasActorValue(const std::string& name) const;
    virtual void registerListener(const rt::ListRef& list, const rt::Value& listener);
    virtual void removeAllListeners();
    virtual void die();
    virtual bool isDying() const { return dying; }
    virtual bool isAlive() const { return !dead && !dying && !recycled; }
    virtual void killSelfAfterLeavingScreen() { killLeaveScreen = true; }
    std::string toString() const override;

    // ---- animations (ActorAnimation.cpp) ----
    // Builds the display and shape entry of one animation strip; the frame size comes from the
    // image and its grid. Without an image (or an empty one) the display is a blank 16 x 16 frame
    // shown for 1000000 ms.
    virtual void addAnim(
        int32_t animID, const std::string& name, const std::shared_ptr<kit::BitmapData>& imgData,
        int32_t frameCount = 1, int32_t framesAcross = 1, int32_t framesDown = 1,
        double originX = 0, double originY = 0,
        std::shared_ptr<const std::vector<int32_t>> durations = nullptr, bool looping = true,
        const std::map<int32_t, std::shared_ptr<collision::Hitbox>>* simpleShapes = nullptr,
        const std::map<int32_t, FixtureDefRef>* physicsShapes = nullptr);
    virtual void addAnimation(const std::string& name, const AnimationRef& animation);
    virtual std::string getAnimation() const { return currAnimationName; }
    virtual void setAnimation(const std::string& name) { switchAnimation(name); }
    virtual void switchToDefaultAnimation();
    virtual bool isAnimationPlaying() const;
    virtual int32_t getCurrentFrame() const;
    virtual void setCurrentFrame(int32_t frame);
    virtual int32_t getNumFrames() const;
    // Shows the animation of that name; the current name or an unknown one changes nothing.
    virtual void switchAnimation(const std::string& name);

    // ---- appearance, drawing, layers, screen anchoring and mouse (ActorDisplay.cpp) ----
    virtual void removeAttachedImages();
    // Applies the first filter description of the list: [name, numbers...].
    virtual void setFilter(const rt::ListRef& filters);
    virtual void clearFilters();
    virtual void setBlendMode(const rt::Value& blendMode);
    virtual void resetBlendMode();
    virtual void enableActorDrawing();
    virtual void disableActorDrawing();
    virtual bool drawsImage() const { return drawActor; }
    virtual void drawImage(graphics::G& g);
    virtual std::shared_ptr<kit::BitmapData> getCurrentImage();
    virtual void updateDrawingMatrix();
    virtual int32_t getLayerID() const { return layerID; }
    virtual std::string getLayerName() const;
    virtual int32_t getLayerOrder() const;
    virtual void moveToLayer(int32_t refType, const std::string& ref);
    virtual void bringToFront();
    virtual void bringForward();
    virtual void sendToBack();
    virtual void sendBackward();
    virtual void anchorToScreen();
    virtual void unanchorFromScreen();
    virtual bool isAnchoredToScreen() const { return isHUD; }
    virtual void makeAlwaysSimulate(bool alterBody = true);
    virtual void makeSometimesSimulate(bool alterBody = true);
    virtual bool alwaysSimulates() const { return alwaysSimulate; }
    virtual void moveToBottom();
    virtual void moveToTop();
    virtual void moveDown();
    virtual void moveUp();
    virtual int32_t getZIndex() const;
    virtual void setZIndex(int32_t index);
    virtual bool isMouseOver();
    virtual bool isMouseHover();
    virtual bool isMouseDown();
    virtual bool isMousePressed();
    virtual bool isMouseReleased();

    // ---- update cycle (ActorUpdate.cpp) ----
    virtual void update(double elapsedTime) { innerUpdate(elapsedTime, true); }
    // The step update; `skipOwnPass` is true when called through `update`.
    virtual void innerUpdate(double elapsedTime, bool skipOwnPass);
    virtual void internalUpdate(double elapsedTime, bool animate);
    virtual void updateTweenProperties();
    virtual void checkScreenState();
    virtual bool isOnScreen();
    virtual bool isInScene();
    // Moves the mouse-over state on by one step and tells the mouse-over listeners.
    void updateMouseState();
    // The key of the actor's type in the engine's tables, -1 for actors without a type.
    int32_t typeKey() const;

    // ---- position and tweens (ActorMotion.cpp) ----
    virtual void enableSmoothMotion() { smoothMove = true; }
    virtual double getX(bool whole = true) const;
    virtual double getY(bool whole = true) const;
    virtual double getXCenter() const;
    virtual double getYCenter() const;
    virtual double getScreenX() const;
    virtual double getScreenY() const;
    virtual double getWidth() const { return cacheWidth; }
    virtual double getHeight() const { return cacheHeight; }
    virtual void setX(double x, bool resetSpeed = false, bool noCollision = false);
    virtual void setY(double y, bool resetSpeed = false, bool noCollision = false);
    virtual void setLocation(double x, double y);
    // Puts the reference point at (x, y) and the collision corner with it.
    virtual void resetReal(double x, double y);
    virtual void follow(const std::shared_ptr<Actor>& other);
    virtual void followWithOffset(const std::shared_ptr<Actor>& other, int32_t offsetX,
                                  int32_t offsetY);
    virtual void setOriginPoint(int32_t x, int32_t y);
    virtual double getAngle() const;
    virtual double getAngleInDegrees() const;
    virtual void setAngle(double angle, bool inRadians = true);
    virtual void rotate(double angle, bool inRadians = true);
    virtual void cancelTweens();
    virtual void fadeTo(double value, double duration = 1, const rt::Value& easing = {});
    virtual void growTo(double scaleX = 1, double scaleY = 1, double duration = 1,
                        const rt::Value& easing = {});
    virtual void spinTo(double angle, double duration = 1, const rt::Value& easing = {});
    virtual void moveTo(double x, double y, double duration = 1, const rt::Value& easing = {});
    virtual void spinBy(double angle, double duration = 1, const rt::Value& easing = {});
    virtual void moveBy(double dx, double dy, double duration = 1, const rt::Value& easing = {});
    virtual void onTweenAngleComplete();
    virtual void onTweenPositionComplete();
    // Drops the tween kit's bookkeeping entry of the target, when it has one.
    static void tweenerUnloadForTarget(const rt::Ref& target);

    // ---- physics body, its shapes and motion (ActorBody.cpp) ----
    virtual void initFromBody(const BodyDefRef& def);
    virtual void initBody(int32_t groupID, bool isSensor, bool isStationary, bool isKinematic,
                          bool canRotate, const ActorShape& shape);
    virtual physics2d::dynamics::P2Body* getBody() const { return body; }
    // A box shape of the given pixel size, centred on the shape's origin.
    static std::shared_ptr<physics2d::collision::shapes::P2Shape> createBox(double width,
                                                                            double height);
    // Shapes are given in pixels of the actor's frame (origin at its top-left corner); physics
    // mode only, except addVertex.
    virtual void addRectangularShape(double x, double y, double width, double height);
    virtual void addCircularShape(double x, double y, double radius);
    virtual void addVertex(std::vector<physics2d::common::math::P2Vec2>& vertices, double x,
                           double y);
    virtual void addPolygonalShape(const std::vector<physics2d::common::math::P2Vec2>& vertices);
    virtual physics2d::dynamics::P2Fixture* getLastCreatedFixture() const;
    // Rescales every fixture about the body's local centre from bodyScale to (scaleX, scaleY); a
    // polygon mirrored on one axis has its vertex order reversed to keep its winding.
    virtual void scaleBody(double scaleX, double scaleY);
    virtual double getPhysicsWidth() const;
    virtual double getPhysicsHeight() const;
    // Velocities: physics units per second on a body, pixels per 100 ms in the other modes.
    // Directions are degrees; angular velocities radians per second.
    virtual double getXVelocity() const;
    virtual double getYVelocity() const;
    virtual void setXVelocity(double v);
    virtual void setYVelocity(double v);
    virtual void setVelocity(double angle, double speed);
    virtual void accelerateX(double dx);
    virtual void accelerateY(double dy);
    virtual void accelerate(double angle, double magnitude);
    virtual double getAngularVelocity() const;
    virtual void setAngularVelocity(double v);
    virtual void changeAngularVelocity(double dv);
    virtual void push(double dirX, double dirY, double magnitude);
    virtual void pushInDirection(double angle, double magnitude);
    virtual void applyImpulse(double dirX, double dirY, double magnitude);
    virtual void applyImpulseInDirection(double angle, double magnitude);
    virtual void applyTorque(double torque);
    virtual void enableRotation();
    virtual void disableRotation();
    virtual void setIgnoreGravity(bool ignore);
    virtual bool ignoresGravity() const;
    virtual double getFriction() const;
    virtual double getBounciness() const;
    virtual void setFriction(double f);
    virtual void setBounciness(double b);
    // A body made by initBody has no stored mass data: it reads and changes the body's own.
    virtual double getMass() const;
    virtual double getAngularMass() const;
    virtual void setMass(double m);
    virtual void setAngularMass(double i);
    virtual double getLinearDamping() const;
    virtual double getAngularDamping() const;
    virtual void setLinearDamping(double d);
    virtual void setAngularDamping(double d);

    // ---- physics contacts (ActorContacts.cpp) ----
    virtual void addContact(physics2d::dynamics::contacts::P2Contact* contact);
    virtual void removeContact(physics2d::dynamics::contacts::P2Contact* contact);
    virtual void addRegionContact(physics2d::dynamics::contacts::P2Contact* contact);
    virtual void removeRegionContact(physics2d::dynamics::contacts::P2Contact* contact);
    // Turns the step's contacts into records and reports them to the actor's collision listeners
    // and the engine's dispatch.
    virtual void handleCollisions();
    virtual rt::Value getLastCollidedActor() const { return lastCollided; }

    // ---- what the physics world's contact listener needs (ActorContacts.cpp) ----
    int contactOwnerKind() const override;
    bool hasContactTable() const override { return contacts != nullptr; }
    void contactTableSet(int key, physics2d::dynamics::contacts::P2Contact* contact) override;
    bool contactTableClr(int key) override;
    bool hasRegionContactTable() const override { return regionContacts != nullptr; }
    void regionContactTableSet(int key, physics2d::dynamics::contacts::P2Contact* contact) override;
    bool regionContactTableClr(int key) override;
    bool anyRegionContact(
        const std::function<bool(physics2d::dynamics::contacts::P2Contact*)>& pred) const override;
    bool hasCollisionTable() const override { return collisions != nullptr; }
    bool collisionTableClr(int key) override;
    void addToContactCount(int delta) override { contactCount += delta; }
    void addToCollisionsCount(int delta) override { collisionsCount += delta; }
    bool isRecycled() const override { return recycled; }
    void addActor(physics2d::dynamics::P2ContactOwner*) override {}
    void removeActor(physics2d::dynamics::P2ContactOwner*) override {}

    // ---- simple collision (ActorSimpleCollision.cpp) ----
    // Moves the reference point by (dx, dy) pixels.
    virtual void moveActorBy(double dx, double dy, const std::vector<int32_t>* groups = nullptr,
                             bool sweep = false);
    virtual MaskRef get_shape() const { return _mask; }
    virtual MaskRef set_shape(const MaskRef& mask);
    virtual void moveActorTo(double x, double y, const std::vector<int32_t>* groups = nullptr,
                             bool sweep = false);
    virtual void moveActorTowards(double x, double y, double distance,
                                  const std::vector<int32_t>* groups = nullptr, bool sweep = false);
    // The first actor of the group overlapping this actor placed at (x, y), or none.
    virtual std::shared_ptr<Actor> collide(int32_t groupID, double x, double y);
    // Collects the overlapping actors of the mask's collide groups into collidedList; the last
    // newly collected one, or none.
    virtual std::shared_ptr<Actor> collideTypes(const std::vector<int32_t>* types, double x,
                                                double y);
    virtual std::shared_ptr<Actor> collideWith(const std::shared_ptr<Actor>& other, double x,
                                               double y);
    virtual void collideInto(int32_t groupID, double x, double y,
                             std::vector<std::shared_ptr<Actor>>& list);
    virtual double adjustByWidth(bool right) const;
    virtual double adjustByHeight(bool bottom) const;
    virtual CollisionRef getAllCollisionInfo(double dx, double dy);
    virtual void fillCollisionInfo(actor::Collision& info, const std::shared_ptr<Actor>& other,
                                   double dx, double dy);
    virtual CollisionRef addCollision(const CollisionRef& info);
    virtual int32_t alreadyCollided(const MaskRef& maskA, const MaskRef& maskB) const;
    virtual void clearCollisionInfoList();
    virtual void clearCollidedList();
    virtual void handleCollisionsSimple();
    virtual void moveCollideX(const std::shared_ptr<Actor>&) {}
    virtual void moveCollideY(const std::shared_ptr<Actor>&) {}

protected:
    std::shared_ptr<Actor> self() { return std::static_pointer_cast<Actor>(shared_from_this()); }

    // ---- display (ActorDisplay.cpp) ----
    // The frame of a display redrawn after a filter, tint or blend change.
    static void redrawFrame(graphics::SheetAnimation& display);
    // Applies a per-pixel colour change to every display's own image copy.
    template <class F>
    void forEachOpaquePixel(F&& f);

    // ---- update cycle (ActorUpdate.cpp) ----
    // Whether the engine has listeners of the kind under the actor's type or group key.
    bool engineTableHas(const rt::IntMapRef& table) const;

    // ---- physics body (ActorBody.cpp) ----
    // Rebuilds the body's fixtures from an animation's shape definitions, offset by (cx, cy)
    // pixels from the frame centre.
    void rebuildFixtures(const std::vector<FixtureDefRef>& defs,
                         const physics2d::common::math::P2Vec2& origin, double cx, double cy);
    // The two sides of the animation shape test of switchAnimation.
    static bool shapesDiffer(const std::vector<FixtureDefRef>* oldDefs,
                             const std::vector<FixtureDefRef>* newDefs);

    // ---- physics contacts (ActorContacts.cpp) ----
    // Whether the step reports this actor's collision records.
    bool reportsCollisions() const;
    // Fresh, empty contact and record tables with both counters at 0.
    void resetCollisionTables();
    // Calls the actor's own collision listeners and the engine's dispatch with one record.
    void reportCollision(const CollisionRef& record);
    // Sets a side or kind flag from a contact point's normal as seen from one body.
    static void orSides(const physics2d::common::math::P2Vec2& n, bool isA, bool& top, bool& left,
                        bool& bottom, bool& right);

    // ---- simple collision (ActorSimpleCollision.cpp) ----
    // The mask test of the simple mode between this actor and a candidate.
    bool maskTest(Actor& other);
    // The inclusive box test of the simple mode.
    bool boxTest(const Actor& other) const;
    // Tells every region overlapping the actor placed at (x, y) that the actor is in it.
    void tellRegions(double x, double y);
    std::vector<std::shared_ptr<Actor>> regionScratch;
};

using ActorRef = std::shared_ptr<Actor>;

}  // namespace com::vennic::models