// Bodies, fixtures, their definitions and filter data by name, for scripts and data, and the
// callback adapter the dynamics Reflect files share (DynamicsReflect.h). Bodies and fixtures
// reached by name are the world's: they are valid until the world destroys them.

#include "physics2d/dynamics/DynamicsReflect.h"

#include <string>

#include "physics2d/collision/IBroadPhase.h"
#include "physics2d/collision/P2RayCastInput.h"
#include "physics2d/collision/P2RayCastOutput.h"
#include "physics2d/collision/shapes/P2EdgeShape.h"
#include "physics2d/collision/shapes/P2MassData.h"
#include "physics2d/collision/shapes/P2Shape.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2BodyDef.h"
#include "physics2d/dynamics/P2Fixture.h"
#include "physics2d/dynamics/P2FixtureDef.h"
#include "physics2d/dynamics/P2World.h"
#include "physics2d/dynamics/contacts/P2ContactEdge.h"
#include "physics2d/dynamics/controllers/P2ControllerEdge.h"
#include "physics2d/dynamics/joints/P2JointEdge.h"
#include "rt/MemberAccess.h"
#include "rt/Trace.h"

namespace physics2d::dynamics {

using collision::shapes::P2MassData;
using collision::shapes::P2Shape;
using common::math::P2Transform;
using common::math::P2Vec2;

namespace {
// What keeps user data alive for a world's objects ends with the world.
std::shared_ptr<void> lifeOf(const P2World& w) {
    return std::const_pointer_cast<void>(w.lifetime().lock());
}
}  // namespace

rt::Object* userDataByName(const P2World* w, rt::Object* const* member, rt::Object* current,
                           const rt::Value& data) {
    if (!w) {
        rt::trace("P2World", 0,
                  "User data by name needs an object of a world, which keeps it alive; nothing "
                  "is set");
        return current;
    }
    if (current && rt::keptFor(member).get() != static_cast<void*>(current)) {
        rt::trace("P2World", 0,
                  "User data set by its owner's code, which finds its objects through it, is "
                  "not replaced by name");
        return current;
    }
    rt::Object* given = data.ptr<rt::Object>();
    rt::keepFor(member, given ? data.asObject() : nullptr, lifeOf(*w));
    return given;
}

void adoptUserData(const P2World& w, rt::Object* const* member, rt::Object* const* defMember) {
    std::shared_ptr<void> kept = rt::keptFor(defMember);
    if (*member && kept.get() == static_cast<void*>(*member))
        rt::keepFor(member, std::move(kept), lifeOf(w));
}

namespace {
P2World* worldOfBody(const P2Body& b) {
    return b.m_world;
}
P2World* worldOfFixture(const P2Fixture& f) {
    return f.m_body ? f.m_body->m_world : nullptr;
}
constexpr auto bodyUserData = writeUserData<P2Body, worldOfBody>;
constexpr auto fixtureUserData = writeUserData<P2Fixture, worldOfFixture>;
}  // namespace

std::function<bool(P2Fixture*)> fixtureCallback(const rt::FunctionRef& f) {
    return [f](P2Fixture* fixture) {
        return f && rt::Conv<bool>::from(f->call({rt::Conv<P2Fixture*>::to(fixture)}));
    };
}

// ---- bodies ----------------------------------------------------------------------------------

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
    c.field("userData", &rt::readMember<&P2BodyDef::userData>,
            &rt::writeKept<&P2BodyDef::userData>);
    c.field("inertiaScale", &P2BodyDef::inertiaScale);
    c.field("groupID", &P2BodyDef::groupID);
    c.field("ignoreGravity", &P2BodyDef::ignoreGravity);
    c.field("friction", &P2BodyDef::friction);
    c.field("bounciness", &P2BodyDef::bounciness);
    c.field("mass", &P2BodyDef::mass);
    c.field("aMass", &P2BodyDef::aMass);
}

