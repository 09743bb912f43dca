// Joint definitions and joints by name, for scripts and data; a joint is the world's and valid
// until it destroys it.

#include "physics2d/P2Classes.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/joints/P2DistanceJointDef.h"
#include "physics2d/dynamics/joints/P2Joint.h"
#include "physics2d/dynamics/joints/P2LineJointDef.h"
#include "physics2d/dynamics/joints/P2RevoluteJointDef.h"

namespace physics2d::dynamics::joints {

RT_DEFINE_BOXED(P2JointDef, "physics2d.dynamics.joints.P2JointDef", rt::Object) {
    c.field("type", &P2JointDef::type);
    c.field("userData", &P2JointDef::userData);
    c.field("bodyA", &P2JointDef::bodyA);
    c.field("bodyB", &P2JointDef::bodyB);
    c.field("collideConnected", &P2JointDef::collideConnected);
    c.field("ID", &P2JointDef::ID);
    c.field("actor1", &P2JointDef::actor1);
    c.field("actor2", &P2JointDef::actor2);
}

RT_DEFINE_BOXED(P2DistanceJointDef, "physics2d.dynamics.joints.P2DistanceJointDef", P2JointDef) {
    c.ctor<>();
    c.field("localAnchorA", &P2DistanceJointDef::localAnchorA);
    c.field("localAnchorB", &P2DistanceJointDef::localAnchorB);
    c.field("length", &P2DistanceJointDef::length);
    c.field("frequencyHz", &P2DistanceJointDef::frequencyHz);
    c.field("dampingRatio", &P2DistanceJointDef::dampingRatio);
    c.method("initialize", &P2DistanceJointDef::initialize);
}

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
}

RT_DEFINE_BOXED(P2LineJointDef, "physics2d.dynamics.joints.P2LineJointDef", P2JointDef) {
    c.ctor<>();
    c.field("localAnchorA", &P2LineJointDef::localAnchorA);
    c.field("localAnchorB", &P2LineJointDef::localAnchorB);
    c.field("localAxisA", &P2LineJointDef::localAxisA);
    c.field("enableLimit", &P2LineJointDef::enableLimit);
    c.field("lowerTranslation", &P2LineJointDef::lowerTranslation);
    c.field("upperTranslation", &P2LineJointDef::upperTranslation);
    c.field("enableMotor", &P2LineJointDef::enableMotor);
    c.field("maxMotorForce", &P2LineJointDef::maxMotorForce);
    c.field("motorSpeed", &P2LineJointDef::motorSpeed);
    c.method("initialize", &P2LineJointDef::initialize);
}

RT_DEFINE_BOXED(P2Joint, "physics2d.dynamics.joints.P2Joint", rt::Object) {
    c.field("ID", &P2Joint::ID);
    c.method("getNext", &P2Joint::getNext);
}

}  // namespace physics2d::dynamics::joints
