// Joints of every kind, joint edges and the gear joint's Jacobian by name, for scripts and data.
// A joint a world made is the world's and valid until it destroys it; one made by name through
// `P2Joint.create` is the script's own and is in no world.

#include <memory>
#include <string>
#include <typeinfo>

#include "physics2d/P2Classes.h"
#include "physics2d/common/math/P2Mat33.h"
#include "physics2d/common/math/P2Vec3.h"
#include "physics2d/dynamics/DynamicsReflect.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2TimeStep.h"
#include "physics2d/dynamics/joints/P2DistanceJoint.h"
#include "physics2d/dynamics/joints/P2FrictionJoint.h"
#include "physics2d/dynamics/joints/P2GearJoint.h"
#include "physics2d/dynamics/joints/P2Jacobian.h"
#include "physics2d/dynamics/joints/P2Joint.h"
#include "physics2d/dynamics/joints/P2JointEdge.h"
#include "physics2d/dynamics/joints/P2LineJoint.h"
#include "physics2d/dynamics/joints/P2MouseJoint.h"
#include "physics2d/dynamics/joints/P2PrismaticJoint.h"
#include "physics2d/dynamics/joints/P2PulleyJoint.h"
#include "physics2d/dynamics/joints/P2RevoluteJoint.h"
#include "physics2d/dynamics/joints/P2WeldJoint.h"