namespace {
constexpr const char* kUnit = "DynamicsReflect";

// The body's type by name goes through setType, which brings the mass, the velocities and the
// contacts' filtering with it; a number that is no body type is refused with a trace.
void setTypeByName(P2Body& b, int32_t type) {
    if (type != P2Body::p2_staticBody && type != P2Body::p2_kinematicBody &&
        type != P2Body::p2_dynamicBody) {
        rt::trace(kUnit, 0, "setType: no body type " + std::to_string(type) + "; nothing is set");
        return;
    }
    b.setType(type);
}

// The body's flags, its place in the island being solved, its world and its lists with their
// counts are the library's to keep in step (the island search, the broad phase and the world's
// teardown walk them): they read, and a write is refused with a trace. A flag a script may set
// has its own setter (setAwake, setActive, setBullet, setPaused, ...).
void describeBodyFields(rt::ClassBuilder<P2Body>& c) {
    c.field("m_flags", &rt::readMember<&P2Body::m_flags>, nullptr);
    c.field(
        "m_type", &rt::readMember<&P2Body::m_type>,
        +[](P2Body& b, const rt::Value& v) { setTypeByName(b, rt::Conv<int32_t>::from(v)); });
    c.field("m_islandIndex", &rt::readMember<&P2Body::m_islandIndex>, nullptr);
    c.field("m_xf", &P2Body::m_xf);
    c.field("m_sweep", &P2Body::m_sweep);
    c.field("m_linearVelocity", &P2Body::m_linearVelocity);
    c.field("m_angularVelocity", &P2Body::m_angularVelocity);
    c.field("m_force", &P2Body::m_force);
    c.field("m_torque", &P2Body::m_torque);
    c.field("m_world", &rt::readMember<&P2Body::m_world>, nullptr);
    c.field("m_prev", &rt::readMember<&P2Body::m_prev>, nullptr);
    c.field("m_next", &rt::readMember<&P2Body::m_next>, nullptr);
    c.field("m_fixtureList", &rt::readMember<&P2Body::m_fixtureList>, nullptr);
    c.field("m_fixtureCount", &rt::readMember<&P2Body::m_fixtureCount>, nullptr);
    c.field("m_controllerList", &rt::readMember<&P2Body::m_controllerList>, nullptr);
    c.field("m_controllerCount", &rt::readMember<&P2Body::m_controllerCount>, nullptr);
    c.field("m_jointList", &rt::readMember<&P2Body::m_jointList>, nullptr);
    c.field("m_contactList", &rt::readMember<&P2Body::m_contactList>, nullptr);
    c.field("m_mass", &P2Body::m_mass);
    c.field("m_invMass", &P2Body::m_invMass);
    c.field("m_I", &P2Body::m_I);
    c.field("m_invI", &P2Body::m_invI);
    c.field("m_inertiaScale", &P2Body::m_inertiaScale);
    c.field("m_linearDamping", &P2Body::m_linearDamping);
    c.field("m_angularDamping", &P2Body::m_angularDamping);
    c.field("m_sleepTime", &P2Body::m_sleepTime);
    c.field("m_userData", &rt::readMember<&P2Body::m_userData>, bodyUserData);
    c.field("groupID", &P2Body::groupID);
    c.field("origin", &P2Body::origin);
    c.field("size", &P2Body::size);
}

// The operations that answer the body's own objects (live: a caller that keeps one sees later
// changes, and writes through it change the body).
void describeBodyParts(rt::ClassBuilder<P2Body>& c) {
    c.method(
        "getTransform", +[](rt::Object& o, P2Body& b) { return rt::partOf(o, b.m_xf); });
    c.method(
        "getPosition", +[](rt::Object& o, P2Body& b) { return rt::partOf(o, b.m_xf.position); });
    c.method(
        "getWorldCenter", +[](rt::Object& o, P2Body& b) { return rt::partOf(o, b.m_sweep.c); });
    c.method(
        "getLocalCenter",
        +[](rt::Object& o, P2Body& b) { return rt::partOf(o, b.m_sweep.localCenter); });
    c.method(
        "getLinearVelocity",
        +[](rt::Object& o, P2Body& b) { return rt::partOf(o, b.m_linearVelocity); });
}
}  // namespace

