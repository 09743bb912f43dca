// Actor fixed-step update: its listener-table keys, mouse state, per-step pass, screen state.

#include "engine/Engine.h"
#include "engine/Input.h"
#include "graphics/SheetAnimation.h"
#include "graphics/fonts/Label.h"
#include "models/Actor.h"
#include "models/ActorInternal.h"
#include "models/actor/ActorType.h"
#include "models/actor/AngleHolder.h"
#include "physics2d/dynamics/P2Body.h"

namespace com::vennic::models {

using physics2d::common::math::P2Vec2;

// ---- update cycle ----------------------------------------------------------------------------

int32_t Actor::typeKey() const {
    // Without a type the key is -1, which engineTableHas treats as no type key.
    return type ? type->ID : -1;
}

bool Actor::engineTableHas(const rt::IntMapRef& table) const {
    if (!table || table->size() == 0) return false;
    int32_t key = typeKey();
    // A table matches by type ID or by group ID plus GROUP_OFFSET, so that group keys do not clash
    // with type keys.
    return (key != -1 && table->has(key)) || table->has(groupID + GROUP_OFFSET);
}

void Actor::updateMouseState() {
    // 1 entered, 2 over, 3 pressed, 4 held, 5 released, -1 left, then 0; listeners hear each step.
    if (!mouseOverListeners || mouseOverListeners->empty()) return;
    bool over = isMouseOver();
    // Entering gives 1; staying over gives 2, or 3 on a press and 4 while held, and 5 on a
    // release; leaving gives -1, and the next step away gives 0.
    if (mouseState <= 0 && over) {
        mouseState = 1;
    } else if (mouseState >= 1 && over) {
        mouseState = 2;
        if (Input::mousePressed)
            mouseState = 3;
        else if (Input::mouseDown)
            mouseState = 4;
        // The release is checked last, so it wins over a press in the same step.
        if (Input::mouseReleased) mouseState = 5;
    } else if (mouseState > 0 && !over) {
        mouseState = -1;
    } else if (mouseState == -1 && !over) {
        mouseState = 0;
    }
    rt::callListeners(mouseOverListeners, mouseState);
}

void Actor::innerUpdate(double elapsedTime, bool skipOwnPass) {
    if (paused || isCamera || dying || dead || destroyed) return;
    // With skipOwnPass set, HUD actors and actors that always simulate are left out of this pass.
    if (skipOwnPass && (isHUD || alwaysSimulate)) return;
    updateMouseState();
    // Mode 0 handles collisions before the update; mode 1 reports its simple records after the
    // movement in internalUpdate has filled them.
    if (physicsMode == 0 && reportsCollisions()) handleCollisions();
    internalUpdate(elapsedTime, true);
    if (physicsMode == 1 && reportsCollisions()) handleCollisionsSimple();
    // Actors in physics mode 2 or higher get no update listeners here.
    if (physicsMode < 2) rt::callListeners(whenUpdatedListeners, elapsedTime);
    // Screen state is checked only when something listens: the actor's own position listeners or
    // an engine table entry for its type or group.
    if (positionListenerCount > 0 || (engine && engineTableHas(engine->typeGroupPositionListeners)))
        checkScreenState();
    if (label) label->setAlpha(alpha);
}

void Actor::internalUpdate(double elapsedTime, bool animate) {
    if (paused) return;
    if (physicsMode > 0) {
        if (physicsMode == 1 && !ignoreGravity && !isHUD && engine) {
            // Gravity is added per millisecond times 0.001; the move below uses speed times 0.01
            // per millisecond, e.g. 10 ms at xSpeed 5 gives 0.5 pixels.
            xSpeed += engine->gravityX * elapsedTime * 0.001;
            ySpeed += engine->gravityY * elapsedTime * 0.001;
        }
        if (xSpeed != 0 || ySpeed != 0) {
            resetReal(realX, realY);
            moveActorBy(elapsedTime * xSpeed * 0.01, elapsedTime * ySpeed * 0.01,
                        &groupsToCollideWith);
        }
        if (rSpeed != 0) realAngle += elapsedTime * rSpeed * 0.001;
        if (fixedRotation) {
            realAngle = 0;
            rSpeed = 0;
        }
    } else if (body) {
        const P2Vec2& p = body->getPosition();
        // The body's position is in physics units, and multiplying by physicsScale turns it into
        // pixels.
        realX = p.x * Engine::physicsScale;
        realY = p.y * Engine::physicsScale;
        resetReal(realX, realY);
        realAngle = body->getAngle() * RAD_TO_DEG;
    }
    // updateMatrix is set when the position, angle or scale has changed since the last step, and
    // then the last values are refreshed.
    if (realX != lastX || realY != lastY || realAngle != lastAngle || realScaleX != lastScale->x ||
        realScaleY != lastScale->y)
        updateMatrix = true;
    lastX = realX;
    lastY = realY;
    lastAngle = realAngle;
    lastScale->x = realScaleX;
    lastScale->y = realScaleY;
    if (animate && currAnimation) currAnimation->update(elapsedTime);
    updateTweenProperties();
}

void Actor::updateTweenProperties() {
    // A moving body's fixtures follow the actor's scale; a zero scale would collapse them for good.
    if (autoScale && physicsMode == 0 && body && bodyDef &&
        bodyDef->type != physics2d::dynamics::P2Body::p2_staticBody && realScaleX != 0 &&
        realScaleY != 0 && (!bodyScale || bodyScale->x != realScaleX || bodyScale->y != realScaleY))
        scaleBody(realScaleX, realScaleY);
    // With both tweens running, simple-physics actors move through collisions, while body actors
    // have their position and angle set at once.
    if (activePositionTweens > 0 && activeAngleTweens > 0) {
        if (physicsMode != 0) {
            moveActorBy(tweenLoc->x - getX(false), tweenLoc->y - getY(false), &groupsToCollideWith);
            setAngle(tweenAngle->angle, false);
            updateMatrix = true;
        } else if (body) {
            realX = tweenLoc->x;
            realY = tweenLoc->y;
            realAngle = tweenAngle->angle;
            // The body sits at the actor's centre plus its offset: realX plus half the width
            // (floored) plus currOffset->x, converted to physics units.
            dummy = P2Vec2(toPhysical(realX + floorInt(cacheWidth * 0.5) + currOffset->x),
                           toPhysical(realY + floorInt(cacheHeight * 0.5) + currOffset->y));
            body->setPositionAndAngle(dummy, realAngle * DEG_TO_RAD);
            updateMatrix = true;
        }
        // Returning here keeps the single-tween branches below from applying the tweens again.
        return;
    }
    if (activePositionTweens > 0) {
        // Mode 0 sets the position directly; other modes move through collisions.
        if (physicsMode == 0) {
            setX(tweenLoc->x);
            setY(tweenLoc->y);
        } else {
            moveActorBy(tweenLoc->x - getX(false), tweenLoc->y - getY(false), &groupsToCollideWith);
            updateMatrix = true;
        }
    }
    if (activeAngleTweens > 0) setAngle(tweenAngle->angle, false);
}

void Actor::checkScreenState() {
    bool on = isOnScreen();
    // Being on screen implies being in the scene, so the second test is skipped then.
    bool inScene = on || isInScene();
    // Edges are taken against the last states, which are updated at the end, so each change fires
    // once.
    bool enteredScreen = on && !lastScreenState;
    bool exitedScreen = !on && lastScreenState;
    bool enteredScene = inScene && !lastSceneState;
    bool exitedScene = !inScene && lastSceneState;
    rt::callListeners(positionListeners, enteredScreen, exitedScreen, enteredScene, exitedScene);
    if (engine && engine->typeGroupPositionListeners) {
        // The engine table listeners get the actor itself as their first argument.
        rt::Value me(self());
        auto callTable = [&](int32_t key) {
            if (rt::ListRef list = engine->typeGroupPositionListeners->get(key).as<rt::List>())
                rt::callListeners(list, me, enteredScreen, exitedScreen, enteredScene, exitedScene);
        };
        callTable(groupID + GROUP_OFFSET);
        if (typeID != -1) callTable(typeID);
    }
    lastScreenState = on;
    lastSceneState = inScene;
}

bool Actor::isOnScreen() {
    // An inactive body counts as off screen, and isInScene treats it the same way.
    if (physicsMode == 0 && body && !body->isActive()) return false;
    // The camera offsets are divided by SCALE, and the padding widens the visible area on each
    // side.
    double cx = -Engine::cameraX / Engine::SCALE, cy = -Engine::cameraY / Engine::SCALE;
    double px = getX(true), py = getY(true);
    return px >= cx - Engine::paddingLeft && py >= cy - Engine::paddingTop &&
           px < Engine::screenWidth + cx + Engine::paddingRight &&
           py < Engine::screenHeight + cy + Engine::paddingBottom;
}

bool Actor::isInScene() {
    if (physicsMode == 0 && body && !body->isActive()) return false;
    double px = getX(true), py = getY(true);
    // The scene bounds include 0 and exclude sceneWidth and sceneHeight.
    return px >= 0 && py >= 0 && px < Engine::sceneWidth && py < Engine::sceneHeight;
}

}  // namespace com::vennic::models
