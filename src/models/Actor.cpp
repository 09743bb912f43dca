// Actor construction, and its listeners, behaviours, values, messages, pausing and death.

#include "models/Actor.h"

#include "behavior/Behavior.h"
#include "behavior/BehaviorManager.h"
#include "engine/Data.h"
#include "engine/Engine.h"
#include "graphics/SheetAnimation.h"
#include "kit/display/Bitmap.h"
#include "kit/display/BitmapData.h"
#include "kit/tween/Tweener.h"
#include "models/ActorInternal.h"
#include "models/GameModel.h"
#include "models/actor/ActorType.h"
#include "models/actor/AngleHolder.h"
#include "models/actor/Group.h"
#include "models/actor/Sprite.h"
#include "models/collision/Hitbox.h"
#include "physics2d/collision/shapes/P2PolygonShape.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2BodyDef.h"
#include "physics2d/dynamics/P2World.h"
#include "utils/Utils.h"

namespace com::vennic::models {

using physics2d::collision::shapes::P2PolygonShape;
using physics2d::collision::shapes::P2Shape;
using physics2d::common::math::P2Vec2;
using utils::Utils;

// ---- construction ----------------------------------------------------------------------------

Actor::Actor(Engine* eng, int32_t id, int32_t gid, double x, double y, int32_t layer, double width,
             double height, SpriteRef spr, rt::StrMapRef behaviorValues, ActorTypeRef actorType,
             BodyDefRef def, bool isSensor, bool isStationary, bool isKinematic, bool canRotate,
             ActorShape shape, int32_t tid, bool autoScl, bool ignoreGrav, int32_t mode) {
    // Smooth-motion defaults, flags and counters have their start values from the declarations.
    if (Engine::NO_PHYSICS && mode == 0) mode = 1;
    // `_point` takes the value of `Utils::point`, so with a pointer value both names reach the
    // same point object.
    _point = Utils::point;
    _moveX = _moveY = 0;
    // Every actor starts with an empty mask as its simple-collision shape, so `get_shape` has a
    // value even when no mask shape is given later.
    HITBOX = std::make_shared<collision::Mask>();
    set_shape(HITBOX);
    if (isRegion && Engine::NO_PHYSICS) {
        HITBOX = std::make_shared<collision::Hitbox>(static_cast<int32_t>(width),
                                                     static_cast<int32_t>(height), 0, 0, false,
                                                     GameModel::REGION_ID);
        // With the hitbox stored in `shape`, the variant holds a mask, and the later shape branch
        // treats the actor as terrain instead of building a body.
        shape = HITBOX;
        set_shape(HITBOX);
    }
    this->x = this->y = rotation = 0;
    solid = !isSensor;
    // Above mode 0 the stored position is in pixels: with a physics scale of 10, an x of 3 becomes
    // 30. In mode 0 it stays in physics units.
    if (mode > 0) {
        this->x = x * Engine::physicsScale;
        this->y = y * Engine::physicsScale;
    } else {
        this->x = x;
        this->y = y;
    }
    // The collision and reference points take the unscaled arguments in every mode.
    colX = realX = x;
    colY = realY = y;
    lastScale = std::make_shared<kit::Point>(1, 1);
    tweenLoc = std::make_shared<kit::Point>(0, 0);
    tweenAngle = std::make_shared<actor::AngleHolder>();
    transformPoint = std::make_shared<kit::Point>(0, 0);
    transformMatrix = std::make_shared<kit::Matrix>();
    drawMatrix = std::make_shared<kit::Matrix>();
    currOrigin = std::make_shared<kit::Point>(0, 0);
    currOffset = std::make_shared<kit::Point>(0, 0);
    registry = rt::StrMap::make();
    physicsMode = mode;
    autoScale = autoScl;
    // `defaultGravity` keeps the gravity setting the actor was built with, apart from later
    // changes to `ignoreGravity`.
    ignoreGravity = defaultGravity = ignoreGrav;
    allListeners = rt::IntMap::make();
    allListenerReferences = rt::List::make();
    whenCreatedListeners = rt::List::make();
    whenUpdatedListeners = rt::List::make();
    whenDrawingListeners = rt::List::make();
    whenKilledListeners = rt::List::make();
    mouseOverListeners = rt::List::make();
    positionListeners = rt::List::make();
    collisionListeners = rt::List::make();
    // The contact-owner queries (`hasContactTable` and the others) answer true from here until
    // `destroy` drops the tables.
    resetCollisionTables();
    name = "Unknown";
    ID = id;
    layerID = layer;
    typeID = tid;
    groupID = gid;
    engine = eng;
    // Without a game model or data instance, `groupsToCollideWith` stays empty. A group missing
    // from the table also leaves it empty.
    if (GameModel::instance || Data::instance) {
        const auto& table = GameModel::get()->groupsCollidesWith;
        if (auto it = table.find(gid); it != table.end()) groupsToCollideWith = it->second;
    }
    // The manager always exists until `destroy`, so the behaviour and message methods below reach
    // it until then.
    behaviors = std::make_shared<behavior::BehaviorManager>();
    sprite = spr;

    if (sprite) {
        // The sprite record is the one the actor type names; a sprite given without a type is
        // taken as it is.
        SpriteRef record = sprite;
        // With an actor type, the type's sprite record replaces the given sprite. When that lookup
        // finds none, no sprite animations are added.
        if (actorType) record = Data::get()->resourceOfKind<actor::Sprite>(actorType->spriteID);
        if (record) {
            // `type` is looked up only here, so an actor built without a usable sprite record
            // keeps no type and cannot be paused.
            type = Data::get()->resourceOfKind<actor::ActorType>(typeID);
            for (const auto& [animId, a] : record->animations) {
                if (!a) continue;
                // Above mode 0 only the simple hitboxes are passed; in mode 0 only the physics
                // fixture definitions. The other argument is null.
                addAnim(a->animID, a->animName, a->imgData, a->frameCount, a->framesAcross,
                        a->framesDown, a->originX, a->originY, a->sharedDurations(), a->looping,
                        physicsMode > 0 ? &a->simpleShapes : nullptr,
                        physicsMode > 0 ? nullptr : &a->physicsShapes);
            }
        }
    }
    // Every actor gets this imageless, non-looping strip under id -1, added after the sprite's
    // animations, whether or not it has a sprite.
    addAnim(-1, "recyclingDefault", nullptr, 1, 1, 1, 1.0, 1.0,
            std::make_shared<const std::vector<int32_t>>(std::vector<int32_t>{1000}), false);

    auto* world = engine ? engine->world.get() : nullptr;
    if (def && physicsMode == 0 && world) {
        // Continuous physics is switched on for the whole world, not just this body, and nothing
        // here switches it off again.
        if (def->bullet) world->setContinuousPhysics(true);
        def->groupID = groupID;
        // The body comes from the definition, with its group set to the actor's group first.
        initFromBody(def);
        // A 1 by 1 box with density 0.1 gives the body a fixture. The mass data set next then
        // replaces the mass that density would give, centred on the body's origin.
        P2PolygonShape placeholder;
        placeholder.setAsBox(1, 1);
        body->createFixture2(placeholder, 0.1);
        md = std::make_shared<physics2d::collision::shapes::P2MassData>();
        md->mass = def->mass;
        md->I = def->aMass;
        md->center = P2Vec2(0, 0);
        body->setMassData(*md);
        // The body's fixtures start at scale 1 by 1; `scaleBody` rescales relative to this.
        bodyScale = std::make_shared<kit::Point>(1, 1);
    } else {
        // Without a shape, a box of the actor's pixel size is used.
        if (std::holds_alternative<std::monostate>(shape))
            shape = std::shared_ptr<const P2Shape>(createBox(width, height));
        // The bullet flag is kept even when no body is built from the definition.
        if (def) continuousCollision = def->bullet;
        if (isRegion) {
            isSensor = true;
            canRotate = false;
        }
        if (isTerrainRegion) canRotate = false;
        // A mask shape makes the actor a terrain actor with simple collision only; no body is
        // built.
        if (auto* mask = std::get_if<MaskRef>(&shape)) {
            set_shape(*mask);
            isTerrain = true;
        } else if (physicsMode == 0 && world) {
            // A body is built only in mode 0 with a world. Otherwise the actor keeps its shape
            // with no body.
            initBody(groupID, isSensor, isStationary, isKinematic, canRotate, shape);
        }
    }

    // The default animation is chosen only after the animations and any body exist, since
    // switching animation can rebuild fixtures.
    switchToDefaultAnimation();

    if (sprite) {
        // `x` and `y` are the physics-unit arguments here, converted back to pixels for the
        // location.
        setLocation(toPixels(x), toPixels(y));
    } else if (std::holds_alternative<MaskRef>(shape)) {
        // A 1 by 1 transparent bitmap placed at (width, height) extends the container's bounds to
        // the actor's size. The cached size is then read back from the display.
        auto cover =
            std::make_shared<kit::Bitmap>(std::make_shared<kit::BitmapData>(1, 1, true, 0));
        cover->x = width;
        cover->y = height;
        addChild(cover);
        setWidth(width);
        setHeight(height);
        cacheWidth = kit::Sprite::getWidth();
        cacheHeight = kit::Sprite::getHeight();
    } else if (physicsMode == 0 && body) {
        // Without a sprite, a mode-0 body is placed straight at the physics-unit arguments.
        body->setPosition(P2Vec2(x, y));
    }
    // The behaviours of `behaviorValues` (else of the type) are built now and started later by
    // `initScripts`. They point back at their owner without owning it.
    if (!behaviorValues && actorType) behaviorValues = actorType->behaviorValues;
    if (behaviorValues && engine)
        Engine::initBehaviors(*behaviors, behaviorValues, rt::Value(rt::Ref(rt::Ref(), this)),
                              rt::Ref(rt::Ref(), engine), false);
}

Actor::~Actor() = default;

// ---- listeners, behaviours, values and death -------------------------------------------------

int32_t Actor::getGroupID() const {
    // In mode 0 the body's group counts, since the constructor sets it from the definition's
    // group. Above mode 0, or without a body, the field counts.
    return (physicsMode <= 0 && body) ? body->groupID : groupID;
}

// Actors without a type (the engine's camera and terrain) cannot be paused.
bool Actor::isPausable() const {
    auto t = getType();
    return t && t->pausable;
}

void Actor::pause() {
    if (!isPausable()) return;
    // Position and angle tweens run on the `tweenLoc` and `tweenAngle` holders rather than on the
    // actor, so those are paused too.
    kit::Tweener::pause(self());
    kit::Tweener::pause(tweenAngle);
    kit::Tweener::pause(tweenLoc);
    paused = true;
    // In mode 0 the body is held as well.
    if (physicsMode == 0 && body) body->setPaused(true);
}

void Actor::unpause() {
    if (!isPausable()) return;
    kit::Tweener::resume(self());
    kit::Tweener::resume(tweenAngle);
    kit::Tweener::resume(tweenLoc);
    paused = false;
    if (physicsMode == 0 && body) body->setPaused(false);
}

std::shared_ptr<actor::Group> Actor::getGroup() const {
    if (!engine) return nullptr;
    return engine->groups.get(getGroupID());
}

std::string Actor::toString() const {
    return "[Actor " + std::to_string(ID) + "," + name + "]";
}

// Only records which listeners this actor added to which list, so `removeAllListeners` can take
// them out; it does not push into `list`. Example: the first list registered gets index 0 and
// entry [f]; a second call with the same list appends to that entry.
void Actor::registerListener(const rt::ListRef& list, const rt::Value& listener) {
    if (!list || !allListenerReferences) return;
    int i = allListenerReferences->indexOf(rt::Value(list));
    rt::ListRef entry;
    if (i < 0) {
        allListenerReferences->push(rt::Value(list));
        entry = rt::List::make();
        allListeners->set(allListenerReferences->size() - 1, rt::Value(entry));
    } else {
        entry = allListeners->get(i).as<rt::List>();
        if (!entry) {
            entry = rt::List::make();
            allListeners->set(i, rt::Value(entry));
        }
    }
    entry->push(listener);
}

// Each list is scanned backwards, so `removeAt` does not skip the item that shifts down.
void Actor::removeAllListeners() {
    if (!allListenerReferences) return;
    int n = allListenerReferences->size();
    for (int i = 0; i < n; ++i) {
        rt::ListRef list = allListenerReferences->get(i).as<rt::List>();
        rt::ListRef recorded = allListeners->get(i).as<rt::List>();
        if (!list || !recorded) continue;
        for (const auto& listener : recorded->items())
            for (int j = list->size() - 1; j >= 0; --j)
                if (rt::dynEquals(list->at(j), listener)) list->removeAt(j);
    }
    // `allListeners` is not cleared here. A later registration of a new list takes index 0 again
    // and `set` replaces the old entry.
    allListenerReferences->clear();
}

void Actor::resetListeners() {
    if (allListeners) allListeners->clear();
    // `whenCreatedListeners` is left out, so created listeners survive this reset.
    for (const auto& list :
         {allListenerReferences, whenUpdatedListeners, whenDrawingListeners, whenKilledListeners,
          mouseOverListeners, positionListeners, collisionListeners})
        if (list) list->clear();
    positionListenerCount = 0;
    collisionListenerCount = 0;
}

void Actor::initScripts() {
    // Mode 2 skips collision handling, behaviour start-up and the created listeners.
    if (physicsMode == 2) {
        handlesCollisions = false;
        return;
    }
    handlesCollisions = true;
    if (behaviors) behaviors->initScripts();
    // The created listeners, by the listener call rule; a failing one is traced as the actor's.
    rt::ListRef list = whenCreatedListeners;
    if (!list) return;
    // Each created listener gets the listener list itself as its one argument.
    rt::Value arg(list);
    int i = 0;
    while (i < list->size()) {
        rt::Value listener = list->at(i);
        if (const rt::Function* f = listener.ptr<rt::Function>()) {
            try {
                // Only text errors are caught; any other exception leaves `initScripts` and stops
                // the remaining listeners.
                f->call(std::span<const rt::Value>(&arg, 1));
            } catch (const rt::TextError& e) {
                rt::trace("Actor", 923, e.text());
            }
        }
        // The index moves on while the listener is still at `i` or anywhere in the list. When a
        // listener removed itself, `i` stays, so the item that shifted into its place is called
        // next.
        if (i < list->size() && rt::dynEquals(list->at(i), listener))
            ++i;
        else if (list->contains(listener))
            ++i;
    }
}

void Actor::addBehavior(const std::shared_ptr<behavior::Behavior>& b) {
    if (behaviors) behaviors->add(b);
}

bool Actor::hasBehavior(const std::string& n) const {
    return behaviors && behaviors->hasBehavior(n);
}

void Actor::enableBehavior(const std::string& n) {
    if (behaviors) behaviors->enableBehavior(n);
}

void Actor::disableBehavior(const std::string& n) {
    if (behaviors) behaviors->disableBehavior(n);
}

bool Actor::isBehaviorEnabled(const std::string& n) const {
    return behaviors && behaviors->isBehaviorEnabled(n);
}

void Actor::enableAllBehaviors() {
    if (!behaviors || !behaviors->behaviors) return;
    // Each flag is set directly, not through `enableBehavior`; null entries are skipped.
    for (const auto& behavior : *behaviors->behaviors)
        if (behavior) behavior->enabled = true;
}

rt::Value Actor::getValue(const std::string& behaviorName, const std::string& attributeName) {
    // After `destroy` the manager is gone, so this and the message methods below return an empty
    // value.
    return behaviors ? behaviors->getAttribute(behaviorName, attributeName) : rt::Value();
}

void Actor::setValue(const std::string& behaviorName, const std::string& attributeName,
                     const rt::Value& value) {
    if (behaviors) behaviors->setAttribute(behaviorName, attributeName, value);
}

rt::Value Actor::shout(const std::string& message, const rt::ListRef& args) {
    return behaviors ? behaviors->call(message, args) : rt::Value();
}

rt::Value Actor::say(const std::string& behaviorName, const std::string& message,
                     const rt::ListRef& args) {
    return behaviors ? behaviors->call2(behaviorName, message, args) : rt::Value();
}

void Actor::setActorValue(const std::string& n, const rt::Value& value) {
    if (registry) registry->set(n, value);
}

rt::Value Actor::getActorValue(const std::string& n) const {
    return registry ? registry->get(n) : rt::Value();
}

rt::Value Actor::hasActorValue(const std::string& n) const {
    if (!registry) return rt::Value();
    return rt::Value(!registry->get(n).isNull());
}

void Actor::die() {
    // `dying` is set before any listener runs, so `isAlive` is already false inside them. `dead`
    // is not set here.
    dying = true;
    rt::ListRef typeList, groupList;
    // The type and group lists are looked up before any listener runs.
    if (engine && engine->whenTypeGroupDiesListeners) {
        if (auto t = getType())
            typeList = engine->whenTypeGroupDiesListeners->get(rt::Value(t)).as<rt::List>();
        if (auto g = getGroup())
            groupList = engine->whenTypeGroupDiesListeners->get(rt::Value(g)).as<rt::List>();
    }
    // Killed listeners get no argument; the engine's type and group listeners get the actor.
    rt::callListeners(whenKilledListeners);
    rt::Value me(self());
    rt::callListeners(typeList, me);
    rt::callListeners(groupList, me);
    // Finally the actor's own listeners are taken out of every list it registered them in.
    removeAllListeners();
}

void Actor::destroy() {
    // A second call does nothing.
    if (destroyed) return;
    destroyed = true;
    for (const auto& [n, display] : animationMap)
        if (display) display->visible = false;
    Utils::removeAllChildren(std::static_pointer_cast<kit::DisplayObjectContainer>(self()));
    if (body && physicsMode == 0) {
        if (auto* world = body->getWorld()) {
            // Contacts are ended before the body is destroyed, and only for a mode-0 body that
            // still has a world.
            world->endContacts(body);
            world->destroyBody(body);
        }
    }
    cancelTweens();
    // `lastCollided` is static, so this clears the last collided actor for every actor.
    lastCollided = {};
    shapeMap.clear();
    maskMap.clear();
    originMap.clear();
    defaultAnim.clear();
    animationMap.clear();
    currAnimation = nullptr;
    currOffset = std::make_shared<kit::Point>();
    currOrigin = std::make_shared<kit::Point>();
    body = nullptr;
    sprite = nullptr;
    transformPoint = std::make_shared<kit::Point>();
    transformMatrix = std::make_shared<kit::Matrix>();
    whenCreatedListeners = whenUpdatedListeners = whenDrawingListeners = whenKilledListeners =
        mouseOverListeners = positionListeners = collisionListeners = rt::List::make();
    allListeners = rt::IntMap::make();
    allListenerReferences = rt::List::make();
    registry = nullptr;
    // With the tables dropped, the contact-owner queries report no tables from now on.
    contactCount = collisionsCount = positionListenerCount = collisionListenerCount = 0;
    contacts = regionContacts = nullptr;
    collisions = simpleCollisions = nullptr;
    collidedList.clear();
    // The definition's back reference is cleared before the definition is let go.
    if (bodyDef) bodyDef->userData = nullptr;
    bodyDef = nullptr;
    if (behaviors) behaviors->destroy();
    // The manager is let go, so that messages and values after destruction answer none.
    behaviors = nullptr;
}

}  // namespace com::vennic::models
