/*
 * Gives the line and prismatic joints their world anchors, and their translation and speed along
 * the axis through the JointMath slider helpers. Each setter wakes both bodies before it stores
 * the new limit or motor value, so a sleeping pair acts on the change at the next step.
 */
#include "physics2d/dynamics/joints/P2AxisJoint.h"

#include "physics2d/dynamics/joints/JointMath.h"

namespace physics2d::dynamics::joints {

using common::math::P2Vec2;

P2Vec2 P2AxisJoint::getAnchorA() const {
    return m_bodyA->getWorldPoint(m_localAnchor1);
}
P2Vec2 P2AxisJoint::getAnchorB() const {
    return m_bodyB->getWorldPoint(m_localAnchor2);
}

// Both bodies must be set: these methods dereference m_bodyA and m_bodyB without a check.
double P2AxisJoint::getJointTranslation() const {
    return sliderTranslation(*m_bodyA, *m_bodyB, m_localAnchor1, m_localAnchor2, m_localXAxis1);
}

double P2AxisJoint::getJointSpeed() const {
    return sliderSpeed(*m_bodyA, *m_bodyB, m_localAnchor1, m_localAnchor2, m_localXAxis1);
}

void P2AxisJoint::wake() {
    m_bodyA->setAwake(true);
    m_bodyB->setAwake(true);
}
void P2AxisJoint::enableLimit(bool flag) {
    wake();
    m_enableLimit = flag;
}
void P2AxisJoint::setLimits(double lower, double upper) {
    wake();
    m_lowerTranslation = lower;
    m_upperTranslation = upper;
}
void P2AxisJoint::enableMotor(bool flag) {
    wake();
    m_enableMotor = flag;
}
void P2AxisJoint::setMotorSpeed(double speed) {
    wake();
    m_motorSpeed = speed;
}
void P2AxisJoint::setMaxMotorForce(double force) {
    wake();
    m_maxMotorForce = force;
}

}  // namespace physics2d::dynamics::joints