RT_DEFINE_BOXED(P2Body, "physics2d.dynamics.P2Body", rt::Object) {
    c.staticField("p2_staticBody", &P2Body::p2_staticBody);
    c.staticField("p2_kinematicBody", &P2Body::p2_kinematicBody);
    c.staticField("p2_dynamicBody", &P2Body::p2_dynamicBody);
    c.staticField("e_islandFlag", &P2Body::e_islandFlag);
    c.staticField("e_awakeFlag", &P2Body::e_awakeFlag);
    c.staticField("e_allowSleepFlag", &P2Body::e_allowSleepFlag);
    c.staticField("e_bulletFlag", &P2Body::e_bulletFlag);
    c.staticField("e_fixedRotationFlag", &P2Body::e_fixedRotationFlag);
    c.staticField("e_activeFlag", &P2Body::e_activeFlag);
    c.staticField("e_ignoreGravityFlag", &P2Body::e_ignoreGravityFlag);
    c.staticField("e_alwaysActiveFlag", &P2Body::e_alwaysActiveFlag);
    c.staticField("e_pausedFlag", &P2Body::e_pausedFlag);
    describeBodyFields(c);
    describeBodyParts(c);
    c.method(
        "connectEdges",
        +[](P2Body&, collision::shapes::P2EdgeShape* s1, collision::shapes::P2EdgeShape* s2,
            double angle1) { return s1 && s2 ? P2Body::connectEdges(*s1, *s2, angle1) : 0.0; });
    c.method(
        "createFixture", +[](P2Body& b, const P2FixtureDef* def) -> P2Fixture* {
            if (!def) return b.createFixture(P2FixtureDef());
            P2Fixture* fixture = b.createFixture(*def);
            if (fixture && b.m_world)
                adoptUserData(*b.m_world, &fixture->m_userData, &def->userData);
            return fixture;
        });
    c.method(
        "createFixture2", +[](P2Body& b, const P2Shape* shape, double density) {
            return shape ? b.createFixture2(*shape, density) : nullptr;
        });
    c.method("DestroyFixture", &P2Body::DestroyFixture);
    c.method("setPositionAndAngle", &P2Body::setPositionAndAngle);
    c.method("setPositionFast", &P2Body::setPositionFast);
    c.method("setTransform", &P2Body::setTransform);
    c.method("setPosition", &P2Body::setPosition);
    c.method("getAngle", &P2Body::getAngle);
    c.method("setAngle", &P2Body::setAngle);
    c.method("setLinearVelocity", &P2Body::setLinearVelocity);
    c.method("setAngularVelocity", &P2Body::setAngularVelocity);
    c.method("getAngularVelocity", &P2Body::getAngularVelocity);
    c.method("getDefinition", &P2Body::getDefinition);
    c.method("applyForce", &P2Body::applyForce);
    c.method("applyTorque", &P2Body::applyTorque);
    c.method("applyImpulse", &P2Body::applyImpulse);
    c.method(
        "split", +[](P2Body& b, const rt::FunctionRef& callback) {
            return b.split(fixtureCallback(callback));
        });
    // Fixtures move only between bodies of one world, whose broad phase holds their proxies.
    c.method(
        "merge", +[](P2Body& b, P2Body* other) {
            if (other && other->getWorld() != b.getWorld()) {
                rt::trace(kUnit, 0, "merge: the other body is not of this body's world");
                return;
            }
            b.merge(other);
        });
    c.method("getMass", &P2Body::getMass);
    c.method("getInertia", &P2Body::getInertia);
    c.method(
        "getMassData", +[](P2Body& b, P2MassData* data) {
            if (data) b.getMassData(*data);
        });
    c.method("setMassData", &P2Body::setMassData);
    c.method("resetMassData", &P2Body::resetMassData);
    c.method("getWorldPoint", &P2Body::getWorldPoint);
    c.method("getWorldVector", &P2Body::getWorldVector);
    c.method("getLocalPoint", &P2Body::getLocalPoint);
    c.method("getLocalVector", &P2Body::getLocalVector);
    c.method("getLinearVelocityFromWorldPoint", &P2Body::getLinearVelocityFromWorldPoint);
    c.method("getLinearVelocityFromLocalPoint", &P2Body::getLinearVelocityFromLocalPoint);
    c.method("getLinearDamping", &P2Body::getLinearDamping);
    c.method("setLinearDamping", &P2Body::setLinearDamping);
    c.method("getAngularDamping", &P2Body::getAngularDamping);
    c.method("setAngularDamping", &P2Body::setAngularDamping);
    c.method("setType", &setTypeByName);
    c.method("getType", &P2Body::getType);
    c.method("setBullet", &P2Body::setBullet);
    c.method("isBullet", &P2Body::isBullet);
    c.method("setSleepingAllowed", &P2Body::setSleepingAllowed);
    c.method("setAwake", &P2Body::setAwake);
    c.method("isAwake", &P2Body::isAwake);
    c.method("setFixedRotation", &P2Body::setFixedRotation);
    c.method("isFixedRotation", &P2Body::isFixedRotation);
    c.method("setActive", &P2Body::setActive);
    c.method("isActive", &P2Body::isActive);
    c.method("isSleepingAllowed", &P2Body::isSleepingAllowed);
    c.method("getFixtureList", &P2Body::getFixtureList);
    c.method("getJointList", &P2Body::getJointList);
    c.method("getControllerList", &P2Body::getControllerList);
    c.method("getContactList", &P2Body::getContactList);
    c.method("getNext", &P2Body::getNext);
    c.method("getUserData", &P2Body::getUserData);
    c.method("setUserData", bodyUserData);
    c.method("getWorld", &P2Body::getWorld);
    c.method("setFriction", &P2Body::setFriction);
    c.method("setBounciness", &P2Body::setBounciness);
    c.method("setPaused", &P2Body::setPaused);
    c.method("isPaused", &P2Body::isPaused);
    c.method("setIgnoreGravity", &P2Body::setIgnoreGravity);
    c.method("isIgnoringGravity", &P2Body::isIgnoringGravity);
    c.method("setAlwaysActive", &P2Body::setAlwaysActive);
    c.method("isAlwaysActive", &P2Body::isAlwaysActive);
    c.method("synchronizeFixtures", &P2Body::synchronizeFixtures);
    c.method("synchronizeTransform", &P2Body::synchronizeTransform);
    c.method("shouldCollide", &P2Body::shouldCollide);
    c.method("advance", &P2Body::advance);
}

