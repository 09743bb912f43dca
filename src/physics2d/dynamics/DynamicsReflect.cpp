// Bodies, fixtures, their definitions, the world, the contact listener and the debug drawer by
// name, for scripts and data. Bodies and fixtures reached by name are the world's: they are valid
// until the world destroys them.

#include "physics2d/P2Classes.h"
#include "physics2d/collision/shapes/P2MassData.h"
#include "physics2d/collision/shapes/P2Shape.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2BodyDef.h"
#include "physics2d/dynamics/P2ContactListener.h"
#include "physics2d/dynamics/P2ContactManager.h"
#include "physics2d/dynamics/P2DebugDraw.h"
#include "physics2d/dynamics/P2DrawTarget.h"
#include "physics2d/dynamics/P2Fixture.h"
#include "physics2d/dynamics/P2FixtureDef.h"
#include "physics2d/dynamics/P2World.h"
#include "physics2d/dynamics/contacts/P2Contact.h"
#include "physics2d/dynamics/contacts/P2ContactEdge.h"
#include "physics2d/dynamics/joints/P2Joint.h"
#include "physics2d/dynamics/joints/P2JointDef.h"

namespace physics2d::dynamics {

using common::math::P2Vec2;

RT_DEFINE_BOXED(P2BodyDef, "physics2d.dynamics.P2BodyDef", rt::Object) {
    c.ctor<>();
    c.field("type", &P2BodyDef::type);
    c.field("position", &P2BodyDef::position);
    c.field("angle", &P2BodyDef::angle);
    c.field("linearVelocity", &P2BodyDef::linearVelocity);
    c.field("angularVelocity", &P2BodyDef::angularVelocity);
    c.field("linearDamping", &P2BodyDef::linearDamping);
    c.field("angularDamping", &P2BodyDef::angularDamping);
    c.field("allowSleep", &P2BodyDef::allowSleep);
    c.field("awake", &P2BodyDef::awake);
    c.field("fixedRotation", &P2BodyDef::fixedRotation);
    c.field("bullet", &P2BodyDef::bullet);
    c.field("active", &P2BodyDef::active);
    c.field("userData", &P2BodyDef::userData);
    c.field("inertiaScale", &P2BodyDef::inertiaScale);
    c.field("groupID", &P2BodyDef::groupID);
    c.field("ignoreGravity", &P2BodyDef::ignoreGravity);
    c.field("friction", &P2BodyDef::friction);
    c.field("bounciness", &P2BodyDef::bounciness);
    c.field("mass", &P2BodyDef::mass);
    c.field("aMass", &P2BodyDef::aMass);
}

RT_DEFINE_BOXED(P2Body, "physics2d.dynamics.P2Body", rt::Object) {
    c.staticField("p2_staticBody", &P2Body::p2_staticBody);
    c.staticField("p2_kinematicBody", &P2Body::p2_kinematicBody);
    c.staticField("p2_dynamicBody", &P2Body::p2_dynamicBody);
    c.field("m_fixtureCount", &P2Body::m_fixtureCount);
    c.field("m_prev", &P2Body::m_prev);
    c.field("m_next", &P2Body::m_next);
    c.field("groupID", &P2Body::groupID);
    c.field("origin", &P2Body::origin);
    c.field("size", &P2Body::size);
    c.method("createFixture", &P2Body::createFixture);
    c.method(
        "createFixture2", +[](P2Body& b, const collision::shapes::P2Shape* shape, double density) {
            return shape ? b.createFixture2(*shape, density) : nullptr;
        });
    c.method("DestroyFixture", &P2Body::DestroyFixture);
    c.method("getFixtureList", &P2Body::getFixtureList);
    c.method("setMassData", &P2Body::setMassData);
    c.method("getPosition", &P2Body::getPosition);
    c.method("getWorldCenter", &P2Body::getWorldCenter);
    c.method("getLocalCenter", &P2Body::getLocalCenter);
    c.method("getWorldPoint", &P2Body::getWorldPoint);
    c.method("getLocalPoint", &P2Body::getLocalPoint);
    c.method("getAngle", &P2Body::getAngle);
    c.method("setAngle", &P2Body::setAngle);
    c.method("setPosition", &P2Body::setPosition);
    c.method("setPositionAndAngle", &P2Body::setPositionAndAngle);
    c.method("getLinearVelocity", &P2Body::getLinearVelocity);
    c.method("setLinearVelocity", &P2Body::setLinearVelocity);
    c.method("getAngularVelocity", &P2Body::getAngularVelocity);
    c.method("setAngularVelocity", &P2Body::setAngularVelocity);
    c.method("getLinearDamping", &P2Body::getLinearDamping);
    c.method("setLinearDamping", &P2Body::setLinearDamping);
    c.method("getAngularDamping", &P2Body::getAngularDamping);
    c.method("setAngularDamping", &P2Body::setAngularDamping);
    c.method("applyForce", &P2Body::applyForce);
    c.method("applyImpulse", &P2Body::applyImpulse);
    c.method("applyTorque", &P2Body::applyTorque);
    c.method("setFixedRotation", &P2Body::setFixedRotation);
    c.method("getType", &P2Body::getType);
    c.method("getUserData", &P2Body::getUserData);
    c.method("isActive", &P2Body::isActive);
    c.method("setActive", &P2Body::setActive);
    c.method("setAwake", &P2Body::setAwake);
    c.method("setSleepingAllowed", &P2Body::setSleepingAllowed);
    c.method("getContactList", &P2Body::getContactList);
    c.method("getNext", &P2Body::getNext);
    c.method("setAlwaysActive", &P2Body::setAlwaysActive);
    c.method("setPaused", &P2Body::setPaused);
    c.method("setIgnoreGravity", &P2Body::setIgnoreGravity);
    c.method("isIgnoringGravity", &P2Body::isIgnoringGravity);
    c.method("setFriction", &P2Body::setFriction);
    c.method("setBounciness", &P2Body::setBounciness);
}

RT_DEFINE_BOXED(P2FixtureDef, "physics2d.dynamics.P2FixtureDef", rt::Object) {
    c.ctor<>();
    c.field("shape", &P2FixtureDef::shape);
    c.field("friction", &P2FixtureDef::friction);
    c.field("restitution", &P2FixtureDef::restitution);
    c.field("density", &P2FixtureDef::density);
    c.field("isSensor", &P2FixtureDef::isSensor);
    c.field("userData", &P2FixtureDef::userData);
    c.field("groupID", &P2FixtureDef::groupID);
}

RT_DEFINE_BOXED(P2Fixture, "physics2d.dynamics.P2Fixture", rt::Object) {
    c.field("m_friction", &P2Fixture::m_friction);
    c.field("m_restitution", &P2Fixture::m_restitution);
    c.field("m_aabb", &P2Fixture::m_aabb);
    c.field("groupID", &P2Fixture::groupID);
    c.method("getShape", &P2Fixture::getShape);
    c.method("getBody", &P2Fixture::getBody);
    c.method("getUserData", &P2Fixture::getUserData);
    c.method("SetUserData", &P2Fixture::SetUserData);
    c.method("isSensor", &P2Fixture::isSensor);
    c.method("getNext", &P2Fixture::getNext);
}

RT_DEFINE_BOXED(P2ContactManager, "physics2d.dynamics.P2ContactManager", rt::Object) {
    c.field("m_contactListener", &P2ContactManager::m_contactListener);
}

RT_DEFINE_BOXED(P2ContactListener, "physics2d.dynamics.P2ContactListener", rt::Object) {
    c.ctor<>();
    c.method("beginContact", &P2ContactListener::beginContact);
    c.method("endContact", &P2ContactListener::endContact);
}

RT_DEFINE_BOXED(P2World, "physics2d.dynamics.P2World", rt::Object) {
    c.ctor<P2Vec2, bool>();
    c.staticField("m_warmStarting", &P2World::m_warmStarting);
    c.staticField("m_continuousPhysics", &P2World::m_continuousPhysics);
    c.field("m_groundBody", &P2World::m_groundBody);
    c.field("m_bodyList", &P2World::m_bodyList);
    c.field("m_bodyCount", &P2World::m_bodyCount);
    c.field("m_contactManager", &P2World::m_contactManager);
    c.field("m_allowSleep", &P2World::m_allowSleep);
    c.method(
        "createBody",
        +[](P2World& w, const P2BodyDef* def) { return def ? w.createBody(*def) : nullptr; });
    c.method("destroyBody", &P2World::destroyBody);
    c.method(
        "createJoint", +[](P2World& w, const joints::P2JointDef* def) {
            return def ? w.createJoint(*def) : nullptr;
        });
    c.method("destroyJoint", &P2World::destroyJoint);
    c.method("step", &P2World::step);
    c.method("clearForces", &P2World::clearForces);
    c.method("setDebugDraw", &P2World::setDebugDraw);
    c.method("drawDebugData", &P2World::drawDebugData);
    c.method("getBodyList", &P2World::getBodyList);
    c.method("getJointList", &P2World::getJointList);
    c.method("getScreenBounds", &P2World::getScreenBounds);
    c.method(
        "setScreenBounds", +[](P2World& w, const collision::P2AABB* box) {
            if (box) w.setScreenBounds(*box);
        });
}

RT_DEFINE_BOXED(P2DebugDraw, "physics2d.dynamics.P2DebugDraw", rt::Object) {
    c.ctor<>();
    c.staticField("e_shapeBit", &P2DebugDraw::e_shapeBit);
    c.staticField("e_jointBit", &P2DebugDraw::e_jointBit);
    // The drawing target is the Object (a sprite) that also draws physics shapes.
    c.field(
        "m_sprite",
        +[](P2DebugDraw& d) {
            return rt::Conv<rt::Object*>::to(dynamic_cast<rt::Object*>(d.m_sprite));
        },
        +[](P2DebugDraw& d, const rt::Value& v) { d.setSprite(v.ptr<P2DrawTarget>()); });
    c.method(
        "setSprite",
        +[](P2DebugDraw& d, const rt::Value& v) { d.setSprite(v.ptr<P2DrawTarget>()); });
    c.method("setLineThickness", &P2DebugDraw::setLineThickness);
    c.method("setDrawScale", &P2DebugDraw::setDrawScale);
    c.method("setFillAlpha", &P2DebugDraw::setFillAlpha);
    c.method("setFlags", &P2DebugDraw::setFlags);
}

}  // namespace physics2d::dynamics
