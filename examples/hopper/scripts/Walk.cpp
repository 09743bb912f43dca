#include "Walk.h"

#include "graphics/transitions/FadeInTransition.h"
#include "graphics/transitions/FadeOutTransition.h"
#include "models/Actor.h"
#include "models/Scene.h"
#include "models/Sound.h"
#include "models/actor/Collision.h"

namespace hopper {

using com::vennic::models::Actor;
using com::vennic::models::actor::Collision;

Walk::Walk(int32_t placeholder, const std::shared_ptr<Actor>& actor, const rt::Value& engine)
    : ActorScript(placeholder, actor, engine) {}

void Walk::init() {
    // The actor's update listeners: every fixed step of 10 ms, with the elapsed milliseconds.
    addWhenUpdatedListener(nullptr, fn([this](double, rt::ListRef) { step(); }));
    // The actor's collision listeners: every step in which the hopper touches something, once per
    // thing it touches.
    addCollisionListener(actor, fn([this](std::shared_ptr<Collision> c, rt::ListRef) {
                             if (c) touched(*c);
                         }));
}

void Walk::step() {
    // The actor's collisions of a step are reported just before its update listeners run: what
    // they found under the hopper says whether it stands.
    standing = touching;
    touching = false;
    double speed = 0;
    if (isKeyDown("left") && actor->getX() > 0) speed -= _speed;
    if (isKeyDown("right")) speed += _speed;
    actor->setXVelocity(speed);
    if (standing && isKeyPressed("up")) actor->setYVelocity(-_hop);
    // At the right edge of the scene: on to the next scene. A switch asked for while one runs is
    // ignored.
    if (_next && actor->getX() + actor->getWidth() >= getSceneWidth())
        switchScene(_next->getID(), createFadeOut(0.5), createFadeIn(0.5));
}

void Walk::touched(const Collision& c) {
    if (!c.thisFromBottom) return;  // only what the hopper stands on
    // The first contact from below after a step without one is a landing.
    if (!standing && !touching) {
        playSoundOnChannel(_bump, BUMP_CHANNEL);
        // A message by name: every enabled scene behaviour with a method "landed" runs it.
        shoutToScene("landed", rt::List::make());
    }
    touching = true;
}

RT_DEFINE_CLASS(Walk, "hopper.Walk", com::vennic::behavior::ActorScript) {
    c.ctor<int32_t, std::shared_ptr<Actor>, rt::Value>();
    c.field("_speed", &Walk::_speed);
    c.field("_hop", &Walk::_hop);
    c.field("_bump", &Walk::_bump);
    c.field("_next", &Walk::_next);
}

}  // namespace hopper