// ---- fixtures --------------------------------------------------------------------------------

RT_DEFINE_BOXED(P2FilterData, "physics2d.dynamics.P2FilterData", rt::Object) {
    c.ctor<>();
    c.field("categoryBits", &P2FilterData::categoryBits);
    c.field("maskBits", &P2FilterData::maskBits);
    c.field("groupIndex", &P2FilterData::groupIndex);
    c.method("copy", &P2FilterData::copy);
}

RT_DEFINE_BOXED(P2FixtureDef, "physics2d.dynamics.P2FixtureDef", rt::Object) {
    c.ctor<>();
    c.field("shape", &rt::readMember<&P2FixtureDef::shape>, &rt::writeKept<&P2FixtureDef::shape>);
    c.field("userData", &rt::readMember<&P2FixtureDef::userData>,
            &rt::writeKept<&P2FixtureDef::userData>);
    c.field("friction", &P2FixtureDef::friction);
    c.field("restitution", &P2FixtureDef::restitution);
    c.field("density", &P2FixtureDef::density);
    c.field("isSensor", &P2FixtureDef::isSensor);
    c.field("filter", &P2FixtureDef::filter);
    c.field("groupID", &P2FixtureDef::groupID);
}

namespace {
// A shape written by name is copied, as a definition's is; it must be of the fixture's own kind,
// which chose the class of every contact of the fixture, and it is not replaced while the world
// steps (its passes hold the shape).
void setShapeByName(P2Fixture& f, const rt::Value& v) {
    const P2Shape* shape = rt::Conv<P2Shape*>::from(v);
    if (!shape || !f.m_shape || shape->getType() != f.m_shape->getType()) {
        rt::trace(kUnit, 0, "m_shape: only a shape of the fixture's own kind; nothing is set");
        return;
    }
    if (f.m_body && f.m_body->getWorld()->isLocked()) {
        rt::trace(kUnit, 0, "m_shape: not while the world steps; nothing is set");
        return;
    }
    f.m_shape = shape->copy();
}

// The fixture's list link, its body and its broad-phase proxy are the library's to keep in step:
// they read, and a write is refused with a trace. The sensor flag is written through setSensor,
// which tells the fixture's contacts.
void describeFixtureFields(rt::ClassBuilder<P2Fixture>& c) {
    // Declared by the class and never set: it reads as null.
    c.property(
        "m_massData", +[](P2Fixture&) { return rt::Value(); });
    c.field("m_aabb", &P2Fixture::m_aabb);
    c.field("m_density", &P2Fixture::m_density);
    c.field("m_next", &rt::readMember<&P2Fixture::m_next>, nullptr);
    c.field("m_body", &rt::readMember<&P2Fixture::m_body>, nullptr);
    c.field(
        "m_shape", +[](P2Fixture& f) { return rt::Conv<P2Shape*>::to(f.m_shape.get()); },
        &setShapeByName);
    c.field("m_friction", &P2Fixture::m_friction);
    c.field("m_restitution", &P2Fixture::m_restitution);
    c.field("m_proxy", &rt::readMember<&P2Fixture::m_proxy>, nullptr);
    c.field("m_filter", &P2Fixture::m_filter);
    c.field(
        "m_isSensor", &rt::readMember<&P2Fixture::m_isSensor>,
        +[](P2Fixture& f, const rt::Value& v) { f.setSensor(rt::Conv<bool>::from(v)); });
    c.field("m_userData", &rt::readMember<&P2Fixture::m_userData>, fixtureUserData);
    c.field("groupID", &P2Fixture::groupID);
}

// A fixture's body makes and ends its shape and proxies (the proxy is there exactly while the
// body is active, in its world's broad phase): by name, the operations that would do it over are
// refused with a trace for a fixture that has a body.
bool bodyKeeps(const P2Fixture& f, const char* op) {
    if (!f.m_body) return false;
    rt::trace(kUnit, 0, std::string(op) + ": the fixture's body keeps its shape and proxy");
    return true;
}

// The broad-phase operations of a fixture (nothing happens without a broad phase). A fixture's
// proxy moves only in the broad phase that holds it.
void describeFixtureProxies(rt::ClassBuilder<P2Fixture>& c) {
    c.method(
        "createProxy", +[](P2Fixture& f, collision::IBroadPhase* bp, const P2Transform& xf) {
            if (bp && !bodyKeeps(f, "createProxy")) f.createProxy(*bp, xf);
        });
    c.method(
        "destroyProxy", +[](P2Fixture& f, collision::IBroadPhase* bp) {
            if (bp && !bodyKeeps(f, "destroyProxy")) f.destroyProxy(*bp);
        });
    c.method(
        "synchronize", +[](P2Fixture& f, collision::IBroadPhase* bp, const P2Transform& xf1,
                           const P2Transform& xf2) {
            if (!bp) return;
            if (f.m_body && bp != f.m_body->getWorld()->m_contactManager.m_broadPhase) {
                rt::trace(kUnit, 0,
                          "synchronize: the fixture's proxy is in its world's broad phase");
                return;
            }
            f.synchronize(*bp, xf1, xf2);
        });
}
}  // namespace

