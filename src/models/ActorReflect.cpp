// The actor's by-name description: the fields and operations scripts and data reach by name.

#include <cmath>

#include "behavior/Behavior.h"
#include "behavior/BehaviorManager.h"
#include "engine/Engine.h"
#include "graphics/G.h"
#include "graphics/SheetAnimation.h"
#include "graphics/fonts/Label.h"
#include "kit/display/BitmapData.h"
#include "kit/display/Transform.h"
#include "models/Actor.h"
#include "models/ActorInternal.h"
#include "models/actor/ActorType.h"
#include "models/actor/AngleHolder.h"
#include "models/actor/Animation.h"
#include "models/actor/Collision.h"
#include "models/actor/Group.h"
#include "models/actor/Sprite.h"
#include "models/collision/Hitbox.h"
#include "models/collision/Mask.h"
#include "physics2d/P2Classes.h"
#include "physics2d/collision/P2WorldManifold.h"
#include "physics2d/collision/shapes/P2CircleShape.h"
#include "physics2d/collision/shapes/P2Shape.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2BodyDef.h"
#include "physics2d/dynamics/P2Fixture.h"
#include "physics2d/dynamics/contacts/P2Contact.h"
#include "rt/MemberAccess.h"
#include "rt/Parse.h"
#include "rt/Trace.h"

