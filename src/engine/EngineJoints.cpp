// Joints: the scene's joints, their registry, and the makers of stick, hinge and sliding joints.

#include <cmath>

#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "models/Actor.h"
#include "models/Scene.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2DestructionListener.h"
#include "physics2d/dynamics/P2World.h"
#include "physics2d/dynamics/joints/P2DistanceJoint.h"
#include "physics2d/dynamics/joints/P2DistanceJointDef.h"
#include "physics2d/dynamics/joints/P2Joint.h"
#include "physics2d/dynamics/joints/P2LineJoint.h"
#include "physics2d/dynamics/joints/P2LineJointDef.h"
#include "physics2d/dynamics/joints/P2RevoluteJoint.h"
#include "physics2d/dynamics/joints/P2RevoluteJointDef.h"
#include "rt/Trace.h"

namespace com::vennic {

using enginedetail::nextIdOf;
using physics2d::common::math::P2Vec2;
using physics2d::dynamics::P2Body;

// ---- joints ----------------------------------------------------------------------------------

namespace {
// Takes a joint that the world destroys with its body out of the engine's table, so that no
// lookup hands out a dead joint.
class JointWatcher : public physics2d::dynamics::P2DestructionListener {
public:
    explicit JointWatcher(Engine& engine) : engine_(engine) {}
    void sayGoodbyeJoint(physics2d::dynamics::joints::P2Joint* joint) override {
        if (joint && engine_.joints.get(joint->ID).get() == joint) engine_.joints.remove(joint->ID);
    }

private:
    Engine& engine_;
};

// A handle on a joint the world owns: it never deletes it.
template <class J>
std::shared_ptr<J> jointHandle(physics2d::dynamics::joints::P2Joint* joint) {
    return std::shared_ptr<J>(std::shared_ptr<void>(), static_cast<J*>(joint));
}

// The joint registered from a definition, as the type its maker hands out; null when none was
// made.
template <class J>
std::shared_ptr<J> typedJoint(const Engine::JointRef& joint) {
    return joint ? jointHandle<J>(joint.get()) : nullptr;
}

// A hinge or slider joins body one to body two, or to the world's ground body when two is null;
// false when it cannot be made (no world, no body one, no ground body).
bool jointBodies(physics2d::dynamics::P2World* world, P2Body* one, P2Body*& two) {
    if (!world || !one) return false;
    if (!two) two = world->getGroundBody();
    return two != nullptr;
}

// The half-size point of a static body's actor, or the given point for other bodies.
P2Vec2 anchorPoint(physics2d::dynamics::P2Body* body, const P2Vec2& fallback) {
    if (body->getType() == P2Body::p2_staticBody)
        if (auto* a = dynamic_cast<models::Actor*>(body->getUserData()))
            return P2Vec2(a->getPhysicsWidth() * 0.5, a->getPhysicsHeight() * 0.5);
    return fallback;
}
}  // namespace

int32_t Engine::nextJointID() const {
    return nextIdOf(joints);
}

void Engine::addJoint(const JointRef& joint) {
    if (!joint) return;
    joint->ID = nextJointID();
    joints.set(joint->ID, joint);
}

Engine::JointRef Engine::getJoint(int32_t ID) const {
    return joints.get(ID);
}

void Engine::destroyJoint(const JointRef& joint) {
    if (!joint || joints.get(joint->ID) != joint) return;
    joints.remove(joint->ID);
    if (world) world->destroyJoint(joint.get());
}

Engine::JointRef Engine::registerJoint(const physics2d::dynamics::joints::P2JointDef& def,
                                       int32_t jointID) {
    if (!world) return nullptr;
    // A joint needs two bodies: one that names the same body at both ends joins nothing.
    if (def.bodyA == def.bodyB) {
        auto* actor = def.bodyA ? dynamic_cast<models::Actor*>(def.bodyA->getUserData()) : nullptr;
        rt::trace(
            "Engine", __LINE__,
            (jointID == -1 ? std::string("A new joint") : "Joint " + std::to_string(jointID)) +
                ": actor " + (actor ? std::to_string(actor->ID) : std::string("?")) +
                " is joined to itself; left out");
        return nullptr;
    }
    if (!jointWatcher_) jointWatcher_ = std::make_unique<JointWatcher>(*this);
    world->setDestructionListener(jointWatcher_.get());
    auto* made = world->createJoint(def);
    if (!made) return nullptr;
    auto joint = jointHandle<physics2d::dynamics::joints::P2Joint>(made);
    if (jointID == -1) {
        addJoint(joint);
    } else {
        joint->ID = jointID;
        joints.set(jointID, joint);
    }
    return joint;
}

std::shared_ptr<physics2d::dynamics::joints::P2DistanceJoint> Engine::createStickJoint(
    P2Body* one, P2Body* two, int32_t jointID, bool collide, double damping, double frequency) {
    if (!world || !one || !two) return nullptr;
    // Copies: the bodies' own centre vectors stay as they are.
    P2Vec2 a = one->getWorldPoint(anchorPoint(one, one->getLocalCenter()));
    P2Vec2 b = two->getWorldPoint(anchorPoint(two, two->getLocalCenter()));
    physics2d::dynamics::joints::P2DistanceJointDef def;
    def.initialize(one, two, a, b);
    def.dampingRatio = damping;
    def.collideConnected = collide;
    def.frequencyHz = frequency;
    return typedJoint<physics2d::dynamics::joints::P2DistanceJoint>(registerJoint(def, jointID));
}

std::shared_ptr<physics2d::dynamics::joints::P2DistanceJoint> Engine::createCustomStickJoint(
    P2Body* one, double x1, double y1, P2Body* two, double x2, double y2) {
    if (!world || !one || !two) return nullptr;
    physics2d::dynamics::joints::P2DistanceJointDef def;
    def.initialize(one, two, one->getWorldPoint(P2Vec2(toPhysicalUnits(x1), toPhysicalUnits(y1))),
                   two->getWorldPoint(P2Vec2(toPhysicalUnits(x2), toPhysicalUnits(y2))));
    return typedJoint<physics2d::dynamics::joints::P2DistanceJoint>(registerJoint(def, -1));
}

std::shared_ptr<physics2d::dynamics::joints::P2RevoluteJoint> Engine::createHingeJoint(
    P2Body* one, P2Body* two, const P2Vec2* anchor, int32_t jointID, bool collide, bool limit,
    bool motor, double lower, double upper, double torque, double speed) {
    if (!jointBodies(world.get(), one, two)) return nullptr;
    P2Vec2 local = anchor ? P2Vec2(toPhysicalUnits(anchor->x), toPhysicalUnits(anchor->y))
                          : one->getLocalCenter();
    physics2d::dynamics::joints::P2RevoluteJointDef def;
    def.bodyA = one;
    def.bodyB = two;
    def.localAnchorA = local;
    def.localAnchorB = two->getLocalPoint(one->getWorldPoint(local));
    def.lowerAngle = lower;
    def.upperAngle = upper;
    def.collideConnected = collide;
    def.maxMotorTorque = torque;
    def.enableLimit = limit;
    def.enableMotor = motor;
    def.motorSpeed = speed;
    return typedJoint<physics2d::dynamics::joints::P2RevoluteJoint>(registerJoint(def, jointID));
}

std::shared_ptr<physics2d::dynamics::joints::P2LineJoint> Engine::createSlidingJoint(
    P2Body* one, P2Body* two, const P2Vec2* axis, int32_t jointID, bool collide, bool limit,
    bool motor, double lower, double upper, double force, double speed) {
    if (!jointBodies(world.get(), one, two)) return nullptr;
    P2Vec2 dir = axis ? *axis : P2Vec2(1, 0);
    double len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    dir = len > 0 ? P2Vec2(dir.x / len, dir.y / len) : P2Vec2(1, 0);
    P2Vec2 anchor = one->getWorldCenter();
    if (one->getType() == P2Body::p2_staticBody)
        anchor = one->getWorldPoint(anchorPoint(one, anchor));
    physics2d::dynamics::joints::P2LineJointDef def;
    def.initialize(one, two, anchor, dir);
    def.collideConnected = collide;
    def.enableLimit = limit;
    def.enableMotor = motor;
    def.lowerTranslation = lower / physicsScale;
    def.upperTranslation = upper / physicsScale;
    def.maxMotorForce = force;
    def.motorSpeed = speed / physicsScale;
    return typedJoint<physics2d::dynamics::joints::P2LineJoint>(registerJoint(def, jointID));
}

namespace {
// The body of a scene joint's actor; none (with a trace) when the id names no actor with a body.
physics2d::dynamics::P2Body* jointBody(const Engine& engine, int32_t actorID, int32_t jointID) {
    auto a = engine.getActor(actorID);
    if (a && a->body) return a->body;
    rt::trace(
        "Engine", __LINE__,
        "Joint " + std::to_string(jointID) + ": actor " + std::to_string(actorID) + " has no body");
    return nullptr;
}
}  // namespace

void Engine::loadJoints() {
    joints.clear();
    if (NO_PHYSICS || !scene || !world) return;
    using namespace physics2d::dynamics::joints;
    for (const auto& [key, def] : scene->joints) {
        if (!def) continue;
        auto* one = jointBody(*this, def->actor1, def->ID);
        if (!one) continue;
        // Hinges and sliding joints take the ground for a missing second actor; a stick needs both.
        physics2d::dynamics::P2Body* two = nullptr;
        if (def->actor2 != -1 || def->type == P2Joint::e_distanceJoint) {
            two = jointBody(*this, def->actor2, def->ID);
            if (!two) continue;
        }
        JointRef made;
        if (def->type == P2Joint::e_distanceJoint) {
            // A scene's stick keeps its length rigidly: the scene's damping and frequency are not
            // applied.
            made = createStickJoint(one, two, def->ID, def->collideConnected);
        } else if (def->type == P2Joint::e_revoluteJoint) {
            const auto& d = static_cast<const P2RevoluteJointDef&>(*def);
            P2Vec2 anchor(one->getLocalCenter().x * physicsScale,
                          one->getLocalCenter().y * physicsScale);
            made = createHingeJoint(one, two, &anchor, def->ID, def->collideConnected,
                                    d.enableLimit, d.enableMotor, d.lowerAngle, d.upperAngle,
                                    d.maxMotorTorque, -d.motorSpeed);
        } else if (def->type == P2Joint::e_prismaticJoint || def->type == P2Joint::e_lineJoint) {
            P2Vec2 axis(1, 0);
            bool limit = false, motor = false;
            double lower = 0, upper = 0, force = 0, speed = 0;
            if (auto* l = dynamic_cast<const P2LineJointDef*>(def.get())) {
                axis = l->localAxisA;
                limit = l->enableLimit, motor = l->enableMotor, lower = l->lowerTranslation;
                upper = l->upperTranslation, force = l->maxMotorForce, speed = l->motorSpeed;
            }
            made = createSlidingJoint(one, two, &axis, def->ID, def->collideConnected, limit, motor,
                                      lower, upper, force, speed);
        }
        if (made) joints.set(def->ID, made);
    }
}

}  // namespace com::vennic