namespace physics2d::dynamics::joints {

using common::math::P2Vec2;

namespace {
// A joint is in the world of its bodies.
P2World* worldOfJoint(const P2Joint& j) {
    // Only bodyA is read, and a joint with no bodyA answers null.
    return j.m_bodyA ? j.m_bodyA->m_world : nullptr;
}
// The one user-data writer for joints, given the joint's world through worldOfJoint. The
// m_userData field and setUserData both use it, so a write takes the same path either way.
constexpr auto jointUserData = writeUserData<P2Joint, worldOfJoint>;
}  // namespace

namespace {

// Tag of every trace this file emits.
constexpr const char* kUnit = "JointsReflect";

// Exact-type test through RTTI: a subclass of J does not count as J, and a null joint answers
// false without being dereferenced.
template <class J>
bool isKind(const P2Joint* j) {
    return j && typeid(*j) == typeid(J);
}

// The joint kinds a gear couples.
bool isGearable(const P2Joint* j) {
    // Only an exact revolute or prismatic joint passes, and null answers false, so a gear
    // definition that lacks either joint is refused.
    return isKind<P2RevoluteJoint>(j) || isKind<P2PrismaticJoint>(j);
}

}  // namespace

// The checks run in order, and the first failure traces its reason and answers false: both bodies
// set, two different bodies, then, for a gear definition only, both coupled joints gearable. For
// example, a gear definition whose joint1 is a weld joint passes both body checks and is refused
// at the third.
bool canMakeByName(const P2JointDef& def) {
    if (!def.bodyA || !def.bodyB) {
        rt::trace(kUnit, 0, "create: the definition needs bodyA and bodyB");
        return false;
    }
    if (def.bodyA == def.bodyB) {
        rt::trace(kUnit, 0, "create: a joint joins two bodies, not a body to itself");
        return false;
    }
    // Null for any definition that is not a gear definition, which skips the gear check.
    auto* gear = dynamic_cast<const P2GearJointDef*>(&def);
    if (gear && (!isGearable(gear->joint1) || !isGearable(gear->joint2))) {
        rt::trace(kUnit, 0, "create: a gear couples two revolute or prismatic joints");
        return false;
    }
    return true;
}

// The joint's own class: its kind is fixed by the constructor that made it.
const rt::ClassInfo& rtBoxedDynamicClass(const P2Joint* j) {
    // Because isKind matches exact types, the order of these tests does not change the answer.
    // Null, or a kind not listed here, falls through to P2Joint's class below.
    if (isKind<P2DistanceJoint>(j)) return rt::classOf<P2DistanceJoint>();
    if (isKind<P2RevoluteJoint>(j)) return rt::classOf<P2RevoluteJoint>();
    if (isKind<P2LineJoint>(j)) return rt::classOf<P2LineJoint>();
    if (isKind<P2PrismaticJoint>(j)) return rt::classOf<P2PrismaticJoint>();
    if (isKind<P2PulleyJoint>(j)) return rt::classOf<P2PulleyJoint>();
    if (isKind<P2GearJoint>(j)) return rt::classOf<P2GearJoint>();
    if (isKind<P2WeldJoint>(j)) return rt::classOf<P2WeldJoint>();
    if (isKind<P2FrictionJoint>(j)) return rt::classOf<P2FrictionJoint>();
    if (isKind<P2MouseJoint>(j)) return rt::classOf<P2MouseJoint>();
    return rt::classOf<P2Joint>();
}

// Registers P2Joint for scripts under its dotted name with rt::Object as its parent; each
// kind-specific block below names P2Joint as its parent.
RT_DEFINE_BOXED(P2Joint, "physics2d.dynamics.joints.P2Joint", rt::Object) {
    // The joint-kind constants that getType() results are compared with, followed by the limit
    // states.
    c.staticField("e_unknownJoint", &P2Joint::e_unknownJoint);
    c.staticField("e_revoluteJoint", &P2Joint::e_revoluteJoint);
    c.staticField("e_prismaticJoint", &P2Joint::e_prismaticJoint);
    c.staticField("e_distanceJoint", &P2Joint::e_distanceJoint);
    c.staticField("e_pulleyJoint", &P2Joint::e_pulleyJoint);
    c.staticField("e_mouseJoint", &P2Joint::e_mouseJoint);
    c.staticField("e_gearJoint", &P2Joint::e_gearJoint);
    c.staticField("e_lineJoint", &P2Joint::e_lineJoint);
    c.staticField("e_weldJoint", &P2Joint::e_weldJoint);
    c.staticField("e_frictionJoint", &P2Joint::e_frictionJoint);
    c.staticField("e_inactiveLimit", &P2Joint::e_inactiveLimit);
    c.staticField("e_atLowerLimit", &P2Joint::e_atLowerLimit);
    c.staticField("e_atUpperLimit", &P2Joint::e_atUpperLimit);
    c.staticField("e_equalLimits", &P2Joint::e_equalLimits);
    // The kind is the joint's class: read only.
    c.property("m_type", &P2Joint::getType);
    // The links of the world's joint list, the edges in the bodies' lists, the bodies they join
    // and the flag of the world's island search are the library's to keep in step; the engine's
    // joint table is keyed by the ID. They read, and a write is refused with a trace.
    c.field("m_prev", &rt::readMember<&P2Joint::m_prev>, nullptr);
    c.field("m_next", &rt::readMember<&P2Joint::m_next>, nullptr);
    c.field("m_edgeA", &readPart<&P2Joint::m_edgeA>, nullptr);
    c.field("m_edgeB", &readPart<&P2Joint::m_edgeB>, nullptr);
    c.field("m_bodyA", &rt::readMember<&P2Joint::m_bodyA>, nullptr);
    c.field("m_bodyB", &rt::readMember<&P2Joint::m_bodyB>, nullptr);
    c.field("m_islandFlag", &rt::readMember<&P2Joint::m_islandFlag>, nullptr);
    // A plain member binding, readable and writable, with no world check.
    c.field("m_collideConnected", &P2Joint::m_collideConnected);
    // Reads the pointer as stored; a write goes through jointUserData, the same writer setUserData
    // uses.
    c.field("m_userData", &rt::readMember<&P2Joint::m_userData>, jointUserData);
    // The centres and inverse masses below are writable. P2AxisJoint::apply reads the four inverse
    // masses in every velocity iteration, so a write changes how its impulses move the bodies.
    c.field("m_localCenterA", &P2Joint::m_localCenterA);
    c.field("m_localCenterB", &P2Joint::m_localCenterB);
    c.field("m_invMassA", &P2Joint::m_invMassA);
    c.field("m_invMassB", &P2Joint::m_invMassB);
    c.field("m_invIA", &P2Joint::m_invIA);
    c.field("m_invIB", &P2Joint::m_invIB);
    c.field("ID", &rt::readMember<&P2Joint::ID>, nullptr);
    // A new joint of the definition's kind, the caller's own (in no world); the allocator is not
    // used. Null for a definition without a joint kind.
    c.staticMethod(
        "create", +[](const P2JointDef* def, const rt::Value&) -> rt::Value {
            // A null definition and a failed canMakeByName check both give an empty value, but
            // only the check traces. The second argument is ignored.
            if (!def || !canMakeByName(*def)) return {};
            // Held by a shared_ptr with the default deleter, so the joint is deleted when the last
            // box sharing it goes.
            return rt::Value(rt::box(std::shared_ptr<P2Joint>(P2Joint::create(*def))));
        });
    c.staticMethod(
        "destroy", +[](const rt::Value&, const rt::Value&) {});
    c.method("getType", &P2Joint::getType);
    c.method("getAnchorA", &P2Joint::getAnchorA);
    c.method("getAnchorB", &P2Joint::getAnchorB);
    c.method("getReactionForce", &P2Joint::getReactionForce);
    c.method("getReactionTorque", &P2Joint::getReactionTorque);
    c.method("getBodyA", &P2Joint::getBodyA);
    c.method("getBodyB", &P2Joint::getBodyB);
    c.method("getNext", &P2Joint::getNext);
    c.method("getUserData", &P2Joint::getUserData);
    // Routed through jointUserData rather than a plain setter, so it matches a write to the
    // m_userData field.
    c.method("setUserData", jointUserData);
    c.method("isActive", &P2Joint::isActive);
    // The solver steps can be called from scripts as they are. As P2DistanceJoint's versions show,
    // they change the bodies' velocities and positions directly, and the velocity solve relies on
    // values computed by its init.
    c.method("initVelocityConstraints", &P2Joint::initVelocityConstraints);
    c.method("solveVelocityConstraints", &P2Joint::solveVelocityConstraints);
    c.method("finalizeVelocityConstraints", &P2Joint::finalizeVelocityConstraints);
    c.method("solvePositionConstraints", &P2Joint::solvePositionConstraints);
}

RT_DEFINE_BOXED(P2DistanceJoint, "physics2d.dynamics.joints.P2DistanceJoint", P2Joint) {
    c.field("m_localAnchor1", &P2DistanceJoint::m_localAnchor1);
    c.field("m_localAnchor2", &P2DistanceJoint::m_localAnchor2);
    // Every initVelocityConstraints overwrites m_u and m_mass, and those with m_frequencyHz above
    // 0 also overwrite m_gamma and m_bias, so writes to them hold only until then.
    c.field("m_u", &P2DistanceJoint::m_u);
    // An m_frequencyHz above 0 makes the joint a spring: initVelocityConstraints softens it, and
    // solvePositionConstraints then does nothing.
    c.field("m_frequencyHz", &P2DistanceJoint::m_frequencyHz);
    c.field("m_dampingRatio", &P2DistanceJoint::m_dampingRatio);
    c.field("m_gamma", &P2DistanceJoint::m_gamma);
    c.field("m_bias", &P2DistanceJoint::m_bias);
    c.field("m_impulse", &P2DistanceJoint::m_impulse);
    c.field("m_mass", &P2DistanceJoint::m_mass);
    c.field("m_length", &P2DistanceJoint::m_length);
    c.method("getLength", &P2DistanceJoint::getLength);
    c.method("setLength", &P2DistanceJoint::setLength);
    c.method("getFrequency", &P2DistanceJoint::getFrequency);
    c.method("setFrequency", &P2DistanceJoint::setFrequency);
    c.method("getDampingRatio", &P2DistanceJoint::getDampingRatio);
    c.method("setDampingRatio", &P2DistanceJoint::setDampingRatio);
}

RT_DEFINE_BOXED(P2RevoluteJoint, "physics2d.dynamics.joints.P2RevoluteJoint", P2Joint) {
    c.field("m_localAnchor1", &P2RevoluteJoint::m_localAnchor1);
    c.field("m_localAnchor2", &P2RevoluteJoint::m_localAnchor2);
    c.field("m_impulse", &P2RevoluteJoint::m_impulse);
    c.field("m_motorImpulse", &P2RevoluteJoint::m_motorImpulse);
    c.field("m_mass", &P2RevoluteJoint::m_mass);
    c.field("m_motorMass", &P2RevoluteJoint::m_motorMass);
    // Writing m_enableMotor or m_enableLimit directly sets only the flag, without calling
    // enableMotor or enableLimit.
    c.field("m_enableMotor", &P2RevoluteJoint::m_enableMotor);
    c.field("m_maxMotorTorque", &P2RevoluteJoint::m_maxMotorTorque);
    c.field("m_motorSpeed", &P2RevoluteJoint::m_motorSpeed);
    c.field("m_enableLimit", &P2RevoluteJoint::m_enableLimit);
    c.field("m_referenceAngle", &P2RevoluteJoint::m_referenceAngle);
    c.field("m_lowerAngle", &P2RevoluteJoint::m_lowerAngle);
    c.field("m_upperAngle", &P2RevoluteJoint::m_upperAngle);
    c.field("m_limitState", &P2RevoluteJoint::m_limitState);
    c.method("getJointAngle", &P2RevoluteJoint::getJointAngle);
    c.method("getJointSpeed", &P2RevoluteJoint::getJointSpeed);
    c.method("isLimitEnabled", &P2RevoluteJoint::isLimitEnabled);
    c.method("enableLimit", &P2RevoluteJoint::enableLimit);
    c.method("getLowerLimit", &P2RevoluteJoint::getLowerLimit);
    c.method("getUpperLimit", &P2RevoluteJoint::getUpperLimit);
    c.method("setLimits", &P2RevoluteJoint::setLimits);
    c.method("isMotorEnabled", &P2RevoluteJoint::isMotorEnabled);
    c.method("enableMotor", &P2RevoluteJoint::enableMotor);
    c.method("setMotorSpeed", &P2RevoluteJoint::setMotorSpeed);
    c.method("getMotorSpeed", &P2RevoluteJoint::getMotorSpeed);
    c.method("setMaxMotorTorque", &P2RevoluteJoint::setMaxMotorTorque);
    c.method("getMotorTorque", &P2RevoluteJoint::getMotorTorque);
}

// What the line and prismatic joints share: the anchors and axis, the lever terms, the motor and
// the translation limits, with their accessors.
template <class J>
void describeAxisJoint(rt::ClassBuilder<J>& c) {
    // Both RT_DEFINE_BOXED blocks below call this first, then add the m_K and m_impulse of their
    // own joint, which P2AxisJoint does not hold.
    c.field("m_localAnchor1", &J::m_localAnchor1);
    c.field("m_localAnchor2", &J::m_localAnchor2);
    // The constructor sets m_localYAxis1 to localAxisA turned a quarter turn counter-clockwise:
    // (x, y) becomes (-y, x), so an axis of (1, 0) gives (0, 1).
    c.field("m_localXAxis1", &J::m_localXAxis1);
    c.field("m_localYAxis1", &J::m_localYAxis1);
    // P2AxisJoint::positionLimit recomputes m_axis, m_a1 and m_a2 in each position pass with the
    // limit enabled, so a write to them lasts only until then.
    c.field("m_axis", &J::m_axis);
    c.field("m_perp", &J::m_perp);
    c.field("m_s1", &J::m_s1);
    c.field("m_s2", &J::m_s2);
    c.field("m_a1", &J::m_a1);
    c.field("m_a2", &J::m_a2);
    c.field("m_motorMass", &J::m_motorMass);
    c.field("m_motorImpulse", &J::m_motorImpulse);
    c.field("m_lowerTranslation", &J::m_lowerTranslation);
    c.field("m_upperTranslation", &J::m_upperTranslation);
    c.field("m_maxMotorForce", &J::m_maxMotorForce);
    c.field("m_motorSpeed", &J::m_motorSpeed);
    // Writing these flags directly skips the wake that enableLimit and enableMotor perform, so
    // sleeping bodies stay asleep.
    c.field("m_enableLimit", &J::m_enableLimit);
    c.field("m_enableMotor", &J::m_enableMotor);
    c.field("m_limitState", &J::m_limitState);
    // Both accessors go through the JointMath slider helpers and dereference both bodies.
    c.method("getJointTranslation", &J::getJointTranslation);
    c.method("getJointSpeed", &J::getJointSpeed);
    c.method("isLimitEnabled", &J::isLimitEnabled);
    // enableLimit, setLimits, enableMotor, setMotorSpeed and setMaxMotorForce each wake both
    // bodies before they store their value.
    c.method("enableLimit", &J::enableLimit);
    c.method("getLowerLimit", &J::getLowerLimit);
    c.method("getUpperLimit", &J::getUpperLimit);
    c.method("setLimits", &J::setLimits);
    c.method("isMotorEnabled", &J::isMotorEnabled);
    c.method("enableMotor", &J::enableMotor);
    c.method("setMotorSpeed", &J::setMotorSpeed);
    c.method("getMotorSpeed", &J::getMotorSpeed);
    c.method("setMaxMotorForce", &J::setMaxMotorForce);
    c.method("getMaxMotorForce", &J::getMaxMotorForce);
    // Answers the accumulated m_motorImpulse as stored, with no scaling by the time step.
    c.method("getMotorForce", &J::getMotorForce);
}

// Beyond the shared axis fields, the line joint adds only its own constraint matrix and impulse.
RT_DEFINE_BOXED(P2LineJoint, "physics2d.dynamics.joints.P2LineJoint", P2Joint) {
    describeAxisJoint(c);
    c.field("m_K", &P2LineJoint::m_K);
    c.field("m_impulse", &P2LineJoint::m_impulse);
}

RT_DEFINE_BOXED(P2PrismaticJoint, "physics2d.dynamics.joints.P2PrismaticJoint", P2Joint) {
    describeAxisJoint(c);
    // Besides the shared fields, the prismatic joint keeps a reference angle.
    c.field("m_refAngle", &P2PrismaticJoint::m_refAngle);
    c.field("m_K", &P2PrismaticJoint::m_K);
    c.field("m_impulse", &P2PrismaticJoint::m_impulse);
}

RT_DEFINE_BOXED(P2PulleyJoint, "physics2d.dynamics.joints.P2PulleyJoint", P2Joint) {
    // A class-wide constant, exposed as a static field.
    c.staticField("p2_minPulleyLength", &P2PulleyJoint::p2_minPulleyLength);
    // The world's ground body, which the ground anchors are relative to: read only.
    c.field("m_ground", &rt::readMember<&P2PulleyJoint::m_ground>, nullptr);
    // From here on, every field is a plain binding, readable and writable.
    c.field("m_groundAnchor1", &P2PulleyJoint::m_groundAnchor1);
    c.field("m_groundAnchor2", &P2PulleyJoint::m_groundAnchor2);
    c.field("m_localAnchor1", &P2PulleyJoint::m_localAnchor1);
    c.field("m_localAnchor2", &P2PulleyJoint::m_localAnchor2);
    c.field("m_u1", &P2PulleyJoint::m_u1);
    c.field("m_u2", &P2PulleyJoint::m_u2);
    c.field("m_constant", &P2PulleyJoint::m_constant);
    c.field("m_ratio", &P2PulleyJoint::m_ratio);
    c.field("m_maxLength1", &P2PulleyJoint::m_maxLength1);
    c.field("m_maxLength2", &P2PulleyJoint::m_maxLength2);
    c.field("m_pulleyMass", &P2PulleyJoint::m_pulleyMass);
    c.field("m_limitMass1", &P2PulleyJoint::m_limitMass1);
    c.field("m_limitMass2", &P2PulleyJoint::m_limitMass2);
    c.field("m_impulse", &P2PulleyJoint::m_impulse);
    c.field("m_limitImpulse1", &P2PulleyJoint::m_limitImpulse1);
    c.field("m_limitImpulse2", &P2PulleyJoint::m_limitImpulse2);
    c.field("m_state", &P2PulleyJoint::m_state);
    c.field("m_limitState1", &P2PulleyJoint::m_limitState1);
    c.field("m_limitState2", &P2PulleyJoint::m_limitState2);
    c.method("getGroundAnchorA", &P2PulleyJoint::getGroundAnchorA);
    c.method("getGroundAnchorB", &P2PulleyJoint::getGroundAnchorB);
    c.method("getLength1", &P2PulleyJoint::getLength1);
    c.method("getLength2", &P2PulleyJoint::getLength2);
    c.method("getRatio", &P2PulleyJoint::getRatio);
}

RT_DEFINE_BOXED(P2GearJoint, "physics2d.dynamics.joints.P2GearJoint", P2Joint) {
    // The first bodies of the coupled joints, read every step with them: read only.
    c.field("m_ground1", &rt::readMember<&P2GearJoint::m_ground1>, nullptr);
    c.field("m_ground2", &rt::readMember<&P2GearJoint::m_ground2>, nullptr);
    // The coupled joints are read every position step with the kind they were taken as: read
    // only.
    c.property(
        "m_revolute1", +[](P2GearJoint& g) { return g.m_revolute1; });
    c.property(
        "m_prismatic1", +[](P2GearJoint& g) { return g.m_prismatic1; });
    c.property(
        "m_revolute2", +[](P2GearJoint& g) { return g.m_revolute2; });
    c.property(
        "m_prismatic2", +[](P2GearJoint& g) { return g.m_prismatic2; });
    c.field("m_groundAnchor1", &P2GearJoint::m_groundAnchor1);
    c.field("m_groundAnchor2", &P2GearJoint::m_groundAnchor2);
    c.field("m_localAnchor1", &P2GearJoint::m_localAnchor1);
    c.field("m_localAnchor2", &P2GearJoint::m_localAnchor2);
    // The gear's Jacobian, a P2Jacobian whose own fields and methods are registered at the end of
    // this file.
    c.field("m_J", &P2GearJoint::m_J);
    c.field("m_constant", &P2GearJoint::m_constant);
    c.field("m_ratio", &P2GearJoint::m_ratio);
    c.field("m_mass", &P2GearJoint::m_mass);
    c.field("m_impulse", &P2GearJoint::m_impulse);
    c.method("getRatio", &P2GearJoint::getRatio);
    c.method("setRatio", &P2GearJoint::setRatio);
}

RT_DEFINE_BOXED(P2WeldJoint, "physics2d.dynamics.joints.P2WeldJoint", P2Joint) {
    c.field("m_localAnchorA", &P2WeldJoint::m_localAnchorA);
    c.field("m_localAnchorB", &P2WeldJoint::m_localAnchorB);
    c.field("m_referenceAngle", &P2WeldJoint::m_referenceAngle);
    c.field("m_impulse", &P2WeldJoint::m_impulse);
    c.field("m_mass", &P2WeldJoint::m_mass);
}

RT_DEFINE_BOXED(P2FrictionJoint, "physics2d.dynamics.joints.P2FrictionJoint", P2Joint) {
    c.field("m_localAnchorA", &P2FrictionJoint::m_localAnchorA);
    c.field("m_localAnchorB", &P2FrictionJoint::m_localAnchorB);
    c.field("m_linearMass", &P2FrictionJoint::m_linearMass);
    c.field("m_angularMass", &P2FrictionJoint::m_angularMass);
    c.field("m_linearImpulse", &P2FrictionJoint::m_linearImpulse);
    c.field("m_angularImpulse", &P2FrictionJoint::m_angularImpulse);
    // m_maxForce and m_maxTorque can be written both as fields and through their setters. A field
    // write skips anything else the setters do.
    c.field("m_maxForce", &P2FrictionJoint::m_maxForce);
    c.field("m_maxTorque", &P2FrictionJoint::m_maxTorque);
    c.method("setMaxForce", &P2FrictionJoint::setMaxForce);
    c.method("getMaxForce", &P2FrictionJoint::getMaxForce);
    c.method("setMaxTorque", &P2FrictionJoint::setMaxTorque);
    c.method("getMaxTorque", &P2FrictionJoint::getMaxTorque);
}

RT_DEFINE_BOXED(P2MouseJoint, "physics2d.dynamics.joints.P2MouseJoint", P2Joint) {
    c.field("m_localAnchor", &P2MouseJoint::m_localAnchor);
    c.field("m_target", &P2MouseJoint::m_target);
    c.field("m_impulse", &P2MouseJoint::m_impulse);
    c.field("m_mass", &P2MouseJoint::m_mass);
    c.field("m_C", &P2MouseJoint::m_C);
    c.field("m_maxForce", &P2MouseJoint::m_maxForce);
    c.field("m_frequencyHz", &P2MouseJoint::m_frequencyHz);
    c.field("m_dampingRatio", &P2MouseJoint::m_dampingRatio);
    c.field("m_beta", &P2MouseJoint::m_beta);
    c.field("m_gamma", &P2MouseJoint::m_gamma);
    // The joint's own target vector, not a copy (the joint's owner keeps it).
    c.method(
        "getTarget", +[](P2MouseJoint& j) { return rt::Value(rt::borrowBox(&j.getTarget())); });
    c.method("setTarget", &P2MouseJoint::setTarget);
    c.method("getMaxForce", &P2MouseJoint::getMaxForce);
    c.method("setMaxForce", &P2MouseJoint::setMaxForce);
    c.method("getFrequency", &P2MouseJoint::getFrequency);
    c.method("setFrequency", &P2MouseJoint::setFrequency);
    c.method("getDampingRatio", &P2MouseJoint::getDampingRatio);
    c.method("setDampingRatio", &P2MouseJoint::setDampingRatio);
}

// An edge links a joint into a body's joint list, as the world sets it: it reads, and a write is
// refused with a trace.
RT_DEFINE_BOXED(P2JointEdge, "physics2d.dynamics.joints.P2JointEdge", rt::Object) {
    // A script can construct an edge, but with every field read-only it cannot link the edge into
    // any list.
    c.ctor<>();
    c.field("other", &rt::readMember<&P2JointEdge::other>, nullptr);
    c.field("joint", &rt::readMember<&P2JointEdge::joint>, nullptr);
    c.field("prev", &rt::readMember<&P2JointEdge::prev>, nullptr);
    c.field("next", &rt::readMember<&P2JointEdge::next>, nullptr);
}

RT_DEFINE_BOXED(P2Jacobian, "physics2d.dynamics.joints.P2Jacobian", rt::Object) {
    // Unlike the edge, every Jacobian field is readable and writable.
    c.ctor<>();
    c.field("linearA", &P2Jacobian::linearA);
    c.field("angularA", &P2Jacobian::angularA);
    c.field("linearB", &P2Jacobian::linearB);
    c.field("angularB", &P2Jacobian::angularB);
    c.method("setZero", &P2Jacobian::setZero);
    c.method("set", &P2Jacobian::set);
    c.method("compute", &P2Jacobian::compute);
}

}  // namespace physics2d::dynamics::joints
