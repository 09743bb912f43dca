// Actor position and angle, following, and the tweens that move, turn, fade and grow an actor.

#include <cmath>

#include "engine/Engine.h"
#include "kit/tween/Tweener.h"
#include "models/Actor.h"
#include "models/ActorInternal.h"
#include "models/actor/AngleHolder.h"
#include "physics2d/dynamics/P2Body.h"
#include "rt/Conv.h"

namespace com::vennic::models {

using physics2d::common::math::P2Vec2;

// ---- position and tweens ---------------------------------------------------------------------

double Actor::getX(bool whole) const {
    // The left edge comes from the centre. Simple modes, or a missing body, use realX minus half
    // the width (floored) minus the origin offset. For example, realX 100, cacheWidth 31 and
    // offset 0 give 100 - 15 = 85. Regions use the body position in pixels minus the exact half
    // width, with no offset. Other bodies scale their position by physicsScale.
    double v;
    if (Engine::NO_PHYSICS || physicsMode > 0 || !body)
        v = realX - floorInt(cacheWidth * 0.5) - currOffset->x;
    else if (isRegion || isTerrainRegion)
        v = toPixels(body->getPosition().x) - cacheWidth * 0.5;
    else
        v = body->getPosition().x * Engine::physicsScale - floorInt(cacheWidth * 0.5) -
            currOffset->x;
    // Rounds half up to a whole pixel, so 84.5 becomes 85 and 84.4 becomes 84.
    return whole ? wholePixel(v) : v;
}

// Mirrors getX on the vertical axis, using cacheHeight and the offset's y.
double Actor::getY(bool whole) const {
    double v;
    if (Engine::NO_PHYSICS || physicsMode > 0 || !body)
        v = realY - floorInt(cacheHeight * 0.5) - currOffset->y;
    else if (isRegion || isTerrainRegion)
        v = toPixels(body->getPosition().y) - cacheHeight * 0.5;
    else
        v = body->getPosition().y * Engine::physicsScale - floorInt(cacheHeight * 0.5) -
            currOffset->y;
    return whole ? wholePixel(v) : v;
}

// This is the pivot point rather than the edge, so no half size is subtracted. In physics mode 0
// with a body it is the body's world centre of mass, rounded to a whole pixel. Other modes return
// realX minus the offset, unrounded.
double Actor::getXCenter() const {
    if (physicsMode != 0 || !body) return realX - currOffset->x;
    return std::floor(toPixels(body->getWorldCenter().x) - currOffset->x + 0.5);
}

double Actor::getYCenter() const {
    if (physicsMode != 0 || !body) return realY - currOffset->y;
    return std::floor(toPixels(body->getWorldCenter().y) - currOffset->y + 0.5);
}

// HUD actors return their rounded scene x as is. Other actors add the camera position divided by
// SCALE.
double Actor::getScreenX() const {
    return isHUD ? getX(true) : getX(true) + Engine::cameraX / Engine::SCALE;
}

double Actor::getScreenY() const {
    return isHUD ? getY(true) : getY(true) + Engine::cameraY / Engine::SCALE;
}

// Takes a left edge and turns it into a centre by adding half the width (floored) and the offset,
// the inverse of getX's simple branch. Mode 1 moves by the difference so the move goes through
// moveActorBy. Collision groups are passed only when continuousCollision is on and noCollision is
// false. Mode 2, or no body, writes the position and the collision corner directly.
void Actor::setX(double x, bool resetSpeed, bool noCollision) {
    if (physicsMode == 1) {
        bool collide = !noCollision && continuousCollision;
        moveActorBy(x + floorInt(cacheWidth * 0.5) + currOffset->x - realX, 0,
                    collide ? &groupsToCollideWith : nullptr, false);
    } else if (physicsMode == 2 || !body) {
        resetReal(x + floorInt(cacheWidth * 0.5) + currOffset->x, realY);
    } else {
        // Regions take x as given; other bodies get the same half-width and offset adjustment as
        // the simple branches, then convert to physical units.
        double px =
            (isRegion || isTerrainRegion) ? x : x + floorInt(cacheWidth * 0.5) + currOffset->x;
        dummy = P2Vec2(toPhysical(px), body->getPosition().y);
        body->setPosition(dummy);
        // Only the body branch can reset speed, and it zeroes both velocity components, not just
        // x.
        if (resetSpeed) body->setLinearVelocity(zero);
    }
    // Marks the drawing matrix for recomputation after any change of position.
    updateMatrix = true;
    // Copies the real position into the draw position so it is not left at the previous spot.
    if (snapOnSet) {
        drawX = realX;
        drawY = realY;
    }
}

void Actor::setY(double y, bool resetSpeed, bool noCollision) {
    if (physicsMode == 1) {
        bool collide = !noCollision && continuousCollision;
        moveActorBy(0, y + floorInt(cacheHeight * 0.5) + currOffset->y - realY,
                    collide ? &groupsToCollideWith : nullptr, false);
    } else if (physicsMode == 2 || !body) {
        resetReal(realX, y + floorInt(cacheHeight * 0.5) + currOffset->y);
    } else {
        double py =
            (isRegion || isTerrainRegion) ? y : y + floorInt(cacheHeight * 0.5) + currOffset->y;
        dummy = P2Vec2(body->getPosition().x, toPhysical(py));
        body->setPosition(dummy);
        if (resetSpeed) body->setLinearVelocity(zero);
    }
    updateMatrix = true;
    if (snapOnSet) {
        drawX = realX;
        drawY = realY;
    }
}

// Both axis setters get noCollision true, so neither tests collision groups, and neither resets
// the body's velocity.
void Actor::setLocation(double x, double y) {
    realX = x;
    realY = y;
    setX(x, false, true);
    setY(y, false, true);
}

// colX and colY are the top-left corner of the given centre, by the same formula getX uses for
// simple modes.
void Actor::resetReal(double x, double y) {
    realX = x;
    realY = y;
    colX = x - floorInt(cacheWidth * 0.5) - currOffset->x;
    colY = y - floorInt(cacheHeight * 0.5) - currOffset->y;
}

// A null target is ignored. Without two bodies, or outside mode 0, the actor moves by the gap
// between the other's centre and its own realX and realY, with no collision groups. Otherwise its
// body origin is placed on the other body's world centre.
void Actor::follow(const std::shared_ptr<Actor>& other) {
    if (!other) return;
    if (physicsMode > 0 || !body || !other->body)
        moveActorBy(other->getXCenter() - realX, other->getYCenter() - realY, nullptr, false);
    else
        body->setPosition(other->body->getWorldCenter());
}

// The pixel offsets are converted to physical units only on the body path. The simple path adds
// them to the centres directly.
void Actor::followWithOffset(const std::shared_ptr<Actor>& other, int32_t offsetX,
                             int32_t offsetY) {
    if (!other) return;
    if (physicsMode == 0 && body && other->body) {
        const P2Vec2& c = other->body->getWorldCenter();
        body->setPosition(P2Vec2(c.x + toPhysical(offsetX), c.y + toPhysical(offsetY)));
    } else {
        moveActorBy(other->getXCenter() + offsetX - realX, other->getYCenter() + offsetY - realY,
                    nullptr, false);
    }
}

// The point (x, y) is in pixels from the image's top-left corner, and the new offset is that point
// minus half the size, truncated. For example, width 40 and x 10 give offset -10. When the offset
// changes on a rotated actor, the position also shifts by the gap between the rotated old and new
// pivot points.
void Actor::setOriginPoint(int32_t x, int32_t y) {
    bool physical = physicsMode == 0 && body;
    // The position is held in physical units even without a body, so both paths share the
    // arithmetic and are converted back at the end.
    P2Vec2 pos = physical ? body->getPosition() : P2Vec2(toPhysical(realX), toPhysical(realY));
    double oldX = currOffset->x, oldY = currOffset->y;
    double a = getAngle();
    // Whole pixels and degrees saturate, and NaN counts as 0: sizes and angles may have been
    // written by name.
    bool rotated = rt::truncToInt(a * RAD_TO_DEG) != 0;
    int32_t newOffX = rt::truncToInt(x - cacheWidth * 0.5);
    int32_t newOffY = rt::truncToInt(y - cacheHeight * 0.5);
    bool changed =
        rt::truncToInt(currOffset->x) != newOffX || rt::truncToInt(currOffset->y) != newOffY;
    if (changed && rotated) {
        // The vector from the offset back to the image centre, turned by the actor's angle.
        double oldAngle = std::atan2(-currOffset->y, -currOffset->x) + a;
        double newAngle =
            std::atan2(-static_cast<double>(newOffY), -static_cast<double>(newOffX)) + a;
        double oldDist = std::sqrt(currOffset->x * currOffset->x + currOffset->y * currOffset->y);
        double newDist = std::sqrt(double(newOffX) * newOffX + double(newOffY) * newOffY);
        double opx = std::floor(std::cos(oldAngle) * oldDist + currOrigin->x + 0.5);
        double opy = std::floor(std::sin(oldAngle) * oldDist + currOrigin->y + 0.5);
        double npx = std::floor(std::cos(newAngle) * newDist + x + 0.5);
        double npy = std::floor(std::sin(newAngle) * newDist + y + 0.5);
        pos.x += toPhysical(opx - npx);
        pos.y += toPhysical(opy - npy);
    }
    currOrigin->setTo(x, y);
    currOffset->setTo(newOffX, newOffY);
    originX = newOffX;
    originY = newOffY;
    // The unrotated change of offset is applied whether or not the actor is rotated.
    pos.x += toPhysical(currOffset->x - oldX);
    pos.y += toPhysical(currOffset->y - oldY);
    if (physical) {
        body->setPosition(pos);
    } else {
        realX = toPixels(pos.x);
        realY = toPixels(pos.y);
    }
    resetOrigin = true;
}

// Simple modes keep realAngle in degrees and convert it. A body keeps its angle in radians.
double Actor::getAngle() const {
    if (physicsMode > 0 || !body) return realAngle * DEG_TO_RAD;
    return body->getAngle();
}

double Actor::getAngleInDegrees() const {
    if (physicsMode > 0 || !body) return realAngle;
    return body->getAngle() * RAD_TO_DEG;
}

// Stores degrees in realAngle or radians on the body, converting whichever form was given.
void Actor::setAngle(double angle, bool inRadians) {
    if (physicsMode > 0 || !body)
        realAngle = inRadians ? angle * RAD_TO_DEG : angle;
    else
        body->setAngle(inRadians ? angle : angle * DEG_TO_RAD);
    updateMatrix = true;
}

// Adds to the current angle in the unit its holder keeps. Unlike setAngle, it does not set
// updateMatrix.
void Actor::rotate(double angle, bool inRadians) {
    if (physicsMode > 0 || !body)
        realAngle += inRadians ? angle * RAD_TO_DEG : angle;
    else
        body->setAngle(body->getAngle() + (inRadians ? angle : angle * DEG_TO_RAD));
}

// Unloads only targets the tween kit reports as tweening.
void Actor::tweenerUnloadForTarget(const rt::Ref& target) {
    if (kit::Tweener::isTweening(target)) kit::Tweener::unloadTarget(target);
}

// Stops the actor's alpha and scale tweens and every tween on the angle and location holders. The
// counters are zeroed because they only fall through completion callbacks, which stopped tweens
// never run.
void Actor::cancelTweens() {
    // The actor's own tweened properties, named once: recycling cancels tweens every time.
    static const rt::ListRef ownProperties =
        rt::List::make({rt::Value("alpha"), rt::Value("realScaleX"), rt::Value("realScaleY")});
    kit::Tweener::stop(self(), ownProperties);
    kit::Tweener::stop(tweenAngle);
    kit::Tweener::stop(tweenLoc);
    activeAngleTweens = 0;
    activePositionTweens = 0;
    tweenerUnloadForTarget(self());
    tweenerUnloadForTarget(tweenAngle);
    tweenerUnloadForTarget(tweenLoc);
}

void Actor::fadeTo(double value, double duration, const rt::Value& easing) {
    kit::Tweener::tween(self(), duration, {{"alpha", value}})->ease(kit::Easing::of(easing));
}

void Actor::growTo(double scaleX, double scaleY, double duration, const rt::Value& easing) {
    kit::Tweener::tween(self(), duration, {{"realScaleX", scaleX}, {"realScaleY", scaleY}})
        ->ease(kit::Easing::of(easing));
}

void Actor::spinTo(double angle, double duration, const rt::Value& easing) {
    // Starts from realAngle in degrees, so the target angle is in degrees too.
    tweenAngle->angle = realAngle;
    // The tween kit ends a replaced tween without completing it: count it as cancelled, so that
    // every started angle tween either completes or is cancelled.
    if (kit::Tweener::isTweening(tweenAngle)) {
        kit::Tweener::stop(tweenAngle);
        // Resets to 0 rather than decrementing, so with the increment below the count is 1 for the
        // single running angle tween.
        activeAngleTweens = 0;
    }
    ++activeAngleTweens;
    // The callback holds a weak pointer, so a pending tween does not keep the actor alive and is
    // ignored once the actor is gone.
    std::weak_ptr<Actor> weak = self();
    kit::Tweener::tween(tweenAngle, duration, {{"angle", angle}})
        ->ease(kit::Easing::of(easing))
        ->onComplete(rt::fn([weak] {
            if (auto a = weak.lock()) a->onTweenAngleComplete();
        }));
}

void Actor::moveTo(double x, double y, double duration, const rt::Value& easing) {
    // Starts from the unrounded left edge, so x and y are left-edge coordinates like those of
    // setX.
    tweenLoc->setTo(getX(false), getY(false));
    // As for angles: a replaced position tween counts as cancelled.
    if (kit::Tweener::isTweening(tweenLoc)) {
        kit::Tweener::stop(tweenLoc);
        activePositionTweens = 0;
    }
    ++activePositionTweens;
    std::weak_ptr<Actor> weak = self();
    kit::Tweener::tween(tweenLoc, duration, {{"x", x}, {"y", y}})
        ->ease(kit::Easing::of(easing))
        ->onComplete(rt::fn([weak] {
            if (auto a = weak.lock()) a->onTweenPositionComplete();
        }));
}

void Actor::spinBy(double angle, double duration, const rt::Value& easing) {
    // Relative to realAngle, not to a body's angle.
    spinTo(realAngle + angle, duration, easing);
}

void Actor::moveBy(double dx, double dy, double duration, const rt::Value& easing) {
    // Offsets from the unrounded current left edge.
    moveTo(getX(false) + dx, getY(false) + dy, duration, easing);
}

// The guard keeps the count from going negative when cancelTweens already zeroed it. resetReal
// then recomputes colX and colY from the final real position.
void Actor::onTweenPositionComplete() {
    updateTweenProperties();
    if (activePositionTweens > 0) --activePositionTweens;
    resetReal(realX, realY);
}

void Actor::onTweenAngleComplete() {
    updateTweenProperties();
    if (activeAngleTweens > 0) --activeAngleTweens;
}

}  // namespace com::vennic::models
