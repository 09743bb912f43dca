#include "physics2d/dynamics/joints/P2Joint.h"

#include "physics2d/common/P2Settings.h"
#include "physics2d/dynamics/P2Body.h"

namespace physics2d::dynamics::joints {

P2Joint::P2Joint(const P2JointDef& def) {
    common::P2Settings::p2Assert(def.bodyA != def.bodyB);
    m_type = def.type;
    m_bodyA = def.bodyA;
    m_bodyB = def.bodyB;
    m_collideConnected = def.collideConnected;
    m_userData = def.userData;
}

bool P2Joint::isActive() const { return m_bodyA->isActive() && m_bodyB->isActive(); }

P2Joint* P2Joint::create(const P2JointDef& def) {
    switch (def.type) {
        default:
            return nullptr;
    }
}

}  // namespace physics2d::dynamics::joints