RT_DEFINE_BOXED(P2Fixture, "physics2d.dynamics.P2Fixture", rt::Object) {
    describeFixtureFields(c);
    c.method("getType", &P2Fixture::getType);
    c.method("getShape", &P2Fixture::getShape);
    c.method("setSensor", &P2Fixture::setSensor);
    c.method("isSensor", &P2Fixture::isSensor);
    c.method("setFilterData", &P2Fixture::setFilterData);
    c.method("getFilterData", &P2Fixture::getFilterData);
    c.method("getBody", &P2Fixture::getBody);
    c.method("getNext", &P2Fixture::getNext);
    c.method("getUserData", &P2Fixture::getUserData);
    c.method("SetUserData", fixtureUserData);
    c.method("testPoint", &P2Fixture::testPoint);
    // A miss, or an output or input that is not a ray-cast record, answers false.
    c.method(
        "rayCast",
        +[](P2Fixture& f, collision::P2RayCastOutput* out, const collision::P2RayCastInput* in) {
            return out && in && f.rayCast(*out, *in);
        });
    // Into the record given (answered back), or into a new one without.
    c.method(
        "getMassData", +[](P2Fixture& f, const rt::Value& record) {
            if (auto* md = rt::Conv<P2MassData*>::from(record)) {
                f.getMassData(*md);
                return record;
            }
            return rt::Conv<P2MassData>::to(f.getMassData());
        });
    c.method("setDensity", &P2Fixture::setDensity);
    c.method("getDensity", &P2Fixture::getDensity);
    c.method("getFriction", &P2Fixture::getFriction);
    c.method("setFriction", &P2Fixture::setFriction);
    c.method("getRestitution", &P2Fixture::getRestitution);
    c.method("setRestitution", &P2Fixture::setRestitution);
    c.method(
        "getAABB", +[](rt::Object& o, P2Fixture& f) { return rt::partOf(o, f.m_aabb); });
    c.method(
        "create", +[](P2Fixture& f, P2Body* body, const P2Transform& xf, const P2FixtureDef* def) {
            if (def && !bodyKeeps(f, "create")) f.create(body, xf, *def);
        });
    c.method(
        "destroy", +[](P2Fixture& f) {
            if (!bodyKeeps(f, "destroy")) f.destroy();
        });
    describeFixtureProxies(c);
}

}  // namespace physics2d::dynamics
