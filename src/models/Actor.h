#pragma once
// A game object of a scene: a display container with animations, a physics body or a simple
// collision mask, tweens, behaviours, per-actor listener lists and its death and recycling state.
// The engine creates actors, keeps them in its tables, updates them each fixed step and draws
// them; regions and terrain regions derive from it.

#include <cstdint>
#include <memory>

#include "kit/display/Sprite.h"
#include "kit/geom/Point.h"
#include "rt/Runtime.h"

namespace com::vennic::models {

class Actor : public kit::Sprite {
    RT_CLASS(Actor)
public:
    Actor() = default;
    ~Actor() override = default;

    // Identity and registry.
    int32_t ID = 0;
    int32_t groupID = 0;
    int32_t layerID = 0;
    int32_t typeID = -1;

    // State.
    bool recycled = false;
    bool paused = false;
    bool dead = false;
    bool dying = false;
    bool destroyed = false;
    bool isRegion = false;
    bool isTerrainRegion = false;
    bool isHUD = false;
    bool alwaysSimulate = false;
    bool isCamera = false;
    bool handlesCollisions = true;
    int32_t physicsMode = 0;

    // Position: the left-top corner of the collision box, and the smooth-motion drawing state.
    double realX = 0, realY = 0;
    double colX = 0, colY = 0;
    bool smoothMove = false;
    double drawX = 0, drawY = 0;
    double cacheWidth = 0, cacheHeight = 0;
    std::shared_ptr<kit::Point> currOffset = std::make_shared<kit::Point>();

    // Listener lists the engine calls.
    rt::ListRef whenDrawingListeners = rt::List::make();

    // The fixed step's update; `skipOwnPass` is true when called through `update`.
    virtual void innerUpdate(double elapsedTime, bool skipOwnPass) {}
    virtual void pause() {}
    virtual void unpause() {}
    virtual bool isPaused() const { return paused; }
};

using ActorRef = std::shared_ptr<Actor>;

}  // namespace com::vennic::models
