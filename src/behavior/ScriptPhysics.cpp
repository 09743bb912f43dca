// The scripting functions of physics: gravity, continuous collision and unit conversion.

#include "behavior/Script.h"
#include "engine/Engine.h"
#include "models/Actor.h"
#include "physics2d/P2Classes.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2World.h"

namespace com::vennic::behavior {

using physics2d::common::math::P2Vec2;

P2Vec2 Script::dummyVec;

void Script::setGravity(double x, double y) {
    if (!engine) return;
    if (engine->world) {
        engine->world->setGravity(P2Vec2(x, y));
    } else {
        engine->gravityX = x;
        engine->gravityY = y;
    }
}

P2Vec2& Script::getGravity() {
    if (engine && engine->world) return engine->world->getGravity();
    dummyVec.x = engine ? engine->gravityX : 0;
    dummyVec.y = engine ? engine->gravityY : 0;
    return dummyVec;
}

// A world switches continuous physics off as it is made, so without one there is nothing to do.
void Script::enableContinuousCollisions() {
    if (engine && engine->world) engine->world->setContinuousPhysics(true);
}

double Script::toPhysicalUnits(double value) {
    return value / Engine::physicsScale;
}

double Script::toPixelUnits(double value) {
    return value * Engine::physicsScale;
}

void Script::makeActorNotPassThroughTerrain(const std::shared_ptr<models::Actor>& a) {
    if (!Engine::NO_PHYSICS) {
        if (engine && engine->world) engine->world->setContinuousPhysics(true);
        if (a && a->physicsMode == 0 && a->body) a->body->setBullet(true);
    } else if (a && a->physicsMode == 1) {
        a->continuousCollision = true;
    }
}

namespace {
// By name the shared vector is one box aliasing dummyVec, made once.
const rt::Value& dummyVecByName() {
    static const rt::Value v = rt::Conv<P2Vec2*>::to(&Script::dummyVec);
    return v;
}
// By name the vector itself: the world's own gravity vector (one box for as long as someone
// holds it), or the shared vector.
rt::Value gravityByName() {
    if (Script::engine && Script::engine->world)
        return physics2d::dynamics::gravityOf(Script::engine->world);
    Script::getGravity();
    return dummyVecByName();
}
}  // namespace

void Script::describePhysicsFunctions(rt::ClassBuilder<Script>& c) {
    c.staticProperty("dummyVec", &dummyVecByName);
    c.staticMethod("getGravity", &gravityByName);
    c.staticMethod("setGravity", &Script::setGravity);
    c.staticMethod("enableContinuousCollisions", &Script::enableContinuousCollisions);
    c.staticMethod("toPhysicalUnits", &Script::toPhysicalUnits);
    c.staticMethod("toPixelUnits", &Script::toPixelUnits);
    c.staticMethod("makeActorNotPassThroughTerrain", &Script::makeActorNotPassThroughTerrain);
}

}  // namespace com::vennic::behavior