namespace com::vennic::models {

using physics2d::collision::shapes::P2CircleShape;
using physics2d::collision::shapes::P2Shape;
using physics2d::common::math::P2Vec2;

namespace {

// A contact or record table by name: a copy keyed as the actor keys it; null once destroyed.
template <auto Member>
rt::Value tableCopy(rt::Object&, Actor& a) {
    // Reads the table through a pointer-to-member. A null table gives a null value, and otherwise
    // the conversion builds a script copy.
    const auto& table = a.*Member;
    return table ? rt::ConvOf<decltype(*table)>::to(*table) : rt::Value();
}

// The group list a script gives to a simple move: a list of group ids, or null for none.
struct Groups {
    // given tells null apart from an empty list. Null yields nullptr, so the move tests no groups,
    // while an empty list yields a pointer to an empty vector.
    explicit Groups(const rt::Value& v)
        : given(!v.isNull()), ids(rt::Conv<std::vector<int32_t>>::from(v)) {}
    const std::vector<int32_t>* get() const { return given ? &ids : nullptr; }
    bool given;
    std::vector<int32_t> ids;
};

// Scales one shape about a point by a single factor through the shapes' own rescaling: a
// polygon's vertices move to centre + (v - centre) * factor, a circle keeps its centre and its
// radius grows by |factor|. A zero factor (or one that is not a number) would collapse the shape:
// it is traced and changes nothing.
void scaleShape(P2Shape* shape, const P2Vec2& centre, double factor) {
    // A null shape is ignored.
    if (!shape) return;
    // Negative factors pass this test. Zero, NaN and infinities are traced and leave the shape
    // unchanged.
    if (!(std::isfinite(factor) && factor != 0)) {
        rt::trace("Actor", 0,
                  "scaleShape: a factor of 0 (or not a number) would collapse the shape");
        return;
    }
    // Rescaling from (1, 1) to (factor, factor) is a uniform scale by the factor.
    const P2Vec2 from(1, 1), to(factor, factor);
    // A circle is rescaled about its own local position, so its centre stays where it is and only
    // its radius changes.
    if (auto* circle = dynamic_cast<P2CircleShape*>(shape))
        circle->rescale(circle->getLocalPosition(), from, to);
    else
        shape->rescale(centre, from, to);
}

// One vertex in the actor's frame appended to a script's list.
void addVertexByName(Actor& a, const rt::ListRef& list, double x, double y) {
    // A null list is ignored.
    if (!list) return;
    std::vector<P2Vec2> one;
    // The actor converts the point into its frame on a one-element scratch vector, and only that
    // converted vertex is pushed.
    a.addVertex(one, x, y);
    list->push(rt::Conv<P2Vec2>::to(one.front()));
}

// Appends to a script's list the actors of the group overlapping the actor at (x, y) that the
// list does not hold yet.
void collideIntoByName(Actor& a, int32_t groupID, double x, double y, const rt::ListRef& list) {
    if (!list) return;
    std::vector<ActorRef> found;
    // The list's existing actors seed the found vector so collideInto can see them. Items that are
    // not actors are skipped here but stay in the list.
    for (const rt::Value& v : list->items())
        if (auto other = v.as<Actor>()) found.push_back(other);
    // The seeded count marks where new results begin, so only actors collideInto appended are
    // pushed.
    const size_t known = found.size();
    a.collideInto(groupID, x, y, found);
    for (size_t i = known; i < found.size(); ++i) list->push(rt::Value(found[i]));
}

}  // namespace

// ---- reflection ------------------------------------------------------------------------------

RT_DEFINE_CLASS(Actor, "com.vennic.models.Actor", kit::Sprite) {
    // The owning engine: the actor's update, layers and death reach the engine through it.
    c.field(
        "engine",
        +[](rt::Object&, Actor& a) {
            // The engine is shared only if something owns it through a shared pointer; otherwise
            // the value is null. The null setter makes the field read-only.
            return a.engine ? rt::Value(a.engine->weak_from_this().lock()) : rt::Value();
        },
        nullptr);
    c.field("createTime", &Actor::createTime);
    // The keys the engine files the actor under (its registry, its type's and its group's lists):
    // a write by name would leave it behind under the old ones when it is removed.
    c.field("ID", rt::readMember<&Actor::ID>, nullptr);
    // The collision mask; a write by name goes through set_shape, which places it on the actor.
    c.property("shape", &Actor::get_shape, &Actor::set_shape);
    c.field("groupID", rt::readMember<&Actor::groupID>, nullptr);
    c.field("layerID", &Actor::layerID);
    c.field("typeID", rt::readMember<&Actor::typeID>, nullptr);
    c.field("type", &Actor::type);
    c.field("groupsToCollideWith", &Actor::groupsToCollideWith);
    c.field("dead", &Actor::dead);
    c.field("recycled", &Actor::recycled);
    c.field("paused", &Actor::paused);
    // The engine takes an actor with either flag set for a region or a terrain region.
    c.field("isRegion", rt::readMember<&Actor::isRegion>, nullptr);
    c.field("isTerrainRegion", rt::readMember<&Actor::isTerrainRegion>, nullptr);
    c.field("isTerrain", &Actor::isTerrain);
    c.field("destroyed", &Actor::destroyed);
    c.field("drawActor", &Actor::drawActor);
    // Anchoring and always-simulating register the actor with the engine: a write by name goes
    // through the operations that do so.
    c.field(
        "isHUD", +[](Actor& a) { return rt::Value(a.isHUD); },
        +[](Actor& a, const rt::Value& v) {
            // Does nothing when the flag already matches, so anchoring or unanchoring is not
            // repeated.
            const bool anchor = rt::Conv<bool>::from(v);
            if (anchor == a.isHUD) return;
            if (anchor)
                a.anchorToScreen();
            else
                a.unanchorFromScreen();
        });
    c.field(
        "alwaysSimulate", +[](Actor& a) { return rt::Value(a.alwaysSimulate); },
        +[](Actor& a, const rt::Value& v) {
            // Unlike isHUD, there is no same-state check: every write calls one of the two
            // operations.
            if (rt::Conv<bool>::from(v))
                a.makeAlwaysSimulate();
            else
                a.makeSometimesSimulate();
        });
    c.field("isCamera", &Actor::isCamera);
    c.field("killLeaveScreen", &Actor::killLeaveScreen);
    // 0 drives position from the body, 1 moves through simple collision moves, and 2 writes the
    // position directly, as the position setters branch.
    c.field("physicsMode", &Actor::physicsMode);
    c.field("autoScale", &Actor::autoScale);
    c.field("dying", &Actor::dying);
    c.field("fixedRotation", &Actor::fixedRotation);
    c.field("ignoreGravity", &Actor::ignoreGravity);
    c.field("defaultGravity", &Actor::defaultGravity);
    c.field("collidable", &Actor::collidable);
    c.field("solid", &Actor::solid);
    c.field("resetOrigin", &Actor::resetOrigin);
    c.field("originX", &Actor::originX);
    c.field("originY", &Actor::originY);
    // The centre (plus the origin offset) in pixels that simple modes and missing bodies position
    // from.
    c.field("realX", &Actor::realX);
    c.field("realY", &Actor::realY);
    // Kept in degrees.
    c.field("realAngle", &Actor::realAngle);
    c.field("realScaleX", &Actor::realScaleX);
    c.field("realScaleY", &Actor::realScaleY);
    c.field("lastX", &Actor::lastX);
    c.field("lastY", &Actor::lastY);
    c.field("lastAngle", &Actor::lastAngle);
    // The actor's own geometry records (last scale, tween target, origin, offset, transform): every
    // step reads them, so by name they are read (and changed through), never exchanged.
    c.field("lastScale", rt::readMember<&Actor::lastScale>, nullptr);
    c.field("colX", &Actor::colX);
    c.field("colY", &Actor::colY);
    c.field("xSpeed", &Actor::xSpeed);
    c.field("ySpeed", &Actor::ySpeed);
    c.field("rSpeed", &Actor::rSpeed);
    c.field("continuousCollision", &Actor::continuousCollision);
    c.field("tweenLoc", rt::readMember<&Actor::tweenLoc>, nullptr);
    c.field("tweenAngle", &Actor::tweenAngle);
    // Read-only by name: the running tweens, counted as they start, complete or are cancelled;
    // a count with no tween behind it would pin the actor to a stale tween target.
    c.field("activeAngleTweens", rt::readMember<&Actor::activeAngleTweens>, nullptr);
    c.field("activePositionTweens", rt::readMember<&Actor::activePositionTweens>, nullptr);
    c.field("cacheWidth", &Actor::cacheWidth);
    c.field("cacheHeight", &Actor::cacheHeight);
    // The display shown as the actor's child; switchAnimation changes both together.
    c.field("currAnimation", rt::readMember<&Actor::currAnimation>, nullptr);
    c.field("currAnimationName", &Actor::currAnimationName);
    c.field("animationMap", &Actor::animationMap);
    c.field("backupAnimationMap", &Actor::backupAnimationMap);
    c.field("animsBackedUp", &Actor::animsBackedUp);
    c.field("tint", &Actor::tint);
    c.field("sprite", &Actor::sprite);
    c.field(
        "shapeMap", +[](Actor& a) { return actordetail::shapeMapValue(a); },
        +[](Actor& a, const rt::Value& v) { actordetail::setShapeMap(a, v); });
    c.field("originMap", &Actor::originMap);
    c.field("defaultAnim", &Actor::defaultAnim);
    c.field("currOrigin", rt::readMember<&Actor::currOrigin>, nullptr);
    c.field("currOffset", rt::readMember<&Actor::currOffset>, nullptr);
    c.field("transformObj", &Actor::transformObj);
    c.field("transformPoint", rt::readMember<&Actor::transformPoint>, nullptr);
    c.field("transformMatrix", rt::readMember<&Actor::transformMatrix>, nullptr);
    c.field("updateMatrix", &Actor::updateMatrix);
    c.field("drawMatrix", rt::readMember<&Actor::drawMatrix>, nullptr);
    c.field("label", &Actor::label);
    c.field("attachedImages", &Actor::attachedImages);
    c.field("smoothMove", &Actor::smoothMove);
    c.field("firstMove", &Actor::firstMove);
    c.field("snapOnSet", &Actor::snapOnSet);
    c.field("drawX", &Actor::drawX);
    c.field("drawY", &Actor::drawY);
    c.field("moveMultiplier", &Actor::moveMultiplier);
    c.field("moveXDistance", &Actor::moveXDistance);
    c.field("moveYDistance", &Actor::moveYDistance);
    c.field("minMove", &Actor::minMove);
    c.field("maxMove", &Actor::maxMove);
    c.field("behaviors", &Actor::behaviors);
    c.field("registry", &Actor::registry);
    c.field("allListeners", &Actor::allListeners);
    c.field("allListenerReferences", &Actor::allListenerReferences);
    c.field("whenCreatedListeners", &Actor::whenCreatedListeners);
    c.field("whenUpdatedListeners", &Actor::whenUpdatedListeners);
    c.field("whenDrawingListeners", &Actor::whenDrawingListeners);
    c.field("whenKilledListeners", &Actor::whenKilledListeners);
    c.field("mouseOverListeners", &Actor::mouseOverListeners);
    c.field("positionListeners", &Actor::positionListeners);
    c.field("collisionListeners", &Actor::collisionListeners);
    c.field("positionListenerCount", &Actor::positionListenerCount);
    c.field("collisionListenerCount", &Actor::collisionListenerCount);
    c.field("mouseState", &Actor::mouseState);
    c.field("lastScreenState", &Actor::lastScreenState);
    c.field("lastSceneState", &Actor::lastSceneState);
    c.field("isOnScreenCache", &Actor::isOnScreenCache);
    // The body is the world's: it is made and destroyed with the actor, never exchanged.
    c.field("body", rt::readMember<&Actor::body>, nullptr);
    c.field("bodyDef", &Actor::bodyDef);
    c.field("md", &Actor::md);
    c.field("bodyScale", &Actor::bodyScale);
    c.field("handlesCollisions", &Actor::handlesCollisions);
    // The contact and record tables are kept by the world's contact listener and the actor's
    // moves, in step with their counters: by name they are copies and read-only.
    c.field("contacts", tableCopy<&Actor::contacts>, nullptr);
    c.field("regionContacts", tableCopy<&Actor::regionContacts>, nullptr);
    c.field("collisions", tableCopy<&Actor::collisions>, nullptr);
    c.field("dummy", &Actor::dummy);
    c.field("zero", rt::readMember<&Actor::zero>, nullptr);
    c.field("contactCount", rt::readMember<&Actor::contactCount>, nullptr);
    c.field("collisionsCount", rt::readMember<&Actor::collisionsCount>, nullptr);
    c.field("HITBOX", &Actor::HITBOX);
    // The mask behind `shape`; a write places it on the actor as `shape` does.
    c.field(
        "_mask", +[](Actor& a) { return rt::Value(a._mask); },
        +[](Actor& a, const rt::Value& v) { a.set_shape(rt::Conv<Actor::MaskRef>::from(v)); });
    c.field("colMask", &Actor::colMask);
    c.field("_x", &Actor::_x);
    c.field("_y", &Actor::_y);
    c.field("_moveX", &Actor::_moveX);
    c.field("_moveY", &Actor::_moveY);
    c.field("_point", &Actor::_point);
    c.field("simpleCollisions", tableCopy<&Actor::simpleCollisions>, nullptr);
    c.field("collidedList", &Actor::collidedList);
    // How far into collidedList the records are made: an index the next move reads the list by.
    c.field("listChecked", rt::readMember<&Actor::listChecked>, nullptr);
    // The static fields are shared by every actor, not copied per instance.
    c.staticField("GROUP_OFFSET", &Actor::GROUP_OFFSET);
    c.staticField("lastCollided", &Actor::lastCollided);
    // The one scratch manifold itself, not a copy.
    c.staticProperty("manifold", [] {
        // An aliasing pointer with an empty owner points at the static manifold without owning it,
        // so releasing the script value never frees it.
        return std::shared_ptr<physics2d::collision::P2WorldManifold>(std::shared_ptr<void>(),
                                                                      &Actor::manifold);
    });
    c.staticMethod("createBox", &Actor::createBox);
    // Exposed as a static so scripts can scale any shape, not only this actor's.
    c.staticMethod("scaleShape", scaleShape);
    c.staticMethod("tweenerUnloadForTarget", &Actor::tweenerUnloadForTarget);
    c.method("toString", &Actor::toString);
    c.method("resetListeners", &Actor::resetListeners);
    // The by-name builder, which reads its shapes argument according to the actor's mode.
    c.method("addAnim", actordetail::addAnimByName);
    c.method("initScripts", &Actor::initScripts);
    c.method("initFromBody", &Actor::initFromBody);
    // The by-name body builder, which takes one shape or a list of shapes.
    c.method("initBody", actordetail::initBodyByName);
    c.method("addAnimation", &Actor::addAnimation);
    c.method("getID", &Actor::getID);
    c.method("getName", &Actor::getName);
    c.method("getGroupID", &Actor::getGroupID);
    c.method("getAnimation", &Actor::getAnimation);
    c.method("setAnimation", &Actor::setAnimation);
    c.method("switchAnimation", &Actor::switchAnimation);
    c.method("switchToDefaultAnimation", &Actor::switchToDefaultAnimation);
    c.method("isAnimationPlaying", &Actor::isAnimationPlaying);
    c.method("getCurrentFrame", &Actor::getCurrentFrame);
    c.method("setCurrentFrame", &Actor::setCurrentFrame);
    c.method("getNumFrames", &Actor::getNumFrames);
    c.method("getX", &Actor::getX);
    c.method("getY", &Actor::getY);
    c.method("getXCenter", &Actor::getXCenter);
    c.method("getYCenter", &Actor::getYCenter);
    c.method("getScreenX", &Actor::getScreenX);
    c.method("getScreenY", &Actor::getScreenY);
    c.method("getWidth", &Actor::getWidth);
    c.method("getHeight", &Actor::getHeight);
    c.method("setX", &Actor::setX);
    c.method("setY", &Actor::setY);
    c.method("setLocation", &Actor::setLocation);
    c.method("follow", &Actor::follow);
    c.method("followWithOffset", &Actor::followWithOffset);
    c.method("setOriginPoint", &Actor::setOriginPoint);
    c.method("getAngle", &Actor::getAngle);
    c.method("getAngleInDegrees", &Actor::getAngleInDegrees);
    c.method("setAngle", &Actor::setAngle);
    c.method("rotate", &Actor::rotate);
    c.method("enableSmoothMotion", &Actor::enableSmoothMotion);
    c.method("cancelTweens", &Actor::cancelTweens);
    c.method("fadeTo", &Actor::fadeTo);
    c.method("growTo", &Actor::growTo);
    c.method("spinTo", &Actor::spinTo);
    c.method("spinBy", &Actor::spinBy);
    c.method("moveTo", &Actor::moveTo);
    c.method("moveBy", &Actor::moveBy);
    c.method("setFilter", &Actor::setFilter);
    c.method("clearFilters", &Actor::clearFilters);
    c.method("setBlendMode", &Actor::setBlendMode);
    c.method("resetBlendMode", &Actor::resetBlendMode);
    c.method("enableActorDrawing", &Actor::enableActorDrawing);
    c.method("disableActorDrawing", &Actor::disableActorDrawing);
    c.method("drawsImage", &Actor::drawsImage);
    c.method("getCurrentImage", &Actor::getCurrentImage);
    c.method("moveToBottom", &Actor::moveToBottom);
    c.method("getLayerName", &Actor::getLayerName);
    c.method("getLayerOrder", &Actor::getLayerOrder);
    c.method("moveToLayer", &Actor::moveToLayer);
    c.method("bringToFront", &Actor::bringToFront);
    c.method("bringForward", &Actor::bringForward);
    c.method("sendToBack", &Actor::sendToBack);
    c.method("sendBackward", &Actor::sendBackward);
    c.method("anchorToScreen", &Actor::anchorToScreen);
    c.method("unanchorFromScreen", &Actor::unanchorFromScreen);
    c.method("isAnchoredToScreen", &Actor::isAnchoredToScreen);
    c.method("makeAlwaysSimulate", &Actor::makeAlwaysSimulate);
    c.method("makeSometimesSimulate", &Actor::makeSometimesSimulate);
    c.method("alwaysSimulates", &Actor::alwaysSimulates);
    c.method("setIgnoreGravity", &Actor::setIgnoreGravity);
    c.method("moveToTop", &Actor::moveToTop);
    c.method("moveDown", &Actor::moveDown);
    c.method("moveUp", &Actor::moveUp);
    c.method("getZIndex", &Actor::getZIndex);
    c.method("setZIndex", &Actor::setZIndex);
    c.method("getLayerID", &Actor::getLayerID);
    c.method("isPausable", &Actor::isPausable);
    c.method("isPaused", &Actor::isPaused);
    c.method("pause", &Actor::pause);
    c.method("unpause", &Actor::unpause);
    c.method("getGroup", &Actor::getGroup);
    c.method("getIsRegion", &Actor::getIsRegion);
    c.method("getIsTerrainRegion", &Actor::getIsTerrainRegion);
    c.method("isMouseOver", &Actor::isMouseOver);
    c.method("isMouseHover", &Actor::isMouseHover);
    c.method("isMouseDown", &Actor::isMouseDown);
    c.method("isMousePressed", &Actor::isMousePressed);
    c.method("isMouseReleased", &Actor::isMouseReleased);
    c.method("hasBehavior", &Actor::hasBehavior);
    c.method("enableBehavior", &Actor::enableBehavior);
    c.method("disableBehavior", &Actor::disableBehavior);
    c.method("isBehaviorEnabled", &Actor::isBehaviorEnabled);
    c.method("enableAllBehaviors", &Actor::enableAllBehaviors);
    c.method("getValue", &Actor::getValue);
    c.method("setValue", &Actor::setValue);
    c.method("shout", &Actor::shout);
    c.method("say", &Actor::say);
    c.method("setActorValue", &Actor::setActorValue);
    c.method("getActorValue", &Actor::getActorValue);
    c.method("hasActorValue", &Actor::hasActorValue);
    c.method("registerListener", &Actor::registerListener);
    c.method("removeAllListeners", &Actor::removeAllListeners);
    c.method("die", &Actor::die);
    c.method("isDying", &Actor::isDying);
    c.method("isAlive", &Actor::isAlive);
    c.method("killSelfAfterLeavingScreen", &Actor::killSelfAfterLeavingScreen);
    c.method("destroy", &Actor::destroy);
    c.method("update", &Actor::update);
    c.method("innerUpdate", &Actor::innerUpdate);
    c.method("isOnScreen", &Actor::isOnScreen);
    c.method("isInScene", &Actor::isInScene);
    c.method("resetReal", &Actor::resetReal);
    c.method("removeAttachedImages", &Actor::removeAttachedImages);
    c.method(
        "drawImage", +[](Actor& a, graphics::G* g) {
            // A null graphics target is ignored.
            if (g) a.drawImage(*g);
        });
    c.method("internalUpdate", &Actor::internalUpdate);
    c.method("updateDrawingMatrix", &Actor::updateDrawingMatrix);
    c.method("updateTweenProperties", &Actor::updateTweenProperties);
    c.method("checkScreenState", &Actor::checkScreenState);
    c.method("onTweenAngleComplete", &Actor::onTweenAngleComplete);
    c.method("onTweenPositionComplete", &Actor::onTweenPositionComplete);
    c.method("getType", &Actor::getType);
    c.method("addBehavior", &Actor::addBehavior);
    // The physics body, its shapes and motion.
    c.method("getBody", &Actor::getBody);
    c.method("addRectangularShape", &Actor::addRectangularShape);
    c.method("addCircularShape", &Actor::addCircularShape);
    c.method("addVertex", addVertexByName);
    c.method("addPolygonalShape", &Actor::addPolygonalShape);
    c.method("getLastCreatedFixture", &Actor::getLastCreatedFixture);
    c.method("scaleBody", &Actor::scaleBody);
    c.method("getPhysicsWidth", &Actor::getPhysicsWidth);
    c.method("getPhysicsHeight", &Actor::getPhysicsHeight);
    c.method("getXVelocity", &Actor::getXVelocity);
    c.method("getYVelocity", &Actor::getYVelocity);
    c.method("setXVelocity", &Actor::setXVelocity);
    c.method("setYVelocity", &Actor::setYVelocity);
    c.method("setVelocity", &Actor::setVelocity);
    c.method("accelerateX", &Actor::accelerateX);
    c.method("accelerateY", &Actor::accelerateY);
    c.method("accelerate", &Actor::accelerate);
    c.method("getAngularVelocity", &Actor::getAngularVelocity);
    c.method("setAngularVelocity", &Actor::setAngularVelocity);
    c.method("changeAngularVelocity", &Actor::changeAngularVelocity);
    c.method("push", &Actor::push);
    c.method("pushInDirection", &Actor::pushInDirection);
    c.method("applyImpulse", &Actor::applyImpulse);
    c.method("applyImpulseInDirection", &Actor::applyImpulseInDirection);
    c.method("applyTorque", &Actor::applyTorque);
    c.method("enableRotation", &Actor::enableRotation);
    c.method("disableRotation", &Actor::disableRotation);
    c.method("ignoresGravity", &Actor::ignoresGravity);
    c.method("getFriction", &Actor::getFriction);
    c.method("getBounciness", &Actor::getBounciness);
    c.method("setFriction", &Actor::setFriction);
    c.method("setBounciness", &Actor::setBounciness);
    c.method("getMass", &Actor::getMass);
    c.method("getAngularMass", &Actor::getAngularMass);
    c.method("setMass", &Actor::setMass);
    c.method("setAngularMass", &Actor::setAngularMass);
    c.method("getLinearDamping", &Actor::getLinearDamping);
    c.method("getAngularDamping", &Actor::getAngularDamping);
    c.method("setLinearDamping", &Actor::setLinearDamping);
    c.method("setAngularDamping", &Actor::setAngularDamping);
    // Physics contacts.
    c.method("addContact", &Actor::addContact);
    c.method("removeContact", &Actor::removeContact);
    c.method("addRegionContact", &Actor::addRegionContact);
    c.method("removeRegionContact", &Actor::removeRegionContact);
    c.method("handleCollisions", &Actor::handleCollisions);
    c.method("getLastCollidedActor", &Actor::getLastCollidedActor);
    // Simple-collision moves and tests; a group list is a list of group ids, or null.
    c.method("get_shape", &Actor::get_shape);
    c.method("set_shape", &Actor::set_shape);
    c.method(
        "moveActorBy", +[](Actor& a, double dx, double dy, const rt::Value& groups, bool sweep) {
            // The Groups temporary lives until the end of the full expression, so the pointer it
            // gives stays valid for the whole move.
            a.moveActorBy(dx, dy, Groups(groups).get(), sweep);
        });
    c.method(
        "moveActorTo", +[](Actor& a, double x, double y, const rt::Value& groups, bool sweep) {
            a.moveActorTo(x, y, Groups(groups).get(), sweep);
        });
    c.method(
        "moveActorTowards",
        +[](Actor& a, double x, double y, double distance, const rt::Value& groups, bool sweep) {
            a.moveActorTowards(x, y, distance, Groups(groups).get(), sweep);
        });
    c.method("collide", &Actor::collide);
    c.method(
        "collideTypes", +[](Actor& a, const rt::Value& types, double x, double y) -> ActorRef {
            // Any non-text value goes through Groups, so null means no groups.
            if (!types.isText()) return a.collideTypes(Groups(types).get(), x, y);
            // A text names the one group to collect, by its number.
            std::optional<int32_t> group = rt::parseInt(types.asText());
            if (!group) {
                rt::trace("Actor", 0, "collideTypes: \"" + types.asText() + "\" names no group");
                return nullptr;
            }
            // collideInto appends to the actor's own collidedList. The result is the last actor
            // appended by this call, or null when none was added.
            const size_t n = a.collidedList.size();
            a.collideInto(*group, x, y, a.collidedList);
            return a.collidedList.size() > n ? a.collidedList.back() : nullptr;
        });
    c.method("collideWith", &Actor::collideWith);
    c.method("collideInto", collideIntoByName);
    c.method("adjustByWidth", &Actor::adjustByWidth);
    c.method("adjustByHeight", &Actor::adjustByHeight);
    c.method("getAllCollisionInfo", &Actor::getAllCollisionInfo);
    c.method(
        "fillCollisionInfo",
        +[](Actor& a, actor::Collision* record, const ActorRef& other, double dx, double dy) {
            // A null record is ignored; otherwise it is filled in place.
            if (record) a.fillCollisionInfo(*record, other, dx, dy);
        });
    c.method("addCollision", &Actor::addCollision);
    c.method("alreadyCollided", &Actor::alreadyCollided);
    c.method("clearCollisionInfoList", &Actor::clearCollisionInfoList);
    c.method("clearCollidedList", &Actor::clearCollidedList);
    c.method("handleCollisionsSimple", &Actor::handleCollisionsSimple);
    c.method("moveCollideX", &Actor::moveCollideX);
    c.method("moveCollideY", &Actor::moveCollideY);
}

}  // namespace com::vennic::models
