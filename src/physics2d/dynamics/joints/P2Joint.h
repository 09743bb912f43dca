/*
 * Holds what every joint shares: a type code, links to neighbouring joints, one edge per body, an
 * island flag, user data and per-step caches. The virtual defaults give zero anchors and
 * reactions, empty velocity steps, and false from position solving.
 */
#pragma once
// Base of the joints: the two bodies, their edges, and the solver protocol that the island
// drives (init, velocity iterations, finalize, position iterations).

#include "physics2d/common/math/P2Vec2.h"
#include "physics2d/dynamics/P2TimeStep.h"
#include "physics2d/dynamics/joints/P2JointDef.h"
#include "physics2d/dynamics/joints/P2JointEdge.h"

namespace physics2d::dynamics::joints {

class P2Joint {
public:
    // These codes must match the numbers the definition constructors set (3 distance, 6 gear, 9
    // friction), because create switches on them.
    static constexpr int e_unknownJoint = 0;
    static constexpr int e_revoluteJoint = 1;
    static constexpr int e_prismaticJoint = 2;
    static constexpr int e_distanceJoint = 3;
    static constexpr int e_pulleyJoint = 4;
    static constexpr int e_mouseJoint = 5;
    static constexpr int e_gearJoint = 6;
    static constexpr int e_lineJoint = 7;
    static constexpr int e_weldJoint = 8;
    static constexpr int e_frictionJoint = 9;

    // Limit states; the line joint tests all four of them.
    static constexpr int e_inactiveLimit = 0;
    static constexpr int e_atLowerLimit = 1;
    static constexpr int e_atUpperLimit = 2;
    static constexpr int e_equalLimits = 3;

    int m_type = e_unknownJoint;
    // Links to the previous and next joint; getNext walks them.
    P2Joint* m_prev = nullptr;
    P2Joint* m_next = nullptr;
    // One edge per body, so the joint can be reached from both bodies' edge lists.
    P2JointEdge m_edgeA, m_edgeB;
    P2Body* m_bodyA = nullptr;
    P2Body* m_bodyB = nullptr;
    bool m_islandFlag = false;
    bool m_collideConnected = false;
    rt::Object* m_userData = nullptr;
    // Filled by subclasses during initVelocityConstraints (the line joint does so) and read again
    // during position solving.
    common::math::P2Vec2 m_localCenterA, m_localCenterB;
    double m_invMassA = 0, m_invMassB = 0, m_invIA = 0, m_invIB = 0;
    int ID = 0;

    explicit P2Joint(const P2JointDef& def);
    virtual ~P2Joint() = default;
    // Copying is disabled; a copy would carry the same list links and edges.
    P2Joint(const P2Joint&) = delete;
    P2Joint& operator=(const P2Joint&) = delete;

    // The joint of the definition's kind; null for an unknown kind.
    static P2Joint* create(const P2JointDef& def);
    static void destroy(P2Joint*) {}

    int getType() const { return m_type; }
    virtual common::math::P2Vec2 getAnchorA() const { return {}; }
    virtual common::math::P2Vec2 getAnchorB() const { return {}; }
    virtual common::math::P2Vec2 getReactionForce(double) const { return {}; }
    virtual double getReactionTorque(double) const { return 0; }
    P2Body* getBodyA() const { return m_bodyA; }
    P2Body* getBodyB() const { return m_bodyB; }
    P2Joint* getNext() const { return m_next; }
    rt::Object* getUserData() const { return m_userData; }
    void setUserData(rt::Object* data) { m_userData = data; }
    bool isActive() const;
    virtual void initVelocityConstraints(const P2TimeStep&) {}
    virtual void solveVelocityConstraints(const P2TimeStep&) {}
    virtual void finalizeVelocityConstraints() {}
    virtual bool solvePositionConstraints(double) { return false; }
};

}  // namespace physics2d::dynamics::joints
