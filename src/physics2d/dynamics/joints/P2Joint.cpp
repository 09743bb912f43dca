/*
 * Implements the shared joint base. The constructor copies the common definition fields, and
 * isActive requires both bodies to be active. create turns a definition into a concrete joint
 * allocated with new, choosing the class by def.type and confirming the definition's class with
 * dynamic_cast.
 */
#include "physics2d/dynamics/joints/P2Joint.h"

#include "physics2d/common/P2Settings.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/joints/P2DistanceJoint.h"
#include "physics2d/dynamics/joints/P2FrictionJoint.h"
#include "physics2d/dynamics/joints/P2GearJoint.h"
#include "physics2d/dynamics/joints/P2LineJoint.h"
#include "physics2d/dynamics/joints/P2MouseJoint.h"
#include "physics2d/dynamics/joints/P2PrismaticJoint.h"
#include "physics2d/dynamics/joints/P2PulleyJoint.h"
#include "physics2d/dynamics/joints/P2RevoluteJoint.h"
#include "physics2d/dynamics/joints/P2WeldJoint.h"

namespace physics2d::dynamics::joints {

P2Joint::P2Joint(const P2JointDef& def) {
    // A joint between a body and itself is rejected. The gear joint still needs distinct bodyA and
    // bodyB here, even though it replaces them afterwards.
    common::P2Settings::p2Assert(def.bodyA != def.bodyB);
    m_type = def.type;
    m_bodyA = def.bodyA;
    m_bodyB = def.bodyB;
    m_collideConnected = def.collideConnected;
    // The definition's ID and actor fields are not copied.
    m_userData = def.userData;
}

bool P2Joint::isActive() const {
    // One inactive body makes the whole joint inactive.
    return m_bodyA->isActive() && m_bodyB->isActive();
}

P2Joint* P2Joint::create(const P2JointDef& def) {
    // Type and class must agree. A P2FrictionJointDef whose type was changed to 3 fails the cast
    // and yields null, as does any type not listed.
    switch (def.type) {
        case e_distanceJoint:
            if (auto* d = dynamic_cast<const P2DistanceJointDef*>(&def))
                return new P2DistanceJoint(*d);
            return nullptr;
        case e_revoluteJoint:
            if (auto* d = dynamic_cast<const P2RevoluteJointDef*>(&def))
                return new P2RevoluteJoint(*d);
            return nullptr;
        case e_lineJoint:
            if (auto* d = dynamic_cast<const P2LineJointDef*>(&def)) return new P2LineJoint(*d);
            return nullptr;
        case e_prismaticJoint:
            if (auto* d = dynamic_cast<const P2PrismaticJointDef*>(&def))
                return new P2PrismaticJoint(*d);
            return nullptr;
        case e_pulleyJoint:
            if (auto* d = dynamic_cast<const P2PulleyJointDef*>(&def)) return new P2PulleyJoint(*d);
            return nullptr;
        case e_mouseJoint:
            if (auto* d = dynamic_cast<const P2MouseJointDef*>(&def)) return new P2MouseJoint(*d);
            return nullptr;
        case e_gearJoint:
            if (auto* d = dynamic_cast<const P2GearJointDef*>(&def)) return new P2GearJoint(*d);
            return nullptr;
        case e_weldJoint:
            if (auto* d = dynamic_cast<const P2WeldJointDef*>(&def)) return new P2WeldJoint(*d);
            return nullptr;
        case e_frictionJoint:
            if (auto* d = dynamic_cast<const P2FrictionJointDef*>(&def))
                return new P2FrictionJoint(*d);
            return nullptr;
        default:
            return nullptr;
    }
}

}  // namespace physics2d::dynamics::joints
