// Joint definitions of every kind by name, for scripts and data: made by dotted name, filled field
// by field or by their `initialize`, and handed to a world's createJoint.

#include <string>

#include "physics2d/P2Classes.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/joints/P2DistanceJointDef.h"
#include "physics2d/dynamics/joints/P2FrictionJointDef.h"
#include "physics2d/dynamics/joints/P2GearJointDef.h"
#include "physics2d/dynamics/joints/P2Joint.h"
#include "physics2d/dynamics/joints/P2JointDef.h"
#include "physics2d/dynamics/joints/P2LineJointDef.h"
#include "physics2d/dynamics/joints/P2MouseJointDef.h"
#include "physics2d/dynamics/joints/P2PrismaticJointDef.h"
#include "physics2d/dynamics/joints/P2PulleyJointDef.h"
#include "physics2d/dynamics/joints/P2RevoluteJointDef.h"
#include "physics2d/dynamics/joints/P2WeldJointDef.h"
#include "rt/MemberAccess.h"

namespace physics2d::dynamics::joints {

using common::math::P2Vec2;

namespace {

// initialize by name reads both bodies: without them it traces and leaves the definition as it
// was.
bool haveBodies(const P2Body* a, const P2Body* b) {
    // True only when both pointers are non-null; callers skip initialize on false, so the trace is
    // the only sign of the refusal.
    if (a && b) return true;
    rt::trace("JointDefsReflect", 0, "initialize: the definition needs two bodies");
    return false;
}

}  // namespace

// Fields common to every definition; each kind below registers with P2JointDef as its base.
RT_DEFINE_BOXED(P2JointDef, "physics2d.dynamics.joints.P2JointDef", rt::Object) {
    c.ctor<>();
    // Each read builds a new std::string from the constant, so a script gets its own copy.
    c.staticProperty("CENTER", [] { return std::string(P2JointDef::CENTER); });
    c.field("type", &P2JointDef::type);
    // The only field here given separate reader and writer functions; the others bind the member
    // directly for both.
    c.field("userData", &rt::readMember<&P2JointDef::userData>,
            &rt::writeKept<&P2JointDef::userData>);
    // Bodies set field by field skip the null check that initialize by name applies.
    c.field("bodyA", &P2JointDef::bodyA);
    c.field("bodyB", &P2JointDef::bodyB);
    c.field("collideConnected", &P2JointDef::collideConnected);
    c.field("ID", &P2JointDef::ID);
    c.field("actor1", &P2JointDef::actor1);
    c.field("actor2", &P2JointDef::actor2);
}

// Fields can be filled directly or derived by initialize from two world anchors.
RT_DEFINE_BOXED(P2DistanceJointDef, "physics2d.dynamics.joints.P2DistanceJointDef", P2JointDef) {
    c.ctor<>();
    c.field("localAnchorA", &P2DistanceJointDef::localAnchorA);
    c.field("localAnchorB", &P2DistanceJointDef::localAnchorB);
    c.field("length", &P2DistanceJointDef::length);
    c.field("frequencyHz", &P2DistanceJointDef::frequencyHz);
    c.field("dampingRatio", &P2DistanceJointDef::dampingRatio);
    c.method(
        "initialize", +[](P2DistanceJointDef& d, P2Body* bA, P2Body* bB, const P2Vec2& anchorA,
                          const P2Vec2& anchorB) {
            // On a missing body nothing is written, so earlier values survive, e.g. a length set
            // by hand stays as it was.
            if (haveBodies(bA, bB)) d.initialize(bA, bB, anchorA, anchorB);
        });
}

// Angle limits and motor are plain fields; initialize takes one shared world anchor instead of
// two.
RT_DEFINE_BOXED(P2RevoluteJointDef, "physics2d.dynamics.joints.P2RevoluteJointDef", P2JointDef) {
    c.ctor<>();
    c.field("localAnchorA", &P2RevoluteJointDef::localAnchorA);
    c.field("localAnchorB", &P2RevoluteJointDef::localAnchorB);
    c.field("referenceAngle", &P2RevoluteJointDef::referenceAngle);
    c.field("enableLimit", &P2RevoluteJointDef::enableLimit);
    c.field("lowerAngle", &P2RevoluteJointDef::lowerAngle);
    c.field("upperAngle", &P2RevoluteJointDef::upperAngle);
    c.field("enableMotor", &P2RevoluteJointDef::enableMotor);
    c.field("motorSpeed", &P2RevoluteJointDef::motorSpeed);
    c.field("maxMotorTorque", &P2RevoluteJointDef::maxMotorTorque);
    c.method(
        "initialize", +[](P2RevoluteJointDef& d, P2Body* bA, P2Body* bB, const P2Vec2& anchor) {
            if (haveBodies(bA, bB)) d.initialize(bA, bB, anchor);
        });
}

// The line and prismatic definitions name their anchors, axis, limits and motor alike, and are
// initialized alike from a world anchor and axis.
template <class Def>
void describeAxisDef(rt::ClassBuilder<Def>& c) {
    // The template keyword is required because c's type depends on Def, making ctor a dependent
    // member template.
    c.template ctor<>();
    c.field("localAnchorA", &Def::localAnchorA);
    c.field("localAnchorB", &Def::localAnchorB);
    c.field("localAxisA", &Def::localAxisA);
    c.field("enableLimit", &Def::enableLimit);
    c.field("lowerTranslation", &Def::lowerTranslation);
    c.field("upperTranslation", &Def::upperTranslation);
    c.field("enableMotor", &Def::enableMotor);
    c.field("maxMotorForce", &Def::maxMotorForce);
    c.field("motorSpeed", &Def::motorSpeed);
    // One lambda per Def, so each kind calls its own four-argument initialize with a world anchor
    // and axis.
    c.method(
        "initialize",
        +[](Def& d, P2Body* bA, P2Body* bB, const P2Vec2& anchor, const P2Vec2& axis) {
            if (haveBodies(bA, bB)) d.initialize(bA, bB, anchor, axis);
        });
}

// Registers exactly the shared axis fields and nothing else.
RT_DEFINE_BOXED(P2LineJointDef, "physics2d.dynamics.joints.P2LineJointDef", P2JointDef) {
    describeAxisDef(c);
}

RT_DEFINE_BOXED(P2PrismaticJointDef, "physics2d.dynamics.joints.P2PrismaticJointDef", P2JointDef) {
    describeAxisDef(c);
    // Added after the shared fields; the line definition does not expose referenceAngle.
    c.field("referenceAngle", &P2PrismaticJointDef::referenceAngle);
}

// Both ground anchors and both body anchors are exposed together with their lengths, maximum
// lengths and ratio.
RT_DEFINE_BOXED(P2PulleyJointDef, "physics2d.dynamics.joints.P2PulleyJointDef", P2JointDef) {
    c.ctor<>();
    c.field("groundAnchorA", &P2PulleyJointDef::groundAnchorA);
    c.field("groundAnchorB", &P2PulleyJointDef::groundAnchorB);
    c.field("localAnchorA", &P2PulleyJointDef::localAnchorA);
    c.field("localAnchorB", &P2PulleyJointDef::localAnchorB);
    c.field("lengthA", &P2PulleyJointDef::lengthA);
    c.field("maxLengthA", &P2PulleyJointDef::maxLengthA);
    c.field("lengthB", &P2PulleyJointDef::lengthB);
    c.field("maxLengthB", &P2PulleyJointDef::maxLengthB);
    c.field("ratio", &P2PulleyJointDef::ratio);
    c.method(
        "initialize",
        +[](P2PulleyJointDef& d, P2Body* bA, P2Body* bB, const P2Vec2& groundA,
            const P2Vec2& groundB, const P2Vec2& anchorA, const P2Vec2& anchorB, double r) {
            // All seven arguments go through unchanged; r is passed as given, with no range check
            // here.
            if (haveBodies(bA, bB)) d.initialize(bA, bB, groundA, groundB, anchorA, anchorB, r);
        });
}

// No initialize by name: both joints and the ratio are set field by field.
RT_DEFINE_BOXED(P2GearJointDef, "physics2d.dynamics.joints.P2GearJointDef", P2JointDef) {
    c.ctor<>();
    c.field("joint1", &P2GearJointDef::joint1);
    c.field("joint2", &P2GearJointDef::joint2);
    c.field("ratio", &P2GearJointDef::ratio);
}

// initialize takes one world anchor; the anchors and referenceAngle can also be set directly.
RT_DEFINE_BOXED(P2WeldJointDef, "physics2d.dynamics.joints.P2WeldJointDef", P2JointDef) {
    c.ctor<>();
    c.field("localAnchorA", &P2WeldJointDef::localAnchorA);
    c.field("localAnchorB", &P2WeldJointDef::localAnchorB);
    c.field("referenceAngle", &P2WeldJointDef::referenceAngle);
    c.method(
        "initialize", +[](P2WeldJointDef& d, P2Body* bA, P2Body* bB, const P2Vec2& anchor) {
            if (haveBodies(bA, bB)) d.initialize(bA, bB, anchor);
        });
}

// Like the weld definition, one world anchor feeds initialize; maxForce and maxTorque are plain
// fields.
RT_DEFINE_BOXED(P2FrictionJointDef, "physics2d.dynamics.joints.P2FrictionJointDef", P2JointDef) {
    c.ctor<>();
    c.field("localAnchorA", &P2FrictionJointDef::localAnchorA);
    c.field("localAnchorB", &P2FrictionJointDef::localAnchorB);
    c.field("maxForce", &P2FrictionJointDef::maxForce);
    c.field("maxTorque", &P2FrictionJointDef::maxTorque);
    c.method(
        "initialize", +[](P2FrictionJointDef& d, P2Body* bA, P2Body* bB, const P2Vec2& anchor) {
            if (haveBodies(bA, bB)) d.initialize(bA, bB, anchor);
        });
}

// No initialize by name: target, maxForce and the spring settings are written as fields.
RT_DEFINE_BOXED(P2MouseJointDef, "physics2d.dynamics.joints.P2MouseJointDef", P2JointDef) {
    c.ctor<>();
    c.field("target", &P2MouseJointDef::target);
    c.field("maxForce", &P2MouseJointDef::maxForce);
    c.field("frequencyHz", &P2MouseJointDef::frequencyHz);
    c.field("dampingRatio", &P2MouseJointDef::dampingRatio);
}

}  // namespace physics2d::dynamics::joints
