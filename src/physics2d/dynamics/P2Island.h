#pragma once
// Solves one island of bodies joined by touching contacts and joints: integration, the
// constraint solvers, position correction, post-solve reports and sleep.

#include <vector>

#include "physics2d/common/math/P2Vec2.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2ContactImpulse.h"
#include "physics2d/dynamics/P2TimeStep.h"

namespace physics2d::dynamics {

class P2ContactListener;
namespace contacts {
class P2Contact;
class P2ContactSolver;
}  // namespace contacts
namespace joints {
class P2Joint;
}

class P2Island {
public:
    P2ContactListener* m_listener = nullptr;
    contacts::P2ContactSolver* m_contactSolver = nullptr;
    std::vector<P2Body*> m_bodies;
    std::vector<contacts::P2Contact*> m_contacts;
    std::vector<joints::P2Joint*> m_joints;
    int m_bodyCount = 0, m_jointCount = 0, m_contactCount = 0;
    int m_bodyCapacity = 0, m_contactCapacity = 0, m_jointCapacity = 0;

    void initialize(int bodyCapacity, int contactCapacity, int jointCapacity,
                    P2ContactListener* listener, contacts::P2ContactSolver* contactSolver);
    // Makes room for an island of bodyCount bodies and contactCount contacts ahead of need.
    void reserve(int bodyCount, int contactCount);
    void clear() { m_bodyCount = m_contactCount = m_jointCount = 0; }
    void solve(const P2TimeStep& step, const common::math::P2Vec2& gravity, bool allowSleep);
    void solveTOI(const P2TimeStep& subStep);
    void report();
    // Inline: the island search adds every body and contact of every step.
    void addBody(P2Body* body) {
        body->m_islandIndex = m_bodyCount;
        if (m_bodyCount == static_cast<int>(m_bodies.size())) m_bodies.push_back(nullptr);
        m_bodies[m_bodyCount++] = body;
    }
    void addContact(contacts::P2Contact* contact) {
        if (m_contactCount == static_cast<int>(m_contacts.size())) m_contacts.push_back(nullptr);
        m_contacts[m_contactCount++] = contact;
    }
    void addJoint(joints::P2Joint* joint) {
        if (m_jointCount == static_cast<int>(m_joints.size())) m_joints.push_back(nullptr);
        m_joints[m_jointCount++] = joint;
    }

private:
    void integratePositions(const P2TimeStep& step);
    // The position passes, contacts then joints, until both are within tolerance.
    void solvePositions(int iterations, double contactBaumgarte);
    P2ContactImpulse m_impulse;
};

}  // namespace physics2d::dynamics
